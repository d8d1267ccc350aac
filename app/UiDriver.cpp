/*
 * Turns a JSON text into a list of steps, then feeds them one after another to a running scene
 * tree. For each frame the caller runs BeforeFrame, then the frame itself, then AfterFrame: the
 * first starts the current step and injects its input, the last writes the trace, counts the frame
 * and decides whether the step is over. The pair m_index and m_stepFrame holds the position
 * between the two calls, and a non-empty m_failure stops the run. Event handlers only note changes
 * while a frame runs; AfterFrame writes them out as JSON lines.
 */
#include "app/UiDriver.h"

#include "data/DataLoad.h"
#include "ingame/IngameData.h"

#include "balls/GameBallManager.h"
#include "engine/core/Node.h"
#include "engine/core/SceneTree.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "progress/ControllerSetting.h"
#include "progress/ControllerShop.h"
#include "progress/ControllerUser.h"
#include "round/SceneGame.h"
#include "save/SaveRecords.h"
#include "ui/PopupBaseAnimation.h"
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace plinkora {
namespace {

using engine::Node;
using engine::Vector2;
using Json = nlohmann::ordered_json;

constexpr int kDefaultWaitForMax = 600;  // ten seconds of frames
// Parts a click may name instead of a popup, found by node name anywhere in the scene: the HUD and
// the title's mode buttons.
constexpr std::string_view kHudParts[] = {"UIIngameTop", "UIIngameBottom", "SceneTitle"};

// Accepts exactly two numbers and leaves `out` untouched otherwise. The element types are checked
// before get<float>(), which throws on a value that is not a number.
bool ReadPoint(const nlohmann::json& v, Vector2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Compares the name with that of each state from 0 up to Release, so a state numbered above
// Release would not be found. The -1 for no match lets TargetReached go on to scenes and popups.
int StateFromName(const std::string& name) {
    for (int s = 0; s <= static_cast<int>(GAME_STATE::Release); ++s) {
        if (name == GameStateName(static_cast<GAME_STATE>(s))) {
            return s;
        }
    }
    return -1;
}

// Opacity of the node as drawn: the product of the groups above it.
float GroupAlpha(const Node* n, bool& interactable) {
    float alpha = 1.0f;
    interactable = true;
    for (; n; n = n->parent()) {
        // The walk begins at the node itself, so its own group counts too, and a disabled group is
        // ignored. Two groups of 0.5 give 0.25. A single enabled group that is not interactable or
        // does not block raycasts is enough to clear the flag for the whole branch.
        if (auto* g = n->GetBehaviour<engine::ui::CanvasGroup>(); g && g->isActiveAndEnabled()) {
            alpha *= g->alpha;
            interactable = interactable && g->interactable && g->blocksRaycasts;
        }
    }
    return alpha;
}

// A rectangle counts when some part of it lies inside the window: x -50 with width 60 ends at 10
// and passes, while one that merely touches an edge does not. Anything half a pixel or less in
// width or height counts as nothing drawn.
bool OnScreen(const engine::ScreenRect& r) {
    const Vector2 screen{static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height())};
    return r.w > 0.5f && r.h > 0.5f && r.xMax() > 0.0f && r.yMax() > 0.0f && r.x < screen.x && r.y < screen.y;
}

// Filled by Inspect. `interactable` is set only together with `visible`, so a caller may test that
// flag alone. `rect` keeps its default when the node is inactive or has no RectTransform.
struct ButtonInfo {
    bool visible = false;
    bool interactable = false;
    engine::ScreenRect rect;
};

ButtonInfo Inspect(const engine::ui::Selectable& button) {
    ButtonInfo info;
    Node* n = button.node();
    if (!n->activeInHierarchy()) {
        return info;
    }
    // Three things must agree before a button can be used: the groups let input through, their
    // combined opacity is above 0.01 with the rectangle on screen, and the button itself says it
    // is interactable.
    bool groupsLetThrough = true;
    const float alpha = GroupAlpha(n, groupsLetThrough);
    auto* rect = n->GetBehaviour<engine::ui::RectTransform>();
    if (!rect) {
        return info;
    }
    info.rect = rect->ScreenBounds();
    info.visible = alpha > 0.01f && OnScreen(info.rect);
    info.interactable = info.visible && groupsLetThrough && button.IsInteractable();
    return info;
}

// Takes the first label that has text and a colour that is not transparent. Only the label's own
// colour is looked at here, not the groups above it. A button without such a label gives an empty
// string.
std::string FirstText(const Node* n) {
    std::vector<engine::ui::Text*> texts;
    n->GetBehavioursInChildren(texts);
    for (const engine::ui::Text* t : texts) {
        if (!t->text.empty() && t->color.a > 0.01f) {
            return t->text;
        }
    }
    return {};
}

engine::ui::Selectable* FindIn(const Node* root, std::string_view name) {
    if (!root) {
        return nullptr;
    }
    std::vector<engine::ui::Selectable*> found;
    root->GetBehavioursInChildren(found);
    // A match by name that is hidden or disabled is passed over and the search goes on, so one of
    // several nodes with the same name can still be found if it is the usable one.
    for (engine::ui::Selectable* s : found) {
        if (s->node()->name() == name && Inspect(*s).interactable) {
            return s;
        }
    }
    return nullptr;
}

// The node the UI manager shows and hides for a popup (the child of the popup root).
const Node* ViewOf(const PopupBase& popup) {
    const Node* view = popup.node();
    const UIManager* ui = UIManager::Instance();
    const Node* root = ui ? ui->popupRoot() : nullptr;
    // Climbs until the parent is the popup root: for root > A > B with the popup on B the result
    // is A. Without a UI manager, or for a popup outside that root, the climb ends at the topmost
    // ancestor, so the result is never null.
    while (view->parent() && view->parent() != root) {
        view = view->parent();
    }
    return view;
}

// A popup without an opening animation counts as open as soon as its node is active; an animated
// one must also report that its opening is complete. Clicks, waits and the trace all rely on this
// one test.
bool FullyOpen(const PopupBase& popup) {
    if (!popup.node()->activeInHierarchy()) {
        return false;
    }
    if (auto* animated = dynamic_cast<const PopupBaseAnimation*>(&popup)) {
        return animated->IsOpenComplete();
    }
    return true;
}

Json Rect(const engine::ScreenRect& r) {
    return Json::array({std::lround(r.x), std::lround(r.y), std::lround(r.w), std::lround(r.h)});
}

}  // namespace

// The step kinds are tried in a fixed order and the first known key wins, so an object with both
// "wait" and "drag" becomes a wait. On failure `steps` may already hold the entries before the bad
// one, so callers must go by the return value.
bool UiDriver::Parse(const std::string& text, std::vector<Step>& steps, std::string& error) {
    steps.clear();
    // With exceptions turned off, bad text comes back as a discarded value, which the next check
    // turns into an error message.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_array()) {
        error = "wants a JSON list of steps";
        return false;
    }
    for (std::size_t k = 0; k < doc.size(); ++k) {
        const nlohmann::json& v = doc[k];
        Step s;
        s.source = v.dump();
        const std::string where = "step " + std::to_string(k + 1) + " " + s.source + ": ";
        auto bad = [&](const std::string& why) {
            error = where + why;
            return false;
        };
        if (!v.is_object() || v.empty()) {
            return bad("a step is an object such as {\"wait\":10}");
        }
        // A missing key passes and leaves `out` as it was, so a default has to be assigned before
        // the call. The range is checked as long long before the value is narrowed to int. A value
        // such as 10.0 is refused because JSON reads it as a floating point number.
        auto intField = [&](const char* key, int& out, int min) {
            if (!v.contains(key)) {
                return true;
            }
            if (!v[key].is_number_integer() || v[key].get<long long>() < min ||
                v[key].get<long long>() > 1000000) {
                return false;
            }
            out = v[key].get<int>();
            return true;
        };
        if (v.contains("wait")) {
            s.kind = Kind::Wait;
            if (!intField("wait", s.frames, 0)) {
                return bad("\"wait\" wants a number of frames");
            }
        } else if (v.contains("waitFor")) {
            s.kind = Kind::WaitFor;
            // Set before "max" is read: {"waitFor":"X"} keeps 600 frames, and with "max":30 added
            // it gets 30.
            s.frames = kDefaultWaitForMax;
            if (!v["waitFor"].is_string() || v["waitFor"].get<std::string>().empty()) {
                return bad("\"waitFor\" wants a popup, scene or round state name");
            }
            s.name = v["waitFor"].get<std::string>();
            if (!intField("max", s.frames, 1)) {
                return bad("\"max\" wants a number of frames from 1");
            }
        } else if (v.contains("drag")) {
            s.kind = Kind::Drag;
            s.frames = 10;
            const auto& d = v["drag"];
            if (!d.is_array() || d.size() != 2 || !ReadPoint(d[0], s.from) || !ReadPoint(d[1], s.to)) {
                return bad("\"drag\" wants [[x0,y0],[x1,y1]] in window pixels");
            }
            if (!intField("frames", s.frames, 1)) {
                return bad("\"frames\" wants a number of frames from 1");
            }
        } else if (v.contains("tap")) {
            s.kind = Kind::Tap;
            if (!ReadPoint(v["tap"], s.from)) {
                return bad("\"tap\" wants [x,y] in window pixels");
            }
        } else if (v.contains("click")) {
            s.kind = Kind::Click;
            const auto& c = v["click"];
            // FindButton splits the path at its first slash, so a slash is needed with something
            // on both sides of it. "A/b/c" passes and means the button "b/c" in "A".
            if (!c.is_string() || c.get<std::string>().find('/') == std::string::npos ||
                c.get<std::string>().front() == '/' || c.get<std::string>().back() == '/') {
                return bad("\"click\" wants \"Popup/button\"");
            }
            s.name = c.get<std::string>();
        } else if (v.contains("key") || v.contains("keyDown") || v.contains("keyUp")) {
            const char* field = v.contains("key") ? "key" : v.contains("keyDown") ? "keyDown" : "keyUp";
            s.kind = v.contains("key") ? Kind::Key : v.contains("keyDown") ? Kind::KeyDown : Kind::KeyUp;
            engine::Key key;
            // The key is looked up here only to reject unknown names early. The step stores the
            // name, and it is turned into a key again when the input is injected.
            if (!v[field].is_string() || !engine::KeyFromName(v[field].get<std::string>(), key)) {
                return bad(
                    std::string("\"") + field +
                    "\" wants a key: Left Right Up Down A D R S U 1 2 Space Enter Tab Shift Escape F1 ? "
                    "or a pad button (PadA PadB PadX PadY PadLeftShoulder PadRightShoulder PadUp "
                    "PadDown PadLeft PadRight PadStart PadBack)");
            }
            s.name = v[field].get<std::string>();
            // Escape alone is pressed and let go within one frame, as the back key always was.
            s.frames = s.name == "Escape" ? 0 : 1;
            // Only "key" has a length. "keyDown" and "keyUp" each send one half of a press, and a
            // "frames" entry beside them is not read.
            if (s.kind == Kind::Key && !intField("frames", s.frames, 0)) {
                return bad("\"frames\" wants the frames the key is held, from 0");
            }
        } else if (v.contains("gems")) {
            // Sets the player's balance (tests and bug reports that need a price paid or refused).
            s.kind = Kind::Gems;
            // The balance travels in `frames`, the step's only number; BeforeFrame reads it as
            // gems for this kind.
            if (!intField("gems", s.frames, 0)) {
                return bad("\"gems\" wants a balance from 0");
            }
        } else if (v.contains("screenshot")) {
            s.kind = Kind::Screenshot;
            if (!v["screenshot"].is_string() || v["screenshot"].get<std::string>().empty()) {
                return bad("\"screenshot\" wants a PNG file name");
            }
            s.name = v["screenshot"].get<std::string>();
        } else {
            return bad(
                "unknown step (wait, waitFor, drag, tap, click, key, keyDown, keyUp, screenshot, gems)");
        }
        steps.push_back(std::move(s));
    }
    return true;
}

UiDriver::UiDriver(std::vector<Step> steps, bool trace, std::ostream& out)
    : m_steps(std::move(steps)), m_trace(trace), m_out(out) {
    // Every change is seen, also the ones a single frame passes through.
    m_stateToken = Controller::Ingame::m_eventChangeGameState.Add([this] {
        if (!m_trace) {
            return;
        }
        // Level, score and launch point are copied at the moment of the event, because a later
        // change in the same frame could overwrite them before the trace is written.
        StateChange change;
        change.state = static_cast<int>(Data::Ingame::m_state);
        change.level = Data::Ingame::level;
        change.score = Data::Ingame::score;
        engine::SceneTree* tree = engine::SceneTree::Current();
        const SceneGame::Parts parts = tree ? SceneGame::Find(*tree) : SceneGame::Parts{};
        // The launch point is the ball's start position projected to the screen, the same kind of
        // coordinates a drag uses. Without a ball manager or a camera it keeps its default.
        if (parts.ballManager && parts.camera) {
            const engine::Vector3 s = parts.camera->WorldToScreenPoint(parts.ballManager->m_startBallPosi);
            change.launch = {s.x, s.y};
        }
        m_pendingStates.push_back(change);
    });
    m_gemToken = Controller::User::m_eventChangeGem.Add([this] {
        if (m_trace && Data::User::userData.saveData) {
            m_pendingGems.push_back(Data::User::userData.saveData->gem);
        }
    });
    // Screens that redraw in place: a new ball on the field, a new background, a new language
    // (every open popup is traced again with its new texts).
    m_ballToken = Controller::Shop::m_eventChangeBall.Add([this] { m_ballChanged = true; });
    // Flags are enough here, unlike the lists kept for states and gems: several changes within one
    // frame give one trace line, with the value found after the frame.
    m_backgroundToken =
        Controller::Background::m_eventChangeBackground.Add([this] { m_backgroundChanged = true; });
    m_languageToken = Controller::Setting::m_eventChangeLanguage.Add([this] { m_languageChanged = true; });
}

UiDriver::~UiDriver() {
    // The handlers capture `this`, so each one must be removed before the object goes; an event
    // raised later would otherwise call into freed memory.
    Controller::User::m_eventChangeGem.Remove(m_gemToken);
    Controller::Ingame::m_eventChangeGameState.Remove(m_stateToken);
    Controller::Shop::m_eventChangeBall.Remove(m_ballToken);
    Controller::Background::m_eventChangeBackground.Remove(m_backgroundToken);
    Controller::Setting::m_eventChangeLanguage.Remove(m_languageToken);
}

bool UiDriver::needsPixels() const {
    return std::any_of(m_steps.begin(), m_steps.end(),
                       [](const Step& s) { return s.kind == Kind::Screenshot; });
}

std::string UiDriver::PopupName(const PopupBase& popup) {
    // typeid on a reference to a polymorphic class gives the class of the actual object, so this
    // names the derived popup and not PopupBase.
    return PopupClassName(typeid(popup));
}

bool UiDriver::IsPopupFullyOpen(const std::string& name) {
    const UIManager* ui = UIManager::Instance();
    if (!ui) {
        return false;
    }
    // Any matching popup will do, so one that is still opening does not hide another of the same
    // name that is ready. FindButton is stricter and lets the top-most match decide.
    for (const UIManager::PopupData& d : ui->openPopups()) {
        const PopupBase* p = d.popupBase.Get();
        if (p && (PopupName(*p) == name || ViewOf(*p)->name() == name) && FullyOpen(*p)) {
            return true;
        }
    }
    return false;
}

engine::ui::Selectable* UiDriver::FindButton(engine::SceneTree& tree, const std::string& path) {
    const std::size_t slash = path.find('/');
    if (slash == std::string::npos) {
        return nullptr;
    }
    const std::string owner = path.substr(0, slash);
    const std::string button = path.substr(slash + 1);
    if (std::find(std::begin(kHudParts), std::end(kHudParts), owner) != std::end(kHudParts)) {
        std::vector<Node*> stack;
        for (int i = 0; i < tree.rootCount(); ++i) {
            stack.push_back(tree.GetRoot(i));
        }
        // The HUD part is found by its node name anywhere in the scene.
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            // The first active node of that name ends the search, even when the button is not
            // found below it.
            if (n->name() == owner && n->activeInHierarchy()) {
                return FindIn(n, button);
            }
            // Children go on the stack from last to first, so the first child is taken off next
            // and each tree is walked depth first in its own order.
            for (int c = n->childCount() - 1; c >= 0; --c) {
                stack.push_back(n->GetChild(c));
            }
        }
        return nullptr;
    }
    const UIManager* ui = UIManager::Instance();
    if (!ui) {
        return nullptr;
    }
    const auto& open = ui->openPopups();
    // Walks from the newest entry back to the oldest. The first match settles the result: while
    // that popup is still opening the answer is null, and older popups of the same name are not
    // tried.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const PopupBase* p = it->popupBase.Get();
        if (p && (PopupName(*p) == owner || ViewOf(*p)->name() == owner)) {
            return FullyOpen(*p) ? FindIn(ViewOf(*p), button) : nullptr;
        }
    }
    return nullptr;
}

void UiDriver::Fail(const std::string& why) {
    // Reads the current step for the message, so it must be called while m_index still points at
    // that step. The index is printed from 1, as in the messages of Parse.
    m_failure = "step " + std::to_string(m_index + 1) + " " + m_steps[m_index].source + ": " + why;
}

// Called once per step, while m_stepFrame is still -1. It does the checks and one-off work; input
// that lasts over frames is injected by BeforeFrame. False means that Fail has been called.
bool UiDriver::StartStep(engine::SceneTree& tree, engine::RenderDevice* device) {
    Step& s = m_steps[m_index];
    switch (s.kind) {
        case Kind::Click: {
            engine::ui::Selectable* button = FindButton(tree, s.name);
            if (!button) {
                Fail("no visible, interactable button of that name");
                return false;
            }
            // The RectTransform is there for sure, because FindButton returns only buttons that
            // Inspect found visible, and that needs one.
            const engine::ScreenRect r =
                button->node()->GetBehaviour<engine::ui::RectTransform>()->ScreenBounds();
            // The centre of the button: x 100 with width 40 gives 120. It is fixed once, so press
            // and release land on the same point even if the button moves in between.
            m_tapAt = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            return true;
        }
        case Kind::Tap:
            m_tapAt = s.from;
            return true;
        case Kind::Screenshot: {
            if (!device) {
                Fail("this run draws no pixels");
                return false;
            }
            if (!device->ReadPixels().SavePng(s.name)) {
                Fail("cannot write the picture");
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}

void UiDriver::BeforeFrame(engine::SceneTree& tree, engine::RenderDevice* device, int frame) {
    m_frame = frame;
    // Goes through any number of steps that need no frame, and returns at the first one that does.
    // A screenshot followed by a click therefore saves the picture and presses the pointer in the
    // same call.
    while (m_index < m_steps.size() && m_failure.empty()) {
        Step& s = m_steps[m_index];
        if (m_stepFrame < 0) {
            if (!StartStep(tree, device)) {
                return;
            }
            m_stepFrame = 0;
        }
        // Steps that take no frame of their own.
        if (s.kind == Kind::Screenshot || (s.kind == Kind::Wait && s.frames == 0)) {
            ++m_index;
            m_stepFrame = -1;
            continue;
        }
        if (s.kind == Kind::Gems) {
            if (const auto& user = Data::User::userData.saveData) {
                // AddGem takes a difference, so the wanted balance is reached by adding what is
                // missing: from 30 to 100 adds 70, from 30 to 10 adds -20. With no save loaded the
                // step passes without effect.
                Controller::User::AddGem(s.frames - user->gem);
            }
            ++m_index;
            m_stepFrame = -1;
            continue;
        }
        if (s.kind == Kind::Key || s.kind == Kind::KeyDown || s.kind == Kind::KeyUp) {
            engine::Key key = engine::Key::Escape;
            engine::KeyFromName(s.name, key);
            // A held key goes down on its first frame only. Escape also sends the back key,
            // whether it comes from "key" or "keyDown". After "keyDown" the key stays down until a
            // later step releases it.
            if (m_stepFrame == 0 && s.kind != Kind::KeyUp) {
                engine::Input::InjectKeyDown(key);
                if (key == engine::Key::Escape) {
                    engine::Input::InjectBackKey();
                }
            }
            if (s.kind == Kind::KeyUp || (s.kind == Kind::Key && s.frames == 0)) {
                engine::Input::InjectKeyUp(key);
            }
            // "keyDown", "keyUp" and a press of 0 frames are complete here, so the next step
            // starts before the same frame.
            if (s.kind != Kind::Key || s.frames == 0) {
                ++m_index;
                m_stepFrame = -1;
                continue;
            }
            return;  // held; let go when the step ends
        }
        if (s.kind == Kind::Tap || s.kind == Kind::Click) {
            // Press on the first frame and release on the second, so the screen gets a whole frame
            // with the pointer down.
            if (m_stepFrame == 0) {
                engine::Input::InjectPointerDown(m_tapAt);
            } else {
                engine::Input::InjectPointerUp(m_tapAt);
            }
        } else if (s.kind == Kind::Drag) {
            if (m_stepFrame == 0) {
                engine::Input::InjectPointerDown(s.from);
            } else {
                // With 10 frames, step frame 0 presses at `from`, 1 to 10 move by a tenth of the
                // way each, and 11 releases at `to`. The pointer has thus reached `to` one frame
                // before it is let go.
                const float t =
                    std::min(1.0f, static_cast<float>(m_stepFrame) / static_cast<float>(s.frames));
                const Vector2 at = s.from + (s.to - s.from) * t;
                if (m_stepFrame > s.frames) {
                    engine::Input::InjectPointerUp(s.to);
                } else {
                    engine::Input::InjectPointerMove(at);
                }
            }
        }
        return;
    }
}

bool UiDriver::TargetReached(engine::SceneTree& tree, const std::string& name) const {
    // A name is tried as a round state first, then as a scene, and last as a popup. Only the state
    // in which the frame ended is compared, so one that came and went within the frame is not
    // noticed.
    if (const int state = StateFromName(name); state >= 0) {
        return static_cast<int>(Data::Ingame::m_state) == state;
    }
    if (engine::Registry::HasScene(name)) {
        const UIManager* ui = UIManager::Instance();
        // The scene must be active and its fade over, so that the next step does not act on a
        // screen still in transition.
        return tree.activeScene() == name && (!ui || ui->sceneFadeState() == FADE_STATE::NONE);
    }
    return IsPopupFullyOpen(name);
}

UiDriver::Status UiDriver::AfterFrame(engine::SceneTree& tree, int frame) {
    m_frame = frame;
    // Traced before the failure check, so the frame in which a step fails still gets its lines.
    TraceAfterFrame(tree, frame);
    if (!m_failure.empty()) {
        return Status::Failed;
    }
    if (m_index >= m_steps.size()) {
        return Status::Done;
    }
    Step& s = m_steps[m_index];
    if (m_stepFrame < 0) {
        return Status::Running;  // started next frame
    }
    // Counts the frame that has just run. "wait":3 therefore sees 1, 2 and 3 here and ends after
    // its third frame.
    ++m_stepFrame;
    bool finished = false;
    switch (s.kind) {
        case Kind::Wait:
            finished = m_stepFrame >= s.frames;
            break;
        case Kind::WaitFor:
            // The target is tested before the limit, so reaching it on the very last allowed frame
            // still counts. At least one frame runs before the first test.
            if (TargetReached(tree, s.name)) {
                finished = true;
            } else if (m_stepFrame >= s.frames) {
                Fail("not reached within " + std::to_string(s.frames) + " frames");
                return Status::Failed;
            }
            break;
        case Kind::Tap:
        case Kind::Click:
            finished = m_stepFrame >= 2;
            break;
        case Kind::Drag:
            // A drag takes its move frames plus one to press and one to release: 10 gives 12
            // frames, as the count must exceed 11.
            finished = m_stepFrame > s.frames + 1;
            break;
        case Kind::Key:
            finished = m_stepFrame >= s.frames;
            if (finished) {
                engine::Key key = engine::Key::Escape;
                engine::KeyFromName(s.name, key);
                engine::Input::InjectKeyUp(key);  // seen with the next frame's input
            }
            break;
        default:
            finished = true;
            break;
    }
    // Moving on resets m_stepFrame to -1, which makes the next BeforeFrame call StartStep for the
    // new step. After the last step the status is Done at once, without an extra frame.
    if (finished) {
        ++m_index;
        m_stepFrame = -1;
    }
    return m_index >= m_steps.size() ? Status::Done : Status::Running;
}

void UiDriver::TraceAfterFrame(engine::SceneTree& tree, int frame) {
    if (!m_trace) {
        m_pendingStates.clear();
        m_pendingGems.clear();
        return;
    }
    if (tree.activeScene() != m_shownScene) {
        m_shownScene = tree.activeScene();
        // Json is the ordered variant of the library type, so keys are printed in the order they
        // are assigned here and lines stay easy to compare.
        Json j;
        j["event"] = "scene";
        j["frame"] = frame;
        j["name"] = m_shownScene;
        m_out << j.dump() << '\n';
    }
    for (const StateChange& c : m_pendingStates) {
        Json j;
        j["event"] = "state";
        j["frame"] = frame;
        j["state"] = GameStateName(static_cast<GAME_STATE>(c.state));
        j["level"] = c.level;
        j["launch"] = Json::array({std::lround(c.launch.x), std::lround(c.launch.y)});
        // The end of an attempt carries its outcome, to set beside a replay's.
        if (c.state == static_cast<int>(GAME_STATE::CLEAR) || c.state == static_cast<int>(GAME_STATE::DIE)) {
            j["score"] = c.score;
            j["stars"] = c.state == static_cast<int>(GAME_STATE::CLEAR)
                             ? Controller::Ingame::GetStarCount(c.score)
                             : 0;
        }
        m_out << j.dump() << '\n';
    }
    m_pendingStates.clear();
    const engine::ui::Selectable* focused = engine::ui::FocusNavigator::Main().focused();
    // The pointer kept from the last frame is only compared, never followed, so it does no harm if
    // that element has been destroyed. Losing focus is traced too, with an empty name.
    if (focused != m_shownFocus) {
        m_shownFocus = focused;
        Json j;
        j["event"] = "focus";
        j["frame"] = frame;
        j["name"] = focused ? focused->node()->name() : "";
        m_out << j.dump() << '\n';
    }
    for (int gems : m_pendingGems) {
        Json j;
        j["event"] = "gems";
        j["frame"] = frame;
        j["gems"] = gems;
        m_out << j.dump() << '\n';
    }
    m_pendingGems.clear();
    if (m_ballChanged) {
        m_ballChanged = false;
        const SceneGame::Parts parts = SceneGame::Find(tree);
        // The sprite is read from the start marker after the frame, not in the event handler. An
        // empty string is written when the manager, the marker or its renderer is missing.
        const engine::Node* marker = parts.ballManager ? parts.ballManager->m_objStartBall : nullptr;
        const auto* sprite = marker ? marker->GetBehaviour<engine::SpriteRenderer>() : nullptr;
        Json j;
        j["event"] = "ball";
        j["frame"] = frame;
        j["sprite"] = sprite ? sprite->sprite : std::string();
        m_out << j.dump() << '\n';
    }
    if (m_backgroundChanged) {
        m_backgroundChanged = false;
        Json j;
        j["event"] = "background";
        j["frame"] = frame;
        j["selected"] = Data::User::userData.saveData ? Data::User::userData.saveData->selectBG : 0;
        m_out << j.dump() << '\n';
    }
    if (m_languageChanged) {
        m_languageChanged = false;
        for (const PopupBase* p : m_shownPopups) {
            if (p->node()->activeInHierarchy()) {
                TracePopup(*p, frame);
            }
        }
    }

    const UIManager* ui = UIManager::Instance();
    // Collects the active popups once. Comparing them with m_shownPopups first gives those that
    // closed and then those that opened, so when one popup replaces another the closing line comes
    // first.
    std::vector<const PopupBase*> open;
    if (ui) {
        for (const UIManager::PopupData& d : ui->openPopups()) {
            if (const PopupBase* p = d.popupBase.Get(); p && p->node()->activeInHierarchy()) {
                open.push_back(p);
            }
        }
    }
    for (auto it = m_shownPopups.begin(); it != m_shownPopups.end();) {
        if (std::find(open.begin(), open.end(), *it) == open.end()) {
            Json j;
            j["event"] = "popup";
            j["frame"] = frame;
            // The view may be gone with its scene: its name was recorded when it opened.
            j["name"] = m_shownNames[static_cast<std::size_t>(it - m_shownPopups.begin())];
            j["open"] = false;
            m_out << j.dump() << '\n';
            // m_shownNames runs parallel to m_shownPopups by index. The name has to go first,
            // because its index is worked out from `it`, which the erase on the other list
            // invalidates.
            m_shownNames.erase(m_shownNames.begin() + (it - m_shownPopups.begin()));
            it = m_shownPopups.erase(it);
        } else {
            ++it;
        }
    }
    for (const PopupBase* p : open) {
        // A popup still in its opening animation is left out and looked at again next frame, so
        // its buttons are traced at their final places. One that closes before that point leaves
        // no line at all.
        if (FullyOpen(*p) &&
            std::find(m_shownPopups.begin(), m_shownPopups.end(), p) == m_shownPopups.end()) {
            m_shownPopups.push_back(p);
            m_shownNames.push_back(PopupName(*p));
            TracePopup(*p, frame);
        }
    }
    // Flushed after each traced frame, so the lines are already out if the run ends abruptly.
    m_out.flush();
}

void UiDriver::TracePopup(const PopupBase& popup, int frame) {
    const Node* view = ViewOf(popup);
    Json j;
    j["event"] = "popup";
    j["frame"] = frame;
    j["name"] = PopupName(popup);
    j["open"] = true;
    Json buttons = Json::array();
    std::vector<engine::ui::Selectable*> found;
    view->GetBehavioursInChildren(found);
    std::vector<const Node*> buttonNodes;
    for (const engine::ui::Selectable* s : found) {
        const ButtonInfo info = Inspect(*s);
        if (!info.visible) {
            continue;
        }
        // Remembered so that the label loop below can leave out texts inside a listed button; that
        // button already carries its first label as "text".
        buttonNodes.push_back(s->node());
        Json b;
        b["name"] = s->node()->name();
        b["rect"] = Rect(info.rect);
        b["text"] = FirstText(s->node());
        b["interactable"] = info.interactable;
        buttons.push_back(std::move(b));
    }
    j["buttons"] = std::move(buttons);
    Json texts = Json::array();
    std::vector<engine::ui::Text*> labels;
    view->GetBehavioursInChildren(labels);
    for (const engine::ui::Text* t : labels) {
        if (t->text.empty() || t->color.a <= 0.01f) {
            continue;
        }
        const bool inButton = std::any_of(buttonNodes.begin(), buttonNodes.end(), [t](const Node* b) {
            return t->node() == b || t->node()->IsChildOf(b);
        });
        bool through = true;
        // A label outside the listed buttons must also be visible through its groups. Here
        // `through` is only needed for the call; whether the groups take input does not matter for
        // text.
        if (!inButton && GroupAlpha(t->node(), through) > 0.01f) {
            texts.push_back(t->text);
        }
    }
    j["texts"] = std::move(texts);
    m_out << j.dump() << '\n';
}

}  // namespace plinkora
