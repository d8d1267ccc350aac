/*
 * Holds the window, its render device and the open gamepads in one process-wide object, and turns
 * SDL's events into Input calls and into the platform's own events. Open sets up one of three
 * outputs (null device, offscreen device or real window) and Close takes it down again; Open also
 * starts with Close, so it can be called repeatedly. Attach hooks PumpEvents into the frame loop,
 * which drains SDL's queue each time the hook runs. UpdateScreen sets the pillarbox viewport and
 * the Screen values, and the pointer mapping subtracts that same viewport, so it has to run after
 * every change of output size.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/detail/SdlRuntime.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/detail/SdlRenderDevice.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

// A hidden page may never come back (tab closed, phone locked), and a hidden page gets no frames
// to read SDL's copy of the event in: hiding and unloading call in at once, as the last safe moment
// to save is on a phone. Plain listeners, since SDL holds the html5 API's one per event.
extern "C" EMSCRIPTEN_KEEPALIVE void plinkora_page_visibility(void* platform, int hidden) {
    // This is the `this` that Open gave to ListenToPageLifecycle, handed back untouched by the
    // script.
    auto* p = static_cast<engine::Platform*>(platform);
    if (hidden) {
        // Closing a page can bring both visibilitychange and pagehide, so handlers must cope with
        // this firing twice in a row.
        p->onWillEnterBackground.Fire();
    } else {
        // Coming back is reported the way a returning app is in PumpEvents; a focus event from SDL
        // may fire it again.
        p->onFocusGained.Fire();
    }
}

// clang-format off
EM_JS(void, ListenToPageLifecycle, (void* platform), {
    if (Module.plinkoraLifecycle) {
        // Open can run more than once, but the listeners are added once per page and keep the
        // pointer from the first call.
        return;
    }
    Module.plinkoraLifecycle = true;
    document.addEventListener("visibilitychange", function() {
        _plinkora_page_visibility(platform, document.hidden ? 1 : 0);
    });
    window.addEventListener("pagehide", function() { _plinkora_page_visibility(platform, 1); });
});
// clang-format on
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {
// Wider than this (width : height) and the game is pillarboxed: its layout is made for portrait.
constexpr float kMaxAspect = 9.0f / 16.0f;
constexpr float kDefaultRate = 19.5f / 9.0f;
constexpr int kDefaultOffscreenWidth = 540;

// False means the key has no use here and `out` was not written; callers pass an uninitialised
// Key, so they must test the result before reading it. It goes by keycode, so letters follow the
// user's keyboard layout, not the position of the key.
bool MapKey(SDL_Keycode sym, Key& out) {
    switch (sym) {
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_r:
            out = Key::R;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_u:
            out = Key::U;
            return true;
        case SDLK_1:
        case SDLK_KP_1:
            out = Key::Num1;
            return true;
        case SDLK_2:
        case SDLK_KP_2:
            out = Key::Num2;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_TAB:
            out = Key::Tab;
            return true;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            out = Key::Shift;
            return true;
        case SDLK_ESCAPE:
        // The system back button counts as Escape, so code that looks for Escape handles both.
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_F1:
            out = Key::F1;
            return true;
        // '?' is Shift+/ on most layouts; SDL reports the unshifted key.
        case SDLK_SLASH:
        case SDLK_QUESTION:
            out = Key::Question;
            return true;
        default:
            return false;
    }
}

// Same contract as MapKey: on false `out` is left unwritten. Sticks and triggers are axes in SDL
// and do not come through here.
bool MapButton(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            out = Key::PadA;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = Key::PadB;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = Key::PadX;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = Key::PadY;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = Key::PadLeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = Key::PadRightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = Key::PadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = Key::PadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = Key::PadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = Key::PadRight;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = Key::PadStart;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = Key::PadBack;
            return true;
        default:
            return false;
    }
}
}  // namespace

struct Platform::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<RenderDevice> device;
    // The same object as `device`, not owned, set only for a real window. Null therefore also
    // means that there is no viewport to set or subtract.
    detail::SdlRenderDevice* sdl = nullptr;
    // Flags of the SDL subsystems started here. Close hands them back, PumpEvents polls only if
    // the events flag is in it, and EnableGamepads uses it to see that it has already run.
    Uint32 subsystems = 0;
    bool offscreen = false;
    bool open = false;
    std::vector<SDL_GameController*> pads;

    void ClosePads() {
        for (SDL_GameController* pad : pads) {
            SDL_GameControllerClose(pad);
        }
        pads.clear();
        Input::SetGamepadConnected(false);
    }
    // Takes SDL's device index, which is a position in the current list of joysticks and shifts as
    // they come and go. The instance id read below stays with the pad while it is connected, so
    // that is what identifies it from then on.
    void AddPad(int deviceIndex) {
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warning(std::string("a gamepad could not be opened: ") + SDL_GetError());
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        for (SDL_GameController* p : pads) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
                // SDL returns the same handle for a pad that is already open and counts the
                // references, so this close drops only the extra one and the stored handle keeps
                // working.
                SDL_GameControllerClose(pad);  // already open (the added event repeats the initial scan)
                return;
            }
        }
        pads.push_back(pad);
        Input::SetGamepadConnected(true);
        Log::Info(std::string("gamepad connected: ") +
                  (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
    }
    // Takes the instance id, not the device index that AddPad takes. An id that is not in the list
    // removes nothing, and the connected state is still refreshed.
    void RemovePad(SDL_JoystickID id) {
        for (auto it = pads.begin(); it != pads.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
                SDL_GameControllerClose(*it);
                pads.erase(it);
                // The erase has invalidated the iterator, so the loop must end here.
                break;
            }
        }
        Input::SetGamepadConnected(!pads.empty());
        if (pads.empty()) {
            // A pad pulled out mid-tilt must not keep aiming.
            Input::InjectAxis(Axis::LeftX, 0.0f);
            Input::InjectAxis(Axis::LeftY, 0.0f);
        }
    }

    // Screen pixels of a window point, after the pillarbox offset.
    Vector2 MapWindowPoint(float x, float y) const {
        // SDL gives mouse positions in window units while the viewport is in pixels, so scaling
        // comes before the offset. With density 2 and a viewport starting at x = 550, a click at x
        // = 500 becomes 1000 - 550 = 450; one at x = 100 lies in the left bar and becomes -350.
        const float density = Screen::pixelDensity();
        Vector2 p{x * density, y * density};
        if (sdl) {
            p.x -= static_cast<float>(sdl->viewport().x);
            p.y -= static_cast<float>(sdl->viewport().y);
        }
        return p;
    }

    // Finger positions arrive as fractions of the window from 0 to 1, so they are scaled by the
    // full output size, bars included, and not by the density. Without a window renderer the size
    // stays 0 and the result is the origin.
    Vector2 MapTouch(float nx, float ny) const {
        int w = 0, h = 0;
        if (sdl) {
            SDL_GetRendererOutputSize(sdl->renderer(), &w, &h);
        }
        Vector2 p{nx * static_cast<float>(w), ny * static_cast<float>(h)};
        if (sdl) {
            p.x -= static_cast<float>(sdl->viewport().x);
            p.y -= static_cast<float>(sdl->viewport().y);
        }
        return p;
    }

    // Recomputes the drawable area; true when the game's screen size changed.
    bool UpdateScreen() {
        if (!device) {
            return false;
        }
        // Kept before Screen is overwritten, to tell at the end whether the size changed.
        const int oldW = Screen::width(), oldH = Screen::height();
        if (sdl && window) {
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(sdl->renderer(), &pw, &ph);
            // Stays all zero when no bars are needed, which leaves the pointer mapping with no
            // offset.
            SDL_Rect vp{0, 0, 0, 0};
            // The height test also keeps a zero-sized output from being divided by.
            if (ph > 0 && static_cast<float>(pw) / static_cast<float>(ph) > kMaxAspect) {
                // For an output of 1920 x 1080 the width is 1080 * 9 / 16 = 607.5, rounded to 608,
                // and the left bar is (1920 - 608) / 2 = 656 pixels.
                const int w = static_cast<int>(std::lround(ph * kMaxAspect));
                vp = {(pw - w) / 2, 0, w, ph};
            }
            sdl->SetViewport(vp);
        }
        // Asked for only after SetViewport, so that the device answers with the new viewport in
        // place.
        const Vector2 size = device->ScreenSize();
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        Screen::SetPixelDensity(device->PixelDensity());
        // A change of density alone is stored above but does not count as a resize.
        return oldW != Screen::width() || oldH != Screen::height();
    }
};

Platform& Platform::Instance() {
    // Built on the first call and destroyed at program exit, where the destructor calls Close.
    static Platform platform;
    return platform;
}

Platform::Platform() : m_impl(std::make_unique<Impl>()) {}

Platform::~Platform() {
    Close();
}

// Closes whatever was open first, gamepads included, so EnableGamepads has to be called again
// after each Open. On failure it returns false with isOpen() false and nothing left to undo.
bool Platform::Open(const WindowOptions& o) {
    detail::QuitSdlAtExit();
    Close();
    Impl& m = *m_impl;
    // Rearms RequestQuit, which fires once until this is cleared.
    m_quit = false;
    // No SDL subsystem is started on this path, so PumpEvents returns at once unless
    // EnableGamepads brings in the events.
    if (o.nullDevice) {
        const int w = o.width > 0 ? o.width : kDefaultOffscreenWidth;
        // Width and height fall back separately: a width of 720 with no height gives 720 * 19.5 /
        // 9 = 1560.
        const int h = o.height > 0 ? o.height : static_cast<int>(std::lround(w * kDefaultRate));
        m.device = CreateNullRenderDevice(w, h);
        m.offscreen = m.open = true;
        m.UpdateScreen();
        return true;
    }
    if (o.offscreen) {
        // Events only (Ctrl+C still ends a run); no video driver is touched.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
            // A failure is not fatal: the flag stays clear, and the run goes on without polling
            // events.
            m.subsystems |= SDL_INIT_EVENTS;
        }
        const int w = o.width > 0 ? o.width : kDefaultOffscreenWidth;
        const int h = o.height > 0 ? o.height : static_cast<int>(std::lround(w * kDefaultRate));
        m.device = CreateOffscreenRenderDevice(w, h);
        m.offscreen = m.open = true;
        m.UpdateScreen();
        return true;
    }

    const std::string title = o.title.empty() ? Application::Info().title : o.title;
    SDL_SetHint(SDL_HINT_APP_NAME, title.c_str());
    // On Android the back button then arrives as an SDLK_AC_BACK key press, which PumpEvents turns
    // into the back key, and does not leave the app by itself.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError() +
                   " (use --headless to run without a display)");
        return false;
    }
    m.subsystems |= SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    int w = o.width, h = o.height;
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (the window less the safe area); the window follows it.
    if (w <= 0 || h <= 0) {
        double cw = 0.0, ch = 0.0;
        emscripten_get_element_css_size("#canvas", &cw, &ch);
        // If either side was not given, both are taken from the canvas. The floors equal the
        // minimum window size set further down.
        w = std::max(180, static_cast<int>(cw));
        h = std::max(320, static_cast<int>(ch));
    }
    ListenToPageLifecycle(this);
#endif
    if (w <= 0 || h <= 0) {
        // These values stand in if the display's bounds cannot be read, as the result of the call
        // is not checked.
        SDL_Rect usable{0, 0, 1280, 800};
        SDL_GetDisplayUsableBounds(0, &usable);
        // The height comes first and the width follows from it, for a portrait window: 800 usable
        // gives 736 high and 736 * 9 / 19.5 = 340 wide.
        h = std::max(480, static_cast<int>(usable.h * 0.92f));
        w = static_cast<int>(std::lround(h / kDefaultRate));
    }
    // High DPI lets the renderer's output have more pixels than the window has units, which is why
    // MapWindowPoint multiplies by the density.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!m.window) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError() +
                   " (use --headless to run without a display)");
        // The subsystems are already running at this point, so the failure paths from here on go
        // through Close to hand them back.
        Close();
        return false;
    }
    SDL_SetWindowMinimumSize(m.window, 180, 320);
    SDL_Renderer* r = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        r = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("cannot draw in the window: ") + SDL_GetError());
        Close();
        return false;
    }
    auto device = std::make_unique<detail::SdlRenderDevice>(r, m.window, nullptr);
    // Taken before the move below empties the typed pointer.
    m.sdl = device.get();
    m.device = std::move(device);
    // Set only once everything has succeeded, so isOpen() cannot be true for a half-built window.
    m.open = true;
    m.UpdateScreen();
    return true;
}

// Can be called with or without a window, since it starts the events subsystem itself. A repeated
// call returns true without scanning again; pads plugged in later arrive through PumpEvents.
bool Platform::EnableGamepads() {
    Impl& m = *m_impl;
    if (m.subsystems & SDL_INIT_GAMECONTROLLER) {
        return true;
    }
    detail::QuitSdlAtExit();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
        return false;
    }
    m.subsystems |= SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
    // Pads present now also arrive as added events on the next pump; opening twice is guarded.
    for (int k = 0; k < SDL_NumJoysticks(); ++k) {
        // Joysticks for which SDL has no controller mapping are passed over.
        if (SDL_IsGameController(k)) {
            m.AddPad(k);
        }
    }
    return true;
}

// Runs even when nothing is open, so each step accepts empty state. The order matters: pads are
// closed while their subsystem may still be up, the device goes before the window it draws to, and
// the subsystems go last.
void Platform::Close() {
    Impl& m = *m_impl;
    m.ClosePads();
    m.sdl = nullptr;
    m.device.reset();
    if (m.window) {
        // Shutting down SDL's video destroys its windows, so if that has already happened the
        // pointer is stale and must only be dropped.
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            SDL_DestroyWindow(m.window);
        }
        m.window = nullptr;
    }
    if (m.subsystems && SDL_WasInit(m.subsystems)) {
        SDL_QuitSubSystem(m.subsystems);
    }
    m.subsystems = 0;
    m.open = m.offscreen = false;
}

bool Platform::isOpen() const {
    return m_impl->open;
}
bool Platform::isOffscreen() const {
    return m_impl->offscreen;
}
// Still owned by the platform: null while closed, and no longer valid after Close or another Open.
RenderDevice* Platform::device() const {
    return m_impl->device.get();
}

bool Platform::SetClipboardText(std::string_view text) {
    // SDL's clipboard belongs to the video driver, so runs without a window end here with false.
    // The copy into a string supplies the terminating zero that a string_view need not have.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_SetClipboardText(std::string(text).c_str()) != 0) {
        Log::Warning("clipboard not available");
        return false;
    }
    return true;
}

bool Platform::OpenUrl(std::string_view url) {
    if (SDL_OpenURL(std::string(url).c_str()) != 0) {
        Log::Warning(std::string("cannot open the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Platform::RequestQuit() {
    if (!m_quit) {
        // Set before firing, so a handler that calls RequestQuit again does not start a second
        // round.
        m_quit = true;
        onQuitRequested.Fire();
    }
}

void Platform::ToggleFullscreen() {
    Impl& m = *m_impl;
    if (!m.window) {
        return;
    }
    const bool full = isFullscreen();
    if (SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
    }
    // SDL may also queue a size event for this switch. Whichever comes first stores the new size
    // and fires; the other finds no difference and stays silent.
    if (m.UpdateScreen()) {
        onResized.Fire();
    }
}

bool Platform::isFullscreen() const {
    // The desktop flag includes SDL's plain full screen bit, so testing for nonzero accepts either
    // kind.
    return m_impl->window && (SDL_GetWindowFlags(m_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

double Platform::MonotonicSeconds() {
    using Clock = std::chrono::steady_clock;
    // Time counts from the first call, not from program start, so only differences between two
    // results mean anything. The steady clock does not jump when the system time is set.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Platform::Sleep(double seconds) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames; blocking its only thread would freeze the page.
    (void)seconds;
#else
    if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
#endif
}

void Platform::Attach(FrameLoop& loop) {
    // The hook keeps a bare pointer to this object, so the platform must outlive the loop's use of
    // it. It is registered ahead of Input's own attachment; keep that order.
    loop.AddInputHook([this] { PumpEvents(); });
    Input::Attach(loop);
}

// Empties the queue completely on each call. Events are handled in the order SDL delivers them,
// and the platform's handlers run right here, in the middle of the loop.
void Platform::PumpEvents() {
    Impl& m = *m_impl;
    if (!(m.subsystems & SDL_INIT_EVENTS)) {
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                onWillEnterBackground.Fire();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                onFocusGained.Fire();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        onFocusGained.Fire();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        onFocusLost.Fire();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        onMinimised.Fire();
                        break;
                    // SDL sends this for resizes by the user and by program calls alike, so it is
                    // the one size event needed.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (m.UpdateScreen()) {
                            onResized.Fire();
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYUP: {
                Key key;
                if (MapKey(e.key.keysym.sym, key)) {
                    // Releases are not filtered as presses are: after Alt+Return a release of
                    // Enter arrives here with no press before it.
                    Input::InjectKeyUp(key);
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // The same field holds a device index in this event and an instance id in the
                // removal below, matching what AddPad and RemovePad take.
                m.AddPad(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                m.RemovePad(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                Key key;
                if (!MapButton(e.cbutton.button, key)) {
                    break;
                }
                if (e.type == SDL_CONTROLLERBUTTONUP) {
                    Input::InjectKeyUp(key);
                    break;
                }
                Input::InjectKeyDown(key);
                // B backs out, Start pauses: both are the back key, as Escape is.
                if (key == Key::PadB || key == Key::PadStart) {
                    Input::InjectBackKey();
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                // Only the left stick is passed on, with no dead zone applied here. Raw values run
                // from -32768 to 32767, so full right is exactly 1 and full left falls just below
                // -1.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    Input::InjectAxis(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? Axis::LeftX : Axis::LeftY,
                                      static_cast<float>(e.caxis.value) / 32767.0f);
                }
                break;
            case SDL_KEYDOWN:
                // Dropping auto-repeat keeps a held F11 from flipping the mode over and over and a
                // held Escape from backing out several times.
                if (e.key.repeat) {
                    break;
                }
                // Alt with Enter is withheld from the game, since Alt+Return switches full screen
                // below.
                if (Key key;
                    MapKey(e.key.keysym.sym, key) && !(key == Key::Enter && (e.key.keysym.mod & KMOD_ALT))) {
                    Input::InjectKeyDown(key);
                }
                // The back key is sent in addition to the Key::Escape press injected above.
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    Input::InjectBackKey();
                } else if (e.key.keysym.sym == SDLK_F11 ||
                           (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    ToggleFullscreen();
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive as finger events; SDL's mouse copies of them would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    Input::InjectPointerDown(
                        m.MapWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                        Input::kMouse);
                } else {
                    Input::InjectPointerUp(
                        m.MapWindowPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                        Input::kMouse);
                }
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                    const float y = e.wheel.preciseY;
                    // A flipped direction means the system has reversed the sign; negating it
                    // gives the game the same sense under either scroll setting.
                    Input::InjectWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    Input::InjectPointerMove(
                        m.MapWindowPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                        Input::kMouse);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The reverse of the mouse check above: these fingers are made by SDL from the
                // mouse, which is already handled as a pointer.
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                    break;
                }
                // SDL's finger ids are 64 bits wide. Keeping the low 30 bits gives a non-negative
                // number that fits an int, so 0x40000005 becomes 5, and the same finger gets the
                // same id from down to up.
                const int id = static_cast<int>(e.tfinger.fingerId & 0x3FFFFFFF);
                const Vector2 p = m.MapTouch(e.tfinger.x, e.tfinger.y);
                if (e.type == SDL_FINGERDOWN) {
                    Input::InjectPointerDown(p, id);
                } else if (e.type == SDL_FINGERUP) {
                    Input::InjectPointerUp(p, id);
                } else {
                    Input::InjectPointerMove(p, id);
                }
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine
