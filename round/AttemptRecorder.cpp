/*
 * Builds a replay script for each attempt as text in m_actions and appends it to a file as one
 * JSON line. Start installs the single recorder and listens for the round's init event; that event
 * opens an attempt with a fresh seed, the reporting methods add actions, and Flush writes the line
 * and closes the attempt. Retrieves and undos are inserted ahead of the shot they follow in play,
 * so m_lastShotAt has to track where that shot starts.
 */
#include "round/AttemptRecorder.h"

#include "ingame/IngameData.h"

#include "balls/GameBallManager.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/time/Time.h"
#include "round/KeyboardAim.h"
#include "round/RoundHooks.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

namespace {

std::unique_ptr<AttemptRecorder>& Instance() {
    static std::unique_ptr<AttemptRecorder> recorder;
    return recorder;
}

// Shortest text that reads back as the same float.
std::string Number(double v) {
    char buf[40];
    // Digits grow until the text gives the same float back: 0.1f widened to double is
    // 0.100000001..., yet six digits already print 0.1, which reads back equal.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(v)) {
            break;
        }
    }
    return buf;
}

// The direction the ball manager takes for a release, as it computes it.
engine::Vector2 Direction(engine::Vector3 start, engine::Vector3 release) {
    return GameBallManager::DirectionFor(start, release);
}

}  // namespace

AttemptRecorder* AttemptRecorder::Active() {
    return Instance().get();
}

bool AttemptRecorder::Start(const std::filesystem::path& path, std::string& error) {
    // Opening in append mode tests that the path can be written without cutting off attempts
    // already in the file.
    std::ofstream probe(path, std::ios::app);
    if (!probe) {
        error = "cannot write the record file " + path.string();
        return false;
    }
    // A recorder already running is destroyed here, which removes its listener and writes its open
    // attempt to its own path before the new listener is added.
    Instance().reset(new AttemptRecorder());
    AttemptRecorder& r = *Instance();
    r.m_path = path;
    r.m_initToken = Controller::Ingame::m_eventInitData.Add([] {
        if (AttemptRecorder* a = Active()) {
            a->OnInitData();
        }
    });
    return true;
}

void AttemptRecorder::Stop() {
    Instance().reset();
}

AttemptRecorder::~AttemptRecorder() {
    Controller::Ingame::m_eventInitData.Remove(m_initToken);
    Flush();
}

void AttemptRecorder::OnInitData() {
    Flush();  // an attempt left without a result (quit to the title) is kept as far as it went
    engine::Rng& rng = engine::Rng::Global();
    m_seed = rng.NextU32();
    // The source is reseeded with a number drawn from itself, so what it yields from here on
    // follows from the seed written down.
    rng.Seed(m_seed);
    m_level = Data::Ingame::level;
    m_inAttempt = true;
    m_shots = 0;
    m_actions.clear();
    m_lastShotAt = std::string::npos;
    // Needs m_inAttempt set above, because Add drops actions outside an attempt.
    Add("{\"gems\":" + std::to_string(RoundHooks::SavedGemBalance()) + "}");
}

void AttemptRecorder::Add(const std::string& action) {
    if (!m_inAttempt) {
        return;
    }
    if (!m_actions.empty()) {
        m_actions += ",";
    }
    m_actions += action;
}

bool AttemptRecorder::ExactAngle(engine::Vector3 start, engine::Vector3 release, float& degrees) {
    // Works backwards: the angle is computed from the wanted direction, then accepted only if
    // KeyboardAim's release point for it yields exactly the same x and y.
    const engine::Vector2 want = Direction(start, release);
    const float first =
        static_cast<float>(std::atan2(static_cast<double>(want.y), static_cast<double>(want.x)) * 180.0 /
                           3.14159265358979323846);
    // atan2 and back can be an ulp or two off; the neighbours are tried before giving up.
    float down = first, up = first;
    // The first pass tests the computed angle itself, later ones step one float further up and
    // down, 63 on each side.
    for (int k = 0; k < 64; ++k) {
        for (float a : {up, down}) {
            const engine::Vector2 got = Direction(start, KeyboardAim::ReleasePoint(start, a));
            if (got.x == want.x && got.y == want.y) {
                degrees = a;
                return true;
            }
        }
        up = std::nextafter(up, 1000.0f);
        down = std::nextafter(down, -1000.0f);
    }
    return false;
}

void AttemptRecorder::OnShot(engine::Vector3 start, engine::Vector3 release) {
    if (!m_inAttempt) {
        return;
    }
    // Taken before Add, which puts a comma ahead of the new action: after {"gems":50}, 11
    // characters long, the comma sits at 11 and the shot starts at 12.
    m_lastShotAt = m_actions.empty() ? 0 : m_actions.size() + 1;
    float degrees = 0.0f;
    if (ExactAngle(start, release, degrees)) {
        Add("{\"shootAngle\":" + Number(degrees) + "}");
    } else {
        Add("{\"shoot\":[" + Number(release.x) + "," + Number(release.y) + "]}");
    }
    ++m_shots;
    m_shotTime = engine::Time::time();
}

void AttemptRecorder::ArmLastShot(const std::string& actions) {
    // retrieveAfter / undoAfter arm the next shot: they go in front of the release they belong to.
    if (!m_inAttempt || m_lastShotAt == std::string::npos) {
        return;
    }
    m_actions.insert(m_lastShotAt, actions + ",");
    // The shot moved right by the inserted text and its comma; without this step a second
    // insertion would land ahead of the first.
    m_lastShotAt += actions.size() + 1;
}

void AttemptRecorder::OnRetrieve() {
    ArmLastShot("{\"retrieveAfter\":" + Number(engine::Time::time() - m_shotTime) + "}");
}

void AttemptRecorder::OnUndo(int price) {
    // The price was paid before the undo reached the round; the replay pays it again from the
    // balance the player had.
    const int balance = RoundHooks::SavedGemBalance() + price;
    ArmLastShot("{\"gems\":" + std::to_string(balance) +
                "},{\"undoAfter\":" + Number(engine::Time::time() - m_shotTime) + "}");
}

void AttemptRecorder::OnItem(ITEM_TYPE type) {
    Add(std::string("{\"useItem\":\"") + (type == ITEM_TYPE::ADD_BALL ? "ADD_BALL" : "REMOVE_LASTLINE") +
        "\"}");
}

void AttemptRecorder::OnSplash() {
    Add("{\"splash\":true}");
}

void AttemptRecorder::OnContinue(const char* choice, int balance) {
    // A negative balance means the continue was not paid in gems, so no balance is recorded.
    if (balance >= 0) {
        Add("{\"gems\":" + std::to_string(balance) + "}");
    }
    Add(std::string("{\"continue\":\"") + choice + "\"}");
}

void AttemptRecorder::OnEnd() {
    Flush();
}

void AttemptRecorder::Flush() {
    if (!m_inAttempt) {
        return;
    }
    // Cleared before the early return and the write, so a later Flush, such as the destructor's
    // after OnEnd, does not write the attempt again.
    m_inAttempt = false;
    if (m_shots == 0) {
        return;  // nothing was played
    }
    std::ofstream out(m_path, std::ios::app);
    // maxTurns is the number of shots made, which lets the replay end where the play did.
    out << "{\"level\":" << m_level << ",\"seed\":" << m_seed << ",\"roundSeed\":" << m_seed
        << ",\"maxTurns\":" << m_shots << ",\"actions\":[" << m_actions << "]}\n";
    if (!out) {
        engine::Log::Warning("the attempt could not be written to " + m_path.string());
    }
}
