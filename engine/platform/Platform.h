#pragma once

#include "engine/core/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FrameLoop;
class RenderDevice;

struct WindowOptions {
    int width = 0;  // window points; 0: fit the display at 19.5:9
    int height = 0;
    bool fullscreen = false;
    // No window: draw into memory (headless screenshots). Needs no display.
    bool offscreen = false;
    // No window and no pixels at all (headless runs that read nothing back).
    bool nullDevice = false;
    std::string title;  // empty: the application's title
};

// The window (or offscreen surface), SDL start-up and the event pump. Window events are exposed as
// change events so the game can save when the player leaves. There is one platform per process;
// its events exist before a window opens (tests fire them directly).
class Platform {
public:
    static Platform& Instance();

    // Opens the surface; false (with a log line) when no window can be made.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const;
    bool isOffscreen() const;
    RenderDevice* device() const;

    // Reads pending OS events: pointer and keys go to Input, window changes fire the events below.
    void PumpEvents();
    // Starts the game-controller layer: pads present and plugged in later are opened, their buttons
    // and left stick reach Input. A window opens it itself; headless runs call it when they want pads.
    bool EnableGamepads();
    // Adds PumpEvents and Input::BeginFrame as the loop's first input hooks.
    void Attach(FrameLoop& loop);

    bool quitRequested() const { return m_quit; }
    void RequestQuit();
    void ToggleFullscreen();
    bool isFullscreen() const;

    // The desktop's clipboard and browser; false (with a log line) when the video layer is not up
    // or refuses. The caller checks what it opens: this hands the text on as it is.
    bool SetClipboardText(std::string_view text);
    bool OpenUrl(std::string_view url);

    // Seconds from a monotonic clock, for pacing the app's loop only (game code reads Time).
    static double MonotonicSeconds();
    static void Sleep(double seconds);

    Event onQuitRequested;  // close button, Ctrl+C, the OS asking the app to end
    Event onFocusLost;
    Event onFocusGained;  // also when coming back to the foreground
    Event onMinimised;
    Event onWillEnterBackground;  // mobile: the last safe moment to save
    Event onResized;              // the drawable size changed (Screen already updated)

    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_quit = false;
};

}  // namespace engine
