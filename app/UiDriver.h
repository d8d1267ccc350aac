#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Node;
class RenderDevice;
class SceneTree;
namespace ui {
class Selectable;
}
}  // namespace engine

class PopupBase;

namespace plinkora {

// Plays the real screens from a list of steps (taps, drags, button clicks by name, keys, waits,
// screenshots) in a headless run, and with `trace` prints the scenes, round states and popups as
// JSON lines. It only injects input between frames and reads the screen after them, so a run
// with the same steps and seed is the same run.
class UiDriver {
public:
    enum class Kind { Wait, WaitFor, Drag, Tap, Click, Key, KeyDown, KeyUp, Screenshot, Gems };
    struct Step {
        Kind kind = Kind::Wait;
        int frames = 0;    // wait, drag, key (held); waitFor: the most frames it may take; gems: the balance
        std::string name;  // waitFor target, click "Popup/button", key, screenshot file
        engine::Vector2 from;
        engine::Vector2 to;  // tap: `from` only
        std::string source;  // the step as written, for messages
    };
    enum class Status { Running, Done, Failed };

    // False, with one line in `error`, for a file that is not a list of known steps.
    static bool Parse(const std::string& text, std::vector<Step>& steps, std::string& error);

    UiDriver(std::vector<Step> steps, bool trace, std::ostream& out);
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // Whether a step reads pixels (the run then needs a device that keeps them).
    bool needsPixels() const;

    // Before frame `frame`: queues that frame's input. After it: traces what changed and moves the
    // steps on. Failed: a step could not run; `failure()` names it.
    void BeforeFrame(engine::SceneTree& tree, engine::RenderDevice* device, int frame);
    Status AfterFrame(engine::SceneTree& tree, int frame);
    const std::string& failure() const { return m_failure; }

    // A button by "Popup/button" name: visible and interactable, in the top-most open popup of
    // that node or class name, or in the HUD part of that name. Null when there is none.
    static engine::ui::Selectable* FindButton(engine::SceneTree& tree, const std::string& path);
    // Whether a popup of that node or class name is open with its opening finished.
    static bool IsPopupFullyOpen(const std::string& name);
    static std::string PopupName(const PopupBase& popup);

private:
    bool StartStep(engine::SceneTree& tree, engine::RenderDevice* device);
    bool TargetReached(engine::SceneTree& tree, const std::string& name) const;
    void TraceAfterFrame(engine::SceneTree& tree, int frame);
    void TracePopup(const PopupBase& popup, int frame);
    void Fail(const std::string& why);

    std::vector<Step> m_steps;
    bool m_trace = false;
    std::ostream& m_out;
    std::size_t m_index = 0;
    int m_stepFrame = -1;  // frames the current step has run; -1: not started
    engine::Vector2 m_tapAt;
    std::string m_failure;

    // Trace state.
    engine::Event::Token m_stateToken = 0;
    engine::Event::Token m_gemToken = 0;
    engine::Event::Token m_ballToken = 0;
    engine::Event::Token m_backgroundToken = 0;
    engine::Event::Token m_languageToken = 0;
    bool m_ballChanged = false;
    bool m_backgroundChanged = false;
    bool m_languageChanged = false;
    std::vector<int> m_pendingGems;
    struct StateChange {
        int state = 0;
        int level = 0;
        int score = 0;
        engine::Vector2 launch;
    };
    std::vector<StateChange> m_pendingStates;
    std::string m_shownScene;
    const engine::ui::Selectable* m_shownFocus = nullptr;
    std::vector<const PopupBase*> m_shownPopups;  // reported open, with their names
    std::vector<std::string> m_shownNames;
    int m_frame = 0;
};

}  // namespace plinkora
