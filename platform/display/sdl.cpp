// The sdl backend.
//
// The window surface is updated on the direct (unaccelerated) path: without
// a GPU the accelerated one costs tens of milliseconds an update, while the
// direct path copies a frame's dozen small rectangles in a fraction of one.
#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/display_lost.h"
#include "display/characters.h"
#include "display/doubled_copy.h"
#include "display/host_scale.h"
#include "display/sdl.h"
#include "display/sdl_keymap.h"
#include "display/sdl_keys.h"
#include "display/sdl_session_bus.h"
#include "display/sdl_wayland.h"
#include "display/sdl_x11.h"
#include "display/stop_signals.h"
#include "display/x11_errors.h"
#include "gdi/screen.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// Motion events that merely report where the program put the cursor.
constexpr size_t kMaxPendingWarps = 16;

// Without a pipe for them, signals are looked for at least this often.
constexpr int kSignalLatencyMs = 100;

bool isWayland();
SDL_Window* openWindow(const SdlOptions& options, int scale, int* width, int* height);

class SdlBackend : public Backend {
public:
    // Where the screen is shown: a normal window, the full screen, or (module
    // mode) a window of a screen-saver daemon's, which owns input and the
    // pointer; the program gets none of them there.
    enum class Place { Window, FullScreen, HostWindow };

    // Each platform pixel shows as `scale` x `scale` host pixels.
    SdlBackend(SDL_Window* window, Place place, int scale, InputSink sink)
        : window_(window), place_(place), scale_(scale), sink_(std::move(sink)) {}
    void presentThrough(std::unique_ptr<wayland::ShmPresenter> presenter) {
        shm_ = std::move(presenter);
    }
    void presentThrough(std::unique_ptr<x11::Presenter> presenter) { x11_ = std::move(presenter); }
    void readKeysWith(std::unique_ptr<KeymapSource> keymap) { keymap_ = std::move(keymap); }
    // What a new window, should another client destroy this one, is made
    // from: the options and the platform screen's size.
    void remakeFrom(const SdlOptions& options, int width, int height) {
        options_ = options;
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // Module mode: signals that end the run wake the wait through `fd`.
    void stopThrough(int fd) { stopSignals_ = fd; }
    ~SdlBackend() override {
        if (lost()) {
            // Nothing may be asked of a display that is gone.
            (void)x11_.release();
            (void)shm_.release();
            return;
        }
        x11_.reset();  // before the window its requests name
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override;
    void cursorMovedByProgram(int x, int y) override;
    void textInputChanged(bool enabled) override;
    void windowShown() override;

private:
    bool handle(const SDL_Event& e);  // true when it gave the program input
    bool handleWindowEvent(const SDL_WindowEvent& e);
    bool handleKey(const SDL_KeyboardEvent& e);
    bool handleText(const SDL_TextInputEvent& e);
    bool handleMotion(int x, int y);
    bool handleButton(const SDL_MouseButtonEvent& e);
    bool handleWheel(const SDL_MouseWheelEvent& e);
    void handleInHostWindow(const SDL_Event& e);
    WaitOutcome waitInHostWindow(std::optional<uint32_t> deadline);
    bool hostWindowGone();
    void sleepOnHostWindow(int timeout);
    bool lost() const { return lost_ || x11::connectionLost(); }
    void checkConnection();
    void remakeWindow();
    void presentOnX(gdi::Screen& screen);
    void copyToSurface(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area);
    void copyScaledToSurface(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area);
    bool canCopyDoubled(const gdi::Screen& screen, const SDL_Surface* surface) const;
    void deliver(const InputEvent& e) { sink_.deliver(e); }

    SDL_Window* window_;
    Place place_;
    int scale_;
    SdlOptions options_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool windowDestroyed_ = false;  // by another client: a new one is made
    bool hostWindowGone_ = false;   // module mode: the daemon took its window away
    bool lost_ = false;             // the display went away
    const bool onWayland_ = isWayland();
    int stopSignals_ = -1;
    std::unique_ptr<wayland::ShmPresenter> shm_;  // Wayland: the picture goes this way
    std::unique_ptr<x11::Presenter> x11_;         // X, where it can be had: this way
    bool mapped_ = false;  // the host window shows (from the platform's first window on)
    InputSink sink_;
    gdi::Screen* shown_ = nullptr;    // shown again when the host uncovers the window
    bool wholeScreenPending_ = true;  // the surface was (re)made: show everything
    // The input method is off (WINNLSEnableIME): the host composes nothing
    // and the characters come from the keys themselves.
    bool textFromKeys_ = false;
    std::unique_ptr<KeymapSource> keymap_;  // the user's keyboard layout, where it can be had
    std::deque<SDL_Point> pendingWarps_;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> widened_;  // one row of the screen, each pixel repeated scale_ times
    // Scale 2 on X through SDL's window surface: a frame writes only the
    // host pixels that change, and tells the X server only about those.
    DoubledCopy doubled_;
    std::vector<Rect> dirty_;  // reused every frame: presenting allocates nothing
    std::vector<SDL_Rect> updated_;
};

InputEvent event(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

void SdlBackend::copyToSurface(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area) {
    auto* row = static_cast<uint8_t*>(surface->pixels) + area.top * surface->pitch +
                area.left * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        screen.readRgbForHost(area, reinterpret_cast<uint32_t*>(row), surface->pitch / 4);
        return;
    }
    scratch_.resize(static_cast<size_t>(area.width()) * area.height());
    screen.readRgb(area, scratch_.data(), area.width());
    SDL_ConvertPixels(area.width(), area.height(), SDL_PIXELFORMAT_RGB888, scratch_.data(),
                      area.width() * 4, surface->format->format, row, surface->pitch);
}

// Each row of the area is read once, widened, and written scale_ times.
void SdlBackend::copyScaledToSurface(const gdi::Screen& screen, SDL_Surface* surface,
                                     const Rect& area) {
    const int width = area.width();
    const int n = scale_;
    scratch_.resize(static_cast<size_t>(width) * area.height());
    screen.readRgb(area, scratch_.data(), width);
    widened_.resize(static_cast<size_t>(width) * n);
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    for (int y = 0; y < area.height(); ++y) {
        const uint32_t* source = scratch_.data() + static_cast<size_t>(y) * width;
        uint32_t* out = widened_.data();
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < n; ++k) *out++ = source[x];
        auto* row = static_cast<uint8_t*>(surface->pixels) + (area.top + y) * n * surface->pitch +
                    area.left * n * surface->format->BytesPerPixel;
        for (int k = 0; k < n; ++k, row += surface->pitch) {
            if (direct)
                std::memcpy(row, widened_.data(), widened_.size() * 4);
            else
                SDL_ConvertPixels(width * n, 1, SDL_PIXELFORMAT_RGB888, widened_.data(),
                                  width * n * 4, surface->format->format, row, surface->pitch);
        }
    }
}

// Not on Wayland: there two buffers take turns, and each lacks what the
// other showed last.
bool SdlBackend::canCopyDoubled(const gdi::Screen& screen, const SDL_Surface* surface) const {
    return scale_ == 2 && !shm_ && screen.hasPalette() &&
           surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 8 == 0 &&
           reinterpret_cast<uintptr_t>(surface->pixels) % 8 == 0 &&
           surface->w >= 2 * screen.width() && surface->h >= 2 * screen.height();
}

// The X server is told of the changed areas at the screen's own size and
// enlarges them itself.
void SdlBackend::presentOnX(gdi::Screen& screen) {
    screen.takeDirty(dirty_);
    if (dirty_.empty() && !wholeScreenPending_) return;
    int width = 0;
    int height = 0;
    if (wholeScreenPending_) SDL_GetWindowSize(window_, &width, &height);
    x11_->present(screen, dirty_, wholeScreenPending_, width, height);
    wholeScreenPending_ = false;
}

void SdlBackend::present(gdi::Screen& screen) {
    shown_ = &screen;
    if (lost()) return;
    if (x11_) {
        presentOnX(screen);
        return;
    }
    std::vector<Rect>& dirty = dirty_;
    screen.takeDirty(dirty);
    SDL_Surface* surface = shm_ ? shm_->image() : SDL_GetWindowSurface(window_);
    if (!surface) return;
    if (shm_ && shm_->takeRemade()) wholeScreenPending_ = true;
    if (wholeScreenPending_) {
        // The window may be larger than the screen (full screen with --screen).
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        dirty.assign(1, screen.bounds());
    }
    if (dirty.empty()) return;
    const Rect limit =
        intersect(screen.bounds(), Rect{0, 0, surface->w / scale_, surface->h / scale_});
    std::vector<SDL_Rect>& updated = updated_;
    updated.clear();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const bool doubled = canCopyDoubled(screen, surface);
    if (doubled) {
        if (wholeScreenPending_) doubled_.forget();  // just cleared
        doubled_.copy(screen, surface->pixels, static_cast<size_t>(surface->pitch), dirty);
    }
    for (const Rect& r : dirty) {
        const Rect area = intersect(r, limit);
        if (area.empty()) continue;
        if (doubled) {
            // Copied above.
        } else if (scale_ == 1) {
            copyToSurface(screen, surface, area);
        } else {
            copyScaledToSurface(screen, surface, area);
        }
        updated.push_back(
            {area.left * scale_, area.top * scale_, area.width() * scale_, area.height() * scale_});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (shm_) {
        // A buffer given to a surface that is not shown yet breaks the
        // protocol; until then the picture is only kept.
        if (!mapped_) return;
        if (wholeScreenPending_) updated.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
        shm_->show(updated);
        wholeScreenPending_ = false;
        return;
    }
    if (wholeScreenPending_) {
        SDL_UpdateWindowSurface(window_);
        wholeScreenPending_ = false;
    } else if (!updated.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    }
}

bool SdlBackend::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            deliver(event(Kind::FocusLost));
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            deliver(event(Kind::FocusGained));
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            wholeScreenPending_ = true;
            return false;
        default:
            return false;
    }
}

// Every key makes a key message, so that every key press reaches the
// program (and closes the saver).
bool SdlBackend::handleKey(const SDL_KeyboardEvent& e) {
    const KeyboardLayout* layout = keymap_ ? keymap_->current() : nullptr;
    InputEvent k = event(e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
    k.vk = virtualKeyOf(e.keysym, layout);
    k.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    k.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    k.alt = (e.keysym.mod & KMOD_ALT) != 0;
    deliver(k);
    // The character follows its key, as the host's text would.
    const uint16_t typed =
        textFromKeys_ && e.type == SDL_KEYDOWN ? characterOfKey(e.keysym, layout) : uint16_t{0};
    if (typed) {
        InputEvent c = event(Kind::Char);
        c.ch = typed;
        c.fromKey = true;
        deliver(c);
    }
    return true;
}

bool SdlBackend::handleText(const SDL_TextInputEvent& e) {
    // Text still queued from before the input method went off.
    if (textFromKeys_) return false;
    // With the left Alt held the platform makes the system character from
    // the key itself; the host's text for it would come twice.
    const SDL_Keymod mod = SDL_GetModState();
    if ((mod & KMOD_LALT) && !(mod & (KMOD_RALT | KMOD_MODE))) return false;
    bool any = false;
    for (uint16_t ch : cp932Characters(utf8ToCp932Dropping(e.text))) {
        InputEvent c = event(Kind::Char);
        c.ch = ch;
        deliver(c);
        any = true;
    }
    return any;
}

bool SdlBackend::handleMotion(int x, int y) {
    for (auto it = pendingWarps_.begin(); it != pendingWarps_.end(); ++it)
        if (it->x == x && it->y == y) {
            pendingWarps_.erase(pendingWarps_.begin(), it + 1);
            return false;
        }
    const POINT at = sink_.cursor();
    if (at.x == x && at.y == y) return false;
    InputEvent m = event(Kind::MouseMove);
    m.x = x;
    m.y = y;
    deliver(m);
    return true;
}

bool SdlBackend::handleButton(const SDL_MouseButtonEvent& e) {
    MouseButton button;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            break;
        default:
            return false;
    }
    handleMotion(e.x / scale_, e.y / scale_);  // the press happens where the host cursor is
    InputEvent b = event(e.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp);
    b.button = button;
    const SDL_Keymod mod = SDL_GetModState();
    b.shift = (mod & KMOD_SHIFT) != 0;
    b.ctrl = (mod & KMOD_CTRL) != 0;
    deliver(b);
    return true;
}

// The platform knows no wheel. A turn of it is taken as a click of the
// middle button, so that it closes the saver as any button does.
bool SdlBackend::handleWheel(const SDL_MouseWheelEvent& e) {
    if (e.x == 0 && e.y == 0) return false;
    const SDL_Keymod mod = SDL_GetModState();
    for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp}) {
        InputEvent b = event(kind);
        b.button = MouseButton::Middle;
        b.shift = (mod & KMOD_SHIFT) != 0;
        b.ctrl = (mod & KMOD_CTRL) != 0;
        deliver(b);
    }
    return true;
}

bool SdlBackend::handle(const SDL_Event& e) {
    if (place_ == Place::HostWindow) {
        handleInHostWindow(e);
        return false;
    }
    switch (e.type) {
        case SDL_QUIT: {
            // SDL tells of a display gone the same way.
            checkConnection();
            // Closing the host window asks the program as the system's close
            // would; the saver refuses it, so it is no way around the saver.
            InputEvent c = event(Kind::SysCommand);
            c.command = SC_CLOSE;
            deliver(c);
            return true;
        }
        case SDL_WINDOWEVENT:
            return handleWindowEvent(e.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(e.key);
        case SDL_TEXTINPUT:
            return handleText(e.text);
        case SDL_MOUSEMOTION:
            return handleMotion(e.motion.x / scale_, e.motion.y / scale_);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return handleButton(e.button);
        case SDL_MOUSEWHEEL:
            return handleWheel(e.wheel);
        case SDL_SYSWMEVENT: {
            const x11::Hold hold = place_ == Place::FullScreen ? x11::Hold::OnTopWithTheKeyboard
                                                               : x11::Hold::WatchOnly;
            if (x11::handleSystemEvent(window_, *e.syswm.msg, hold) == x11::WindowChange::Destroyed)
                windowDestroyed_ = true;
            return false;
        }
        default:
            return false;
    }
}

// In a daemon's window only the window's own changes matter; the daemon
// takes the input. SIGTERM, its way of ending a module, asks the program to
// quit, which it then does by its own way out; so does its taking the window
// away.
void SdlBackend::handleInHostWindow(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) handleWindowEvent(e.window);
    if (e.type == SDL_SYSWMEVENT &&
        x11::handleSystemEvent(window_, *e.syswm.msg, x11::Hold::WatchOnly) ==
            x11::WindowChange::Destroyed)
        hostWindowGone_ = true;
}

// Destroyed, or an error about it (which comes from the presenter's puts).
bool SdlBackend::hostWindowGone() {
    if (x11::takeErrorOn(x11::windowOf(window_))) hostWindowGone_ = true;
    return hostWindowGone_;
}

// Wakes on SDL's connection or a signal, whichever comes first. SDL's own
// wait would sleep through a signal.
void SdlBackend::sleepOnHostWindow(int timeout) {
    if (stopSignals_ < 0 && (timeout < 0 || timeout > kSignalLatencyMs)) timeout = kSignalLatencyMs;
    pollfd watched[] = {{x11::connectionOf(window_), POLLIN, 0}, {stopSignals_, POLLIN, 0}};
    poll(watched, 2, timeout);  // a descriptor of -1 is passed over
}

WaitOutcome SdlBackend::waitInHostWindow(std::optional<uint32_t> deadline) {
    for (;;) {
        if (lost()) throw DisplayLost{"lost the X display"};
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleInHostWindow(e);
        const bool gone = hostWindowGone();
        if (takeStop() || gone) {
            hostWindowGone_ = false;  // one quit for it
            deliver(event(Kind::Quit));
            return WaitOutcome::Ready;
        }
        if (wholeScreenPending_ && shown_) present(*shown_);
        int timeout = -1;
        if (deadline) {
            timeout = static_cast<int32_t>(*deadline - clock().now());
            if (timeout <= 0) return WaitOutcome::Ready;
        }
        // Nothing may wait unread in SDL or Xlib while the wait sleeps.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) continue;
        sleepOnHostWindow(timeout);
    }
}

// A display gone shows on Wayland as the connection's error, on X in the
// handler x11_errors installs, which unwinds the run itself.
void SdlBackend::checkConnection() {
    if (lost_ || !onWayland_ || !wayland::connectionLost(window_)) return;
    lost_ = true;
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    throw DisplayLost{std::string("lost the Wayland display \"") +
                      (socket && *socket ? socket : "wayland-0") + "\": its compositor ended"};
}

WaitOutcome SdlBackend::wait(std::optional<uint32_t> deadline) {
    if (place_ == Place::HostWindow) return waitInHostWindow(deadline);
    for (;;) {
        int timeout = -1;  // no timer: sleep until the host has something
        if (deadline) timeout = std::max(static_cast<int32_t>(*deadline - clock().now()), 0);
        SDL_Event e;
        const int got = timeout < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeout);
        checkConnection();
        bool delivered = false;
        if (got) {
            delivered = handle(e);
            while (SDL_PollEvent(&e)) delivered = handle(e) || delivered;
        } else if (timeout < 0) {
            SDL_Delay(10);  // the event queue failed; do not spin on it
        }
        if (windowDestroyed_) remakeWindow();
        if (wholeScreenPending_ && shown_) present(*shown_);
        if (delivered) return WaitOutcome::Ready;
        if (deadline && static_cast<int32_t>(*deadline - clock().now()) <= 0)
            return WaitOutcome::Ready;
    }
}

void SdlBackend::cursorVisibilityChanged(bool visible) {
    if (place_ == Place::HostWindow || lost()) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::cursorMovedByProgram(int x, int y) {
    if (place_ == Place::HostWindow || lost()) return;
    if (pendingWarps_.size() == kMaxPendingWarps) pendingWarps_.pop_front();
    pendingWarps_.push_back({x, y});
    // The middle of the platform pixel, which maps back to it.
    SDL_WarpMouseInWindow(window_, x * scale_ + scale_ / 2, y * scale_ + scale_ / 2);
}

// The platform's input method switch. Switched off, the host's text input
// stops altogether, so no host input method composes or shows anything, and
// the keys type their own characters (see handleKey); switched on, the host's
// text input, with its input method, comes back.
void SdlBackend::textInputChanged(bool enabled) {
    if (place_ == Place::HostWindow || lost()) return;
    textFromKeys_ = !enabled;
    if (enabled) {
        SDL_StartTextInput();
    } else {
        SDL_ClearComposition();
        SDL_StopTextInput();
    }
}

// The first window of the platform is being shown: so is the host's, which
// until now existed unmapped, so that a run that shows nothing (a second
// instance, a refused start) shows nothing on the host either.
void SdlBackend::windowShown() {
    if (mapped_ || place_ == Place::HostWindow || lost()) return;
    mapped_ = true;
    SDL_ShowWindow(window_);
    if (place_ != Place::FullScreen) return;
    SDL_RaiseWindow(window_);
    if (!x11::onX11(window_)) return;
    SDL_SetWindowInputFocus(window_);
    x11::checkKeyboardGrab(window_);
}

bool isWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "wayland";
}

// The display session the saver shows on, one for each X display (whatever
// its screen) or Wayland socket.
std::string displaySession() {
    if (isWayland()) {
        const char* socket = std::getenv("WAYLAND_DISPLAY");
        return std::string("wayland-") + (socket && *socket ? socket : "wayland-0");
    }
    const char* variable = std::getenv("DISPLAY");
    std::string name = variable ? variable : "";
    const size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        const size_t dot = name.find('.', colon);
        if (dot != std::string::npos) name.erase(dot);
    }
    return "x11-" + name;
}

// Unless told otherwise, each platform pixel takes the host pixels the
// desktop's own scale says, so that the logo and the texts keep their size.
int chooseScale(std::optional<int> given, int hostRows) {
    if (given) return *given;
    const std::string resources = x11::resourceDatabase();
    return defaultHostScale({std::getenv("GDK_SCALE"), resources}, hostRows);
}

int desktopRows() {
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

// The area the full-screen window covers: every monitor, on X. A Wayland
// compositor places a full-screen window on one output itself.
SDL_Rect coveredArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (isWayland()) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) area = {0, 0, mode.w, mode.h};
        return area;
    }
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (area.w == 0)
            area = bounds;
        else
            SDL_UnionRect(&area, &bounds, &area);
    }
    return area;
}

// The saver's window covers the screen at once: on X it is a borderless
// window at the monitors' size that no window manager handles, so none is
// waited for; on Wayland the compositor makes it full screen. Made hidden,
// shown with the platform's first window.
SDL_Window* openWindow(const SdlOptions& options, int scale, int* width, int* height) {
    if (options.windowed) {
        *width = options.width.value_or(640);
        *height = options.height.value_or(480);
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, *width * scale, *height * scale,
                                SDL_WINDOW_HIDDEN);
    }
    const SDL_Rect area = coveredArea();
    if (area.w < scale || area.h < scale) return nullptr;
    *width = options.width.value_or(area.w / scale);
    *height = options.height.value_or(area.h / scale);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (isWayland())
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), area.x, area.y, area.w, area.h, flags);
    if (!window) return nullptr;
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    x11::prepareSaverWindow(window);
    return window;
}

// Another client destroyed the window. Ending the process would close the
// saver without its password: a new window takes the old one's place, shown
// as it was, and everything is drawn again.
void SdlBackend::remakeWindow() {
    windowDestroyed_ = false;
    int width = 0;
    int height = 0;
    SDL_Window* fresh = openWindow(options_, scale_, &width, &height);
    if (!fresh)
        throw DisplayLost{std::string("the window was destroyed and no new one can be made: ") +
                          SDL_GetError()};
    x11::setWindowName(fresh, options_.title);
    const bool ownWay = x11_ != nullptr;
    x11_.reset();
    x11::unmappedForSdl(window_);
    SDL_DestroyWindow(window_);  // what it asks about the old window fails, unheard
    window_ = fresh;
    if (ownWay) x11_ = x11::makePresenter(window_, screenWidth_, screenHeight_, scale_);
    wholeScreenPending_ = true;
    pendingWarps_.clear();
    SDL_SetCursor(nullptr);  // the cursor as shown or hidden, on the new window too
    textInputChanged(!textFromKeys_);
    if (!mapped_) return;
    mapped_ = false;
    windowShown();
}

// The host's display servers that the environment names. SDL would
// otherwise fall back to a display of its own that nobody can see.
std::string displayDrivers() {
    std::string drivers;
    for (const auto& [variable, driver] :
         {std::pair{"WAYLAND_DISPLAY", "wayland"}, std::pair{"DISPLAY", "x11"}}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    return drivers;
}

}  // namespace

// Module mode: the daemon's window, at its size, on the X display alone.
SdlStart startInHostWindow(const SdlOptions& options) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "talmir: --window-id and --root need an X display: DISPLAY is not set\n");
        return {};
    }
    std::string why;
    const std::optional<unsigned long> host = x11::findHostWindow(*options.hostWindow, why);
    if (!host) {
        std::fprintf(stderr, "talmir: %s\n", why.c_str());
        return {};
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "talmir: no display can be opened: %s\n", SDL_GetError());
        return {};
    }
    x11::trapErrors();
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(*host));
    int width = 0;
    int height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
    std::unique_ptr<x11::Presenter> presenter;
    int scale = 1;
    if (width > 0 && height > 0) {
        scale = std::min({chooseScale(options.scale, height), width, height});
        presenter = x11::makePresenter(window, width / scale, height / scale, scale);
    }
    if (!presenter) {
        // SDL's own window surface, which tells the window's size as it is now.
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (!surface) {
            std::fprintf(stderr, "talmir: cannot draw into the window 0x%lx: %s\n", *host,
                         SDL_GetError());
            if (window) SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return {};
        }
        width = surface->w;
        height = surface->h;
        scale = std::min({chooseScale(options.scale, height), width, height});
    }
    x11::watchHostWindow(window);
    auto backend =
        std::make_unique<SdlBackend>(window, SdlBackend::Place::HostWindow, scale, options.sink);
    backend->stopThrough(watchStopSignals());
    if (presenter) backend->presentThrough(std::move(presenter));
    return {std::move(backend), width / scale, height / scale, ""};
}

SdlStart startSdlBackend(const SdlOptions& options) {
    // A screen saver never holds the screen saver off, in any mode: by
    // default SDL would tell the desktop over D-Bus to inhibit it, fake user
    // activity every 30 s and suspend the X server's own screen-saver timer.
    // Above the environment, which could ask for that default back.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
    startNoSessionBus();
    // Ending the process by a signal must stay possible: SDL would turn
    // SIGINT and SIGTERM into a quit request, which the saver refuses.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A full-screen window has no frame to draw; the library for frames on
    // Wayland would only add its own complaints to standard error.
    if (!options.windowed) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    if (options.hostWindow) return startInHostWindow(options);
    if (!options.windowed) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    const std::string drivers = displayDrivers();
    if (drivers.empty()) {
        std::fprintf(stderr,
                     "talmir: no display can be opened: neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set\n");
        return {};
    }
    // An explicit SDL_VIDEODRIVER in the environment still has the last word.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "talmir: no display can be opened: %s\n", SDL_GetError());
        return {};
    }
    x11::trapErrors();
    int width = 0;
    int height = 0;
    const int scale =
        chooseScale(options.scale, options.windowed ? desktopRows() : std::max(coveredArea().h, 0));
    SDL_Window* window = openWindow(options, scale, &width, &height);
    if (window) x11::setWindowName(window, options.title);
    if (!window) {
        std::fprintf(stderr, "talmir: no window can be opened: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {};
    }
    // Wayland offers no direct path to a window's pixels: the picture goes
    // through shared memory of our own there, else through SDL's renderer.
    std::unique_ptr<wayland::ShmPresenter> shm =
        isWayland() ? wayland::ShmPresenter::create(window) : nullptr;
    if (isWayland() && !shm) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    // On X our own way, where the server offers it, spares SDL's window
    // surface (the window's size in pixels) and its wait for the server
    // after every update.
    std::unique_ptr<x11::Presenter> onX =
        isWayland() ? nullptr : x11::makePresenter(window, width, height, scale);
    // A window whose pixels cannot be had would leave the saver running
    // unseen and beyond closing.
    if (!shm && !onX && !SDL_GetWindowSurface(window)) {
        std::fprintf(stderr, "talmir: the screen cannot be shown on this display: %s\n",
                     SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {};
    }
    SDL_StartTextInput();
    const auto place = options.windowed ? SdlBackend::Place::Window : SdlBackend::Place::FullScreen;
    auto backend = std::make_unique<SdlBackend>(window, place, scale, options.sink);
    backend->remakeFrom(options, width, height);
    if (!isWayland()) x11::watchSystemEvents();  // a window destroyed under the program
    if (shm) backend->presentThrough(std::move(shm));
    if (onX) backend->presentThrough(std::move(onX));
    backend->readKeysWith(KeymapSource::create(window));
    return {std::move(backend), width, height, displaySession()};
}

}  // namespace platform::display
