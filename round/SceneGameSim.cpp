/*
 * Turns JSON text into a checked SimScript, then plays the round code from it at a fixed time
 * step. Parse accepts or rejects the script as a whole before anything is played. Run resets the
 * shared static state, prepares a level, a map file or an endless run, and hands over to Runner.
 * Runner::Play ticks the frame loop, reads the round's progress from the statics in Data::Ingame
 * and answers through GameManager, while OnState writes trace lines as the state changes. Because
 * that state belongs to the whole process, two runs cannot overlap.
 */
#include "round/SceneGameSim.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"
#include "ingame/TableMap.h"

#include "balls/GameBallManager.h"
#include "engine/core/Format.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Rng.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "field/GameBrickManager.h"
#include "progress/ControllerEndless.h"
#include "progress/ControllerInit.h"
#include "progress/ControllerItem.h"
#include "progress/ControllerUser.h"
#include "round/EndlessBoot.h"
#include "round/GameManager.h"
#include "round/KeyboardAim.h"
#include "round/RoundHooks.h"
#include "round/RoundPopups.h"
#include "round/SceneGame.h"
#include "round/SceneGameBoot.h"
#include "save/Save.h"
#include "tables/Table.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <numbers>
#include <ostream>
#include <sstream>

namespace {

using D = Data::Ingame;
using engine::json::Value;
using Kind = SimAction::Kind;

// --- Script -------------------------------------------------------------------------------------

bool IsInteger(const Value& v) {
    // Judges a whole number by value, not by spelling: 5 and 5.0 both pass, 5.5 does not.
    if (v.is_number_integer() || v.is_number_unsigned()) {
        return true;
    }
    if (!v.is_number_float()) {
        return false;
    }
    // The bound lies under 2^53 (about 9.007e15), below which a double holds every whole number
    // exactly, so a later cast of the value loses nothing.
    const double d = v.get<double>();
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15;
}

bool IsFiniteNumber(const Value& v) {
    // is_number has to come first: it keeps get<double> away from strings, lists and null.
    return v.is_number() && std::isfinite(v.get<double>());
}

// Builds the error text for one place in the script. `error` refers to the caller's string, so a
// reader must not outlive it. Fail returns false, which lets a check report and leave in one
// statement.
struct ScriptReader {
    std::string where;  // "actions[3]"
    std::string& error;

    bool Fail(const std::string& message) {
        error = where.empty() ? message : where + ": " + message;
        return false;
    }
};

// Fills `out` from one entry of the list. The single key picks the kind, and its value is checked
// before `out.kind` is set; fields that the kind does not use keep their defaults. After a false
// return, Parse gives up the whole script.
bool ReadAction(const Value& item, std::size_t index, SimAction& out, std::string& error) {
    ScriptReader r{"actions[" + std::to_string(index) + "]", error};
    if (!item.is_object() || item.size() != 1) {
        return r.Fail("each action is an object with exactly one key");
    }
    // The size test above makes this valid: an empty object would have no first entry to read.
    const auto first = item.begin();
    const std::string key = first.key();
    const Value& value = first.value();
    if (key == "shoot") {
        if (!value.is_array() || value.size() != 2 || !IsFiniteNumber(value[0]) ||
            !IsFiniteNumber(value[1])) {
            return r.Fail("\"shoot\" takes [x, y] in world units");
        }
        out.kind = Kind::Shoot;
        out.x = value[0].get<float>();
        out.y = value[1].get<float>();
    } else if (key == "shootAngle") {
        if (!IsFiniteNumber(value)) {
            return r.Fail("\"shootAngle\" takes degrees above the horizontal");
        }
        out.kind = Kind::ShootAngle;
        out.value = value.get<float>();
    } else if (key == "retrieveAfter" || key == "undoAfter") {
        if (!IsFiniteNumber(value) || value.get<double>() < 0.0) {
            return r.Fail("\"" + key + "\" takes seconds, 0 or more");
        }
        // The value is a delay counted from the launch of the next shot; 0 acts on the first
        // DuringShot call after it.
        out.kind = key == "retrieveAfter" ? Kind::RetrieveAfter : Kind::UndoAfter;
        out.value = value.get<float>();
    } else if (key == "useItem") {
        // A value that is not a string becomes an empty name, so it fails the next test with the
        // same message as a wrong name.
        const std::string name = value.is_string() ? value.get<std::string>() : std::string();
        if (name != "ADD_BALL" && name != "REMOVE_LASTLINE") {
            return r.Fail("\"useItem\" takes \"ADD_BALL\" or \"REMOVE_LASTLINE\"");
        }
        out.kind = Kind::UseItem;
        out.itemType =
            static_cast<int>(name == "ADD_BALL" ? ITEM_TYPE::ADD_BALL : ITEM_TYPE::REMOVE_LASTLINE);
    } else if (key == "splash") {
        if (!value.is_boolean() || !value.get<bool>()) {
            return r.Fail("\"splash\" takes true");
        }
        out.kind = Kind::Splash;
    } else if (key == "continue") {
        const std::string choice = value.is_string() ? value.get<std::string>() : std::string();
        if (choice == "gems") {
            out.choice = SimAction::ContinueChoice::Gems;
        } else if (choice == "ad") {
            out.choice = SimAction::ContinueChoice::Ads;
        } else if (choice == "decline") {
            out.choice = SimAction::ContinueChoice::Decline;
        } else {
            return r.Fail("\"continue\" takes \"gems\", \"ad\" or \"decline\"");
        }
        out.kind = Kind::Continue;
    } else if (key == "gems") {
        // The upper bound keeps the cast to int in range; 2.0 is accepted and stored as 2.
        if (!IsInteger(value) || value.get<double>() < 0.0 || value.get<double>() > 1.0e9) {
            return r.Fail("\"gems\" takes a whole number of gems, 0 or more");
        }
        out.kind = Kind::Gems;
        out.gems = static_cast<int>(value.get<double>());
    } else {
        return r.Fail("unknown action \"" + key + "\"");
    }
    return true;
}

// --- Trace ----------------------------------------------------------------------------------------

std::string Fixed(float value) {
    // Rounds to three decimals: 1.23456 gives 1.235. A tiny negative such as -0.0004 prints as
    // -0.000, which is why the sign is dealt with below.
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
    // One spelling of zero.
    return std::string(text) == "-0.000" ? std::string("0.000") : std::string(text);
}

// Puts the line together by hand, so the keys keep a fixed order. A null ballManager is allowed
// and gives 0 balls and launchX 0.000. The turn is added only while an endless or daily run is
// active.
std::string StateLine(const SceneGame::Parts& parts) {
    const GameBallManager* balls = parts.ballManager;
    std::string line = "{\"event\":\"state\",\"frame\":" + std::to_string(engine::Time::frameCount());
    line += ",\"state\":\"" + std::string(GameStateName(D::m_state)) + "\"";
    line += ",\"score\":" + std::to_string(D::score);
    line += ",\"combo\":" + std::to_string(D::brickCombo);
    line += ",\"missionLeft\":" + std::to_string(D::m_listMissionBrick.size());
    line += ",\"balls\":" + std::to_string(balls ? balls->ballCount() : 0);
    line += ",\"launchX\":" + Fixed(balls ? balls->m_startBallPosi.x : 0.0f);
    if (EndlessRun::IsActive()) {
        line += ",\"turn\":" + std::to_string(EndlessRun::Turns());
    }
    line += "}";
    return line;
}

std::string CellText(const GameTilePtr& tile) {
    if (!tile) {
        return "null";
    }
    // This test must stay ahead of the casts below: an extra tile is reported as such, without a
    // type or hit points, even if one of the casts would succeed.
    if (tile->IsExtra()) {
        return "{\"extra\":true}";
    }
    if (auto buff = TileAs<GameBuffData>(tile)) {
        return "{\"item\":" + std::to_string(static_cast<int>(buff->type)) + "}";
    }
    if (auto brick = TileAs<BaseBrickData>(tile)) {
        return "{\"brick\":" + std::to_string(static_cast<int>(brick->type)) +
               ",\"hp\":" + std::to_string(brick->hp) +
               ",\"event\":" + std::to_string(static_cast<int>(brick->eventType)) + "}";
    }
    return "null";
}

std::string GridLine() {
    // Rows run from y = 0 upwards and cells from x = 0 upwards. An empty field 2 wide and 2 high
    // gives [[null,null],[null,null]].
    const auto& grid = D::m_arrayTiles;
    std::string line = "{\"event\":\"grid\",\"rows\":[";
    for (int y = 0; y < grid.Height(); ++y) {
        line += y == 0 ? "[" : ",[";
        for (int x = 0; x < grid.Width(); ++x) {
            if (x > 0) {
                line += ",";
            }
            line += CellText(grid.Get(x, y));
        }
        line += "]";
    }
    line += "]}";
    return line;
}

int GemBalance() {
    const auto& save = Data::User::userData.saveData;
    // Without a save the balance counts as 0, so an undo is then refused as too expensive.
    return save ? save->gem : 0;
}

// --- The run --------------------------------------------------------------------------------------

class Runner {
public:
    // Keeps references to both arguments, so the script and the stream must outlive the Runner.
    Runner(const SimScript& script, std::ostream& out) : m_script(script), m_out(out) {}

    void Play();

private:
    // None means the run is still going; another value, set by Finish, stops the loops in Play and
    // Act.
    enum class End { None, CLEAR, DIE, TIMEOUT };

    void OnState();
    // Advances game time by one fixed frame, however long that takes in real time. At 1/60, two
    // seconds of play are about 120 steps.
    void Step() { m_loop.Tick(m_script.fixedDt); }
    bool HasAction() const { return m_next < m_script.actions.size(); }
    // Runs actions while the round waits for the player; true when a shot left.
    bool Act();
    bool Shoot(engine::Vector3 release);
    void UseItem(ITEM_TYPE type);
    void Splash();
    void SetGems(int gems);
    void HandleContinue();
    void DuringShot();
    void Finish(End end);

    const SimScript& m_script;
    std::ostream& m_out;
    // m_loop is built from m_tree, so the tree must be declared before it. Members are destroyed
    // in reverse order: physics first, then the loop, then the tree.
    engine::SceneTree m_tree;
    engine::FrameLoop m_loop{m_tree};
    std::unique_ptr<engine::PhysicsWorld> m_physics;
    SceneGame::Parts m_parts;

    // Index of the next unread action. It moves on when an action is taken, even if that action
    // then has no effect.
    std::size_t m_next = 0;
    // Shots that left, counted against maxTurns. An undone shot stays counted.
    int m_turns = 0;
    // These two flags stand for the popups: the views bound in Play set and clear them, and the
    // main loop polls them between frames.
    bool m_continueOpen = false;
    bool m_resultOpen = false;
    // Armed by retrieveAfter / undoAfter for the next shot; negative when not armed.
    float m_retrieveAfter = -1.0f;
    float m_undoAfter = -1.0f;
    double m_shotTime = 0.0;
    // Set by Shoot and cleared by DuringShot once the state is no longer SHOT, so it can lag
    // behind D::m_state until the next pass of the loop.
    bool m_shooting = false;
    End m_end = End::None;
};

void Runner::OnState() {
    m_out << StateLine(m_parts) << '\n';
    // A CHECK therefore gives two lines, the state and then the field; other states give one.
    if (D::m_state == GAME_STATE::CHECK) {
        m_out << GridLine() << '\n';
    }
}

bool Runner::Shoot(engine::Vector3 release) {
    GameManager* round = m_parts.gameManager;
    // Plays a whole drag within one frame, with down, drag and up at the same point. GameManager
    // may refuse the shot, and the state right after the pointer goes up shows it, so a refused
    // shot is neither counted as a turn nor timed.
    round->OnPointDown(release);
    round->OnDrag(release);
    round->OnPointUp(release);
    if (D::m_state != GAME_STATE::SHOT) {
        return false;
    }
    ++m_turns;
    m_shooting = true;
    m_shotTime = engine::Time::time();
    return true;
}

void Runner::UseItem(ITEM_TYPE type) {
    const auto item = Data::Item::GetItemData(type);
    if (!item) {
        engine::Log::Warning("sim: no item of that type in the item table; useItem skipped");
        return;
    }
    // A refused item uses up its action but not a turn; the script goes on after the warning.
    if (!m_parts.gameManager->UseItem(*item)) {
        engine::Log::Warning(engine::Format(
            "sim: turn {0}: the item was not used (locked, nothing to act on or none owned)", m_turns + 1));
    }
}

void Runner::Splash() {
    // The ad offer of the level is tested first, so it is taken even when there is enough energy.
    // Otherwise 5 energy is needed: 4 gives the warning, 5 gives the splash.
    const auto level = Data::Level::GetLevelData(D::level);
    if (level && level->saveData && level->saveData->enableAdsSplash) {
        // The level offers a splash for a watched ad; the runner watches it.
        Controller::Ingame::SetSplash(true, true);
    } else if (D::splashEnergyCount > 4) {
        m_parts.gameManager->CloseTutorailPopup();
        Controller::Ingame::SetSplash(true, false);
    } else {
        engine::Log::Warning(
            engine::Format("sim: turn {0}: not enough splash energy ({1} of 5); splash skipped", m_turns + 1,
                           D::splashEnergyCount));
    }
}

void Runner::SetGems(int gems) {
    // AddGem takes a change, so the target is turned into a difference: with 300 owned and a
    // target of 50, it adds -250.
    Controller::User::AddGem(gems - GemBalance());
}

bool Runner::Act() {
    // Actions that do not shoot come back here, so several can run in one frame before a shot. The
    // state is tested again each time because an action may move the round out of READY; the
    // remaining ones then wait until it returns.
    while (D::m_state == GAME_STATE::READY && m_end == End::None) {
        // Tested before an action is read: with maxTurns 1, the first READY after that shot ends
        // the run as TIMEOUT even if actions remain.
        if (m_turns >= m_script.maxTurns) {
            Finish(End::TIMEOUT);
            return false;
        }
        if (!HasAction()) {
            // Keeping the launch point's x makes the shot vertical: from (1.2, -4) the release
            // point is (1.2, 1).
            const engine::Vector3 start = m_parts.ballManager->m_startBallPosi;
            return Shoot({start.x, start.y + 5.0f, 0.0f});
        }
        // The index moves before the action is tried, so a refused shot is dropped and the loop
        // goes on with the next action instead of repeating it.
        const SimAction& action = m_script.actions[m_next++];
        switch (action.kind) {
            case Kind::Shoot:
                if (Shoot({action.x, action.y, 0.0f})) {
                    return true;
                }
                break;
            case Kind::ShootAngle: {
                // The release point is worked out from the launch position at this moment, so a
                // script can give an angle without knowing where the balls stand.
                if (Shoot(KeyboardAim::ReleasePoint(m_parts.ballManager->m_startBallPosi, action.value))) {
                    return true;
                }
                break;
            }
            case Kind::RetrieveAfter:
                // This only arms the delay; DuringShot acts on it. A second retrieveAfter before
                // the shot replaces the first.
                m_retrieveAfter = action.value;
                break;
            case Kind::UndoAfter:
                m_undoAfter = action.value;
                break;
            case Kind::UseItem:
                UseItem(static_cast<ITEM_TYPE>(action.itemType));
                break;
            case Kind::Splash:
                Splash();
                break;
            case Kind::Gems:
                SetGems(action.gems);
                break;
            case Kind::Continue:
                // HandleContinue takes the continues that answer an open popup, so one met here
                // has nothing to answer. m_next has already moved on, hence m_next - 1 for this
                // action's index, counted from 0 as in parse errors.
                engine::Log::Warning(
                    engine::Format("sim: action {0}: no continue is offered now; skipped", m_next - 1));
                break;
        }
    }
    return false;
}

void Runner::HandleContinue() {
    // Cleared before the round is called, so that if the call opens the popup again, the newly set
    // flag is not lost.
    m_continueOpen = false;
    GameManager* round = m_parts.gameManager;
    // Looks at the next action without taking it, so an action of another kind stays in the list.
    if (!HasAction() || m_script.actions[m_next].kind != Kind::Continue) {
        round->DeclineContinue();
        return;
    }
    const SimAction& action = m_script.actions[m_next++];
    // Stays false for a chosen decline as well as for a refused gem or ad continue, so these cases
    // share the one DeclineContinue call at the end.
    bool taken = false;
    if (action.choice == SimAction::ContinueChoice::Gems) {
        taken = round->ContinueByGems();
        if (!taken) {
            engine::Log::Warning(
                engine::Format("sim: a gem continue costs {0} gems, the balance is {1}; declined",
                               Controller::Ingame::GetContinueGem(), GemBalance()));
        }
    } else if (action.choice == SimAction::ContinueChoice::Ads) {
        taken = round->ContinueByAds();
        if (!taken) {
            engine::Log::Warning("sim: the ad continue of this attempt is used; declined");
        }
    }
    if (!taken) {
        round->DeclineContinue();
    }
}

void Runner::DuringShot() {
    // The end of the shot is tested first, so a delay that runs out just then cannot act on a
    // round that has already left SHOT.
    if (D::m_state != GAME_STATE::SHOT) {
        // The shot is over (or was undone): what was armed for it is dropped.
        m_shooting = false;
        m_retrieveAfter = -1.0f;
        m_undoAfter = -1.0f;
        return;
    }
    const double elapsed = engine::Time::time() - m_shotTime;
    // Undo comes before retrieve: if both are due in the same step, the undo wins and the return
    // skips RetrieveBall. An undo that cannot be paid (99 gems against a price of 100) lets the
    // retrieve go ahead.
    if (m_undoAfter >= 0.0f && elapsed >= m_undoAfter) {
        // Disarmed before the price is checked, so a refused undo is warned about once and not on
        // each later step.
        m_undoAfter = -1.0f;
        if (GemBalance() < SceneGameSim::kUndoPrice) {
            engine::Log::Warning(engine::Format("sim: an undo costs {0} gems, the balance is {1}; skipped",
                                                SceneGameSim::kUndoPrice, GemBalance()));
        } else {
            Controller::User::AddGem(-SceneGameSim::kUndoPrice);
            // m_shooting stays set here; the next pass finds the state changed and clears it along
            // with the other delay.
            m_parts.gameManager->RestoreStage();
            return;
        }
    }
    if (m_retrieveAfter >= 0.0f && elapsed >= m_retrieveAfter) {
        m_retrieveAfter = -1.0f;
        m_parts.gameManager->RetrieveBall();
    }
    // A shot without an end would otherwise keep Play in its loop for good. At the default 1/60
    // the limit of 600 seconds is about 36000 steps.
    if (elapsed > SceneGameSim::kMaxShotSeconds) {
        engine::Log::Warning("sim: a shot did not end; stopped");
        Finish(End::TIMEOUT);
    }
}

void Runner::Finish(End end) {
    // Setting m_end is what stops the loops; the rest writes the closing line, which has one shape
    // for runs and another for levels.
    m_end = end;
    if (EndlessRun::IsActive()) {
        // A run ends at its loss (or the turn limit); it is never clear.
        const char* result = end == End::DIE ? "DIE" : "TIMEOUT";
        // The run is closed before LastResult is read, since the line below reports that result.
        EndlessBoot::FinishRun();
        const auto& run = Controller::Endless::LastResult();
        m_out << "{\"event\":\"end\",\"result\":\"" << result << "\",\"mode\":\""
              << (run.mode == RUN_MODE::DAILY ? "daily" : "endless") << "\"";
        if (run.date) {
            m_out << ",\"date\":\"" << run.date->ToText() << "\"";
        }
        m_out << ",\"score\":" << run.score << ",\"bricks\":" << run.bricks << ",\"best\":" << run.best
              << ",\"turns\":" << m_turns << "}\n";
        return;
    }
    const char* result = end == End::CLEAR ? "CLEAR" : end == End::DIE ? "DIE" : "TIMEOUT";
    // Stars are worked out for a clear alone; a loss or a timeout writes 0 whatever the score.
    const int stars = end == End::CLEAR ? Controller::Ingame::GetStarCount(D::score) : 0;
    m_out << "{\"event\":\"end\",\"result\":\"" << result << "\",\"score\":" << D::score
          << ",\"stars\":" << stars << ",\"turns\":" << m_turns << "}\n";
}

void Runner::Play() {
    m_physics = SceneGameBoot::AttachPhysics(m_tree, m_loop);

    RoundPopupView continueView;
    // Sets the flag and reports the popup as opened in one expression. The answer is not given
    // inside this callback but on a later pass of the loop below, outside the round's own call.
    // These lambdas hold `this`, so they must not be called once the Runner is gone.
    continueView.open = [this](const RoundPopupRequest&) { return m_continueOpen = true; };
    continueView.isOpen = [this] { return m_continueOpen; };
    continueView.close = [this] { m_continueOpen = false; };
    RoundPopups::Bind(ROUND_POPUP::UIPopupContinue, continueView);
    RoundPopupView resultView;
    resultView.open = [this](const RoundPopupRequest&) { return m_resultOpen = true; };
    resultView.isOpen = [this] { return m_resultOpen; };
    resultView.close = [this] { m_resultOpen = false; };
    RoundPopups::Bind(ROUND_POPUP::UIPopupResult, resultView);

    // Subscribed before the round, so each change is seen before its entry action runs.
    const engine::Event::Token token = Controller::Ingame::m_eventChangeGameState.Add([this] { OnState(); });
    RoundBindings bindings;
    bindings.hooks.startNextAttempt = nullptr;  // the run ends at the result
    m_parts = SceneGame::Build(m_tree, bindings);

    // Start of the current stretch in which the round neither waits for the player nor has a shot
    // under way.
    double waitSince = engine::Time::time();
    while (m_end == End::None) {
        if (m_resultOpen) {
            // The result popup serves both outcomes, and the state tells them apart: anything but
            // CLEAR counts as a loss.
            Finish(D::m_state == GAME_STATE::CLEAR ? End::CLEAR : End::DIE);
            break;
        }
        if (m_continueOpen) {
            HandleContinue();
            // Goes round again without a step, because the answer may have opened the result
            // popup, which is then seen before another frame runs.
            continue;
        }
        // DuringShot may clear m_shooting, so the next test can launch a new shot in the same pass
        // that found the last one over.
        if (m_shooting) {
            DuringShot();
        }
        if (!m_shooting && D::m_state == GAME_STATE::READY && Act()) {
            waitSince = engine::Time::time();
        }
        // Both calls above can end the run. Leaving here avoids one more frame, whose state
        // changes would write lines after the end line.
        if (m_end != End::None) {
            break;
        }
        if (m_shooting || D::m_state == GAME_STATE::READY) {
            // Restarting the clock makes the limit apply to one unbroken wait (120 seconds, about
            // 7200 steps at 1/60), not to the sum of them.
            waitSince = engine::Time::time();
        } else if (engine::Time::time() - waitSince > SceneGameSim::kMaxWaitSeconds) {
            engine::Log::Warning(std::string("sim: the round stayed in ") + GameStateName(D::m_state) +
                                 "; stopped");
            Finish(End::TIMEOUT);
            break;
        }
        Step();
    }
    // The event is static and outlives the Runner, while the listener holds `this`; the breaks
    // above all lead here, so it is removed however the run ended.
    Controller::Ingame::m_eventChangeGameState.Remove(token);
}

}  // namespace

// Reads the keys in whatever order they come, then checks how they fit together after the loop,
// since a rule such as "daily needs a date" cannot be judged until the whole object is read. An
// unknown key is an error, so a misspelt one does not pass unnoticed. The first problem found ends
// the parse.
std::optional<SimScript> SceneGameSim::Parse(const std::string& text, const std::filesystem::path& scriptPath,
                                             std::string& error) {
    const std::string name = scriptPath.string();
    const auto doc = engine::json::Parse(text);
    if (!doc || !doc->is_object()) {
        error = name + ": not a JSON object";
        return std::nullopt;
    }
    SimScript script;
    std::string problem;
    ScriptReader r{"", problem};
    // Gives back nullopt, so a check can report and leave in one statement. ReadAction bypasses it
    // and fills `problem` itself, with the index of the action in front.
    auto fail = [&](const std::string& message) {
        r.Fail(message);
        error = name + ": " + problem;
        return std::nullopt;
    };
    for (const auto& [key, value] : doc->items()) {
        if (key == "level") {
            if (!IsInteger(value) || value.get<double>() < 1.0 || value.get<double>() > 1.0e6) {
                return fail("\"level\" takes a level number, 1 or more");
            }
            script.level = static_cast<int>(value.get<double>());
        } else if (key == "map") {
            if (!value.is_string() || value.get<std::string>().empty()) {
                return fail("\"map\" takes the path of a map file");
            }
            std::filesystem::path map = value.get<std::string>();
            // A relative path starts from the script's folder, not the working directory:
            // scripts/a.json with "maps/b.json" gives scripts/maps/b.json.
            script.map = map.is_absolute() ? map : scriptPath.parent_path() / map;
        } else if (key == "mode") {
            const std::string mode = value.is_string() ? value.get<std::string>() : std::string();
            if (mode != "endless" && mode != "daily") {
                return fail("\"mode\" takes \"endless\" or \"daily\"");
            }
            script.mode = mode == "endless" ? RUN_MODE::ENDLESS : RUN_MODE::DAILY;
        } else if (key == "date") {
            script.date = value.is_string() ? RunDate::FromText(value.get<std::string>()) : std::nullopt;
            if (!script.date) {
                return fail("\"date\" takes a day as \"YYYY-MM-DD\"");
            }
        } else if (key == "seed") {
            if (!IsInteger(value) || value.get<double>() < 0.0) {
                return fail("\"seed\" takes a whole number, 0 or more");
            }
            // An integer is read straight into 64 bits, because a seed above 2^53 could lose its
            // low digits on the way through a double. A seed written as 5.0 takes the second path,
            // where IsInteger has already bounded it.
            script.seed = value.is_number_unsigned() || value.is_number_integer()
                              ? value.get<std::uint64_t>()
                              : static_cast<std::uint64_t>(value.get<double>());
        } else if (key == "roundSeed") {
            if (!IsInteger(value) || value.get<double>() < 0.0) {
                return fail("\"roundSeed\" takes a whole number, 0 or more");
            }
            script.roundSeed = value.is_number_unsigned() || value.is_number_integer()
                                   ? value.get<std::uint64_t>()
                                   : static_cast<std::uint64_t>(value.get<double>());
        } else if (key == "fixedDt") {
            if (!IsFiniteNumber(value) || value.get<double>() < 0.001 || value.get<double>() > 0.1) {
                return fail("\"fixedDt\" takes seconds per frame, 0.001 to 0.1");
            }
            script.fixedDt = value.get<float>();
        } else if (key == "maxTurns") {
            if (!IsInteger(value) || value.get<double>() < 1.0 || value.get<double>() > 100000.0) {
                return fail("\"maxTurns\" takes a number of shots, 1 to 100000");
            }
            script.maxTurns = static_cast<int>(value.get<double>());
        } else if (key == "actions") {
            if (!value.is_array()) {
                return fail("\"actions\" takes a list of actions");
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                // A fresh object for each entry, so no field carries over from the action before.
                SimAction action;
                if (!ReadAction(value[i], i, action, problem)) {
                    error = name + ": " + problem;
                    return std::nullopt;
                }
                script.actions.push_back(action);
            }
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    if (script.mode != RUN_MODE::LEVEL) {
        if (script.level || !script.map.empty()) {
            return fail("\"mode\" plays a run, not a \"level\" or \"map\"");
        }
        if (script.mode == RUN_MODE::DAILY && !script.date) {
            return fail("\"mode\": \"daily\" needs \"date\"");
        }
        if (script.mode == RUN_MODE::ENDLESS && script.date) {
            return fail("\"date\" is for \"mode\": \"daily\"");
        }
        // A seed given in the script overrides the day's own. The document is asked, not
        // script.seed, because its default of 0 is also a seed that can be given.
        if (script.mode == RUN_MODE::DAILY && !doc->contains("seed")) {
            script.seed = EndlessRun::DailySeed(*script.date);  // the day's run is the day's seed
        }
        if (script.mode == RUN_MODE::ENDLESS && !doc->contains("seed")) {
            return fail("needs \"seed\"");
        }
        return script;
    }
    if (script.date) {
        return fail("\"date\" is for \"mode\": \"daily\"");
    }
    if (!script.level && script.map.empty()) {
        return fail("needs \"level\" or \"map\" (or a \"mode\")");
    }
    if (!doc->contains("seed")) {
        return fail("needs \"seed\"");
    }
    return script;
}

namespace {

// A run plays as a player who has just reached the level: the levels before it are cleared and the
// items that open by then are open, so a script can use the item its level introduces. A save
// that is further along keeps its own states.
void ReachLevel(int level) {
    // For level 5, levels 1 to 4 become COMPLETE whatever they were, level 5 is opened if it was
    // CLOSE, and higher levels are left alone.
    for (const auto& data : Data::Level::levelDatas) {
        if (!data || !data->saveData) {
            continue;
        }
        SaveLevel& save = *data->saveData;
        if (data->level < level) {
            save.state = LOCK_STATE::COMPLETE;
        } else if (data->level == level && save.state == LOCK_STATE::CLOSE) {
            save.state = LOCK_STATE::OPEN;
        }
    }
    Controller::Item::CheckOpenItem(level);
    Controller::Item::CheckOpenStartItem(level);
}

}  // namespace

// The random source is seeded before the game data is rebuilt, so draws made while rebuilding
// depend on the script's seed too. The false returns all come before the Runner exists, which is
// what keeps `out` untouched on failure.
bool SceneGameSim::Run(const SimScript& script, std::ostream& out, std::string& error) {
    engine::Event::Token seedToken = 0;
    // Holds a reference, so it removes the token stored by the time Run leaves, early returns
    // included. Otherwise the listener would stay on the static event and reseed later runs.
    struct Unsubscribe {
        engine::Event::Token& token;
        ~Unsubscribe() { Controller::Ingame::m_eventInitData.Remove(token); }
    } unsubscribe{seedToken};
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Rng::Global().Seed(script.seed);
    if (engine::Screen::width() <= 0 || engine::Screen::height() <= 0) {
        engine::Screen::SetSize(1080, 2340);
    }
    RoundPopups::Reset();

    SceneGameBoot::RebuildGameData();
    if (script.roundSeed) {
        // Set just before the level's data draws, where a recorded attempt set it.
        engine::Event::Token token = Controller::Ingame::m_eventInitData.Add(
            [seed = *script.roundSeed] { engine::Rng::Global().Seed(seed); });
        seedToken = token;
    }
    if (script.mode != RUN_MODE::LEVEL) {
        // A run plays as a new player: no level bonus, nothing bought.
        Controller::Ingame::SetLevel(1);
        ReachLevel(1);
        EndlessBoot::InitRun(script.mode, script.seed, script.date);
    } else if (!script.map.empty()) {
        // A run still active from before would make StateLine and Finish report this level as an
        // endless run.
        EndlessRun::Stop();
        auto map = SceneGameBoot::LoadMapFile(script.map, error);
        if (!map) {
            return false;
        }
        // A level named in the script wins over the map's value, and max keeps the result at 1 or
        // above.
        const int level = script.level ? *script.level : std::max(map->l, 1);
        ReachLevel(level);
        Controller::Ingame::SetLevel(level);
        SceneGameBoot::InitDataFromMap(*map);
    } else {
        EndlessRun::Stop();
        // Set first, so that D::level can be compared: a different number means the level does not
        // exist, and Run leaves before ReachLevel changes the save.
        Controller::Ingame::SetLevel(*script.level);
        if (D::level != *script.level) {
            error =
                engine::Format("level {0} does not exist (the last level is {1})", *script.level, D::level);
            return false;
        }
        ReachLevel(D::level);
        if (!Controller::Ingame::InitData()) {
            error = engine::Format("level {0}: its map cannot be played", *script.level);
            return false;
        }
    }

    {
        // The inner block destroys the Runner, with its scene tree and physics, before the run is
        // stopped and the popups are reset.
        Runner runner(script, out);
        runner.Play();
    }
    out.flush();
    EndlessRun::Stop();
    RoundPopups::Reset();
    return true;
}
