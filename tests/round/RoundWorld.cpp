/*
 * Sets up a playable round on process-wide state and lets a test drive it frame by frame. The
 * constructor resets the statics, points storage at a temporary folder, loads the map, binds
 * recording popups and listeners, and builds the scene last. From then on stepping the world fills
 * the records that the query methods search. Because the statics are shared and reset at both
 * ends, two worlds must not be alive at once.
 */
#include "tests/round/RoundWorld.h"

#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "engine/core/Node.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/io/DataDir.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "round/GameManager.h"
#include "round/RoundHooks.h"
#include "round/SceneGameBoot.h"

#include <algorithm>

namespace {

void ResetStatics() {
    RoundPopups::Reset();
    Controller::Ingame::Reset();
    engine::Input::Reset();
}

}  // namespace

RoundWorld::RoundWorld(const std::string& name) : RoundWorld(name, Options{}) {}

RoundWorld::RoundWorld(const std::string& name, Options options)
    : mapName(name), trace(__FILE__, __LINE__, "map " + name) {
    ResetStatics();
    engine::Screen::SetSize(1080, 2340);
    // A fixed seed makes draws from the global generator repeat, so a shot plays the same in every
    // run.
    engine::Rng::Global().Seed(7);
    engine::DataDir::Set(dir.path);
    engine::SettingsStore::Instance().Open(dir.path / "settings.json");
    SceneGameBoot::RebuildGameData();

    std::string error;
    auto map = SceneGameBoot::LoadMapFile(
        testing_support::TestSourceDir() / "round" / "maps" / (name + ".json"), error);
    // A fatal assertion cannot be used in a constructor, so a missing map is reported here and the
    // check below avoids using it.
    EXPECT_TRUE(map) << error;
    Controller::Ingame::SetLevel(options.level);
    if (map) {
        SceneGameBoot::InitDataFromMap(*map);
    }

    // The callbacks take k by value because they outlive the loop, and they hold this, so the
    // world must stay at its address.
    for (std::size_t k = 0; k < popupOpens.size(); ++k) {
        RoundPopupView view;
        view.open = [this, k](const RoundPopupRequest&) {
            ++popupOpens[k];
            // An unheld popup counts as opened but reads as closed at once, so nothing waits for
            // it.
            popupOpen[k] = popupHeld[k];
            return true;
        };
        view.isOpen = [this, k] { return popupOpen[k]; };
        view.close = [this, k] { popupOpen[k] = false; };
        RoundPopups::Bind(static_cast<ROUND_POPUP>(k), view);
    }

    // Added before the scene is built, so the opening states are recorded too.
    m_stateToken = Controller::Ingame::m_eventChangeGameState.Add([this] {
        changes.push_back({Data::Ingame::m_state, engine::Time::time(), engine::Time::frameCount()});
    });
    m_scoreToken = Controller::Ingame::m_eventChangeScore.Add([this] {
        // The event carries no amount; scores of 10, 30 and 60 are recorded as 10, 20 and 30.
        scoreDeltas.push_back(Data::Ingame::score - m_lastScore);
        m_lastScore = Data::Ingame::score;
    });

    physics = SceneGameBoot::AttachPhysics(w.tree, w.loop);
    RoundBindings bindings;
    bindings.sound = options.sound;
    bindings.hooks.startNextAttempt = nullptr;
    parts = SceneGame::Build(w.tree, bindings);
    round = parts.gameManager;
    if (options.startAtReady) {
        EXPECT_TRUE(StepUntilState(GAME_STATE::READY, 20.0f)) << "the opening show did not end";
        // Drops score changes from the opening so that index 0 is the first turn's first. The last
        // score is kept, so the next difference is still right.
        scoreDeltas.clear();
    }
}

RoundWorld::~RoundWorld() {
    // The listeners hold this and go first, so nothing raised during the teardown reaches the
    // records.
    Controller::Ingame::m_eventChangeGameState.Remove(m_stateToken);
    Controller::Ingame::m_eventChangeScore.Remove(m_scoreToken);
    for (int k = 0; k < w.tree.rootCount(); ++k) {
        w.tree.GetRoot(k)->Destroy();
    }
    // Lets the destroyed roots be processed while the statics they may read are still in place.
    w.Step();
    ResetStatics();
}

GAME_STATE RoundWorld::state() const {
    return Data::Ingame::m_state;
}

bool RoundWorld::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    // A limit of 5 seconds gives 300 steps. The condition is tested before each step and once
    // after the last, so one that already holds costs no step.
    const int frames = static_cast<int>(maxSeconds * 60.0f);
    for (int k = 0; k < frames; ++k) {
        if (done()) {
            return true;
        }
        w.Step();
    }
    return done();
}

bool RoundWorld::StepUntilState(GAME_STATE wanted, float maxSeconds) {
    return StepUntil([wanted] { return Data::Ingame::m_state == wanted; }, maxSeconds);
}

void RoundWorld::Touch(engine::Vector3 release) {
    // The whole gesture happens without a step in between, so the caller can check the new state
    // right away.
    round->OnPointDown(release);
    round->OnDrag(release);
    round->OnPointUp(release);
}

const RoundWorld::Change* RoundWorld::LastChange(GAME_STATE wanted) const {
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        if (it->state == wanted) {
            // Points into the list of changes, so use it before stepping again: a newly recorded
            // change may move the elements.
            return &*it;
        }
    }
    return nullptr;
}

int RoundWorld::CountOf(GAME_STATE wanted) const {
    return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                          [wanted](const Change& c) { return c.state == wanted; }));
}

bool RoundWorld::Passed(const std::vector<GAME_STATE>& sequence) const {
    // `sequence` appears in order (not necessarily back to back) among the changes.
    std::size_t k = 0;
    for (const Change& c : changes) {
        // For SHOT, CHECK, READY the opening READY is skipped, as SHOT is awaited first. The size
        // test stops reads past the end once all are matched.
        if (k < sequence.size() && c.state == sequence[k]) {
            ++k;
        }
    }
    return k == sequence.size();
}
