#include "display/sdl_backend.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/clock.h"
#include "core/display_lost.h"
#include "display/sdl_present.h"
#include "display/sdl_wayland.h"
#include "display/sdl_window.h"
#include "display/sdl_x11.h"
#include "display/stop_signals.h"
#include "display/x11_errors.h"
#include "gdi/screen.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// Without a pipe for them, signals are looked for at least this often.
constexpr int kSignalLatencyMs = 100;

}  // namespace

SdlBackend::SdlBackend(SDL_Window* window, Place place, int scale, InputSink sink,
                       std::unique_ptr<Presenter> presenter)
    : window_(window),
      place_(place),
      scale_(scale),
      input_(std::move(sink), scale),
      presenter_(std::move(presenter)),
      onWayland_(isWayland()) {}

SdlBackend::~SdlBackend() {
    if (lost()) {
        // Nothing may be asked of a display that is gone.
        (void)presenter_.release();
        return;
    }
    presenter_.reset();  // before the window its requests name
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::remakeFrom(const SdlOptions& options, int width, int height) {
    options_ = options;
    screenWidth_ = width;
    screenHeight_ = height;
}

bool SdlBackend::lost() const {
    return lost_ || x11::connectionLost();
}

void SdlBackend::present(gdi::Screen& screen) {
    shown_ = &screen;
    if (lost()) return;
    screen.takeDirty(dirty_);
    if (!presenter_) return;
    const auto extent =
        wholeScreenPending_ ? Presenter::Extent::Everything : Presenter::Extent::Changes;
    wholeScreenPending_ = presenter_->present(screen, dirty_, extent) == Presenter::Outcome::NotYet;
}

void SdlBackend::noteWindowChange(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            wholeScreenPending_ = true;
            break;
        default:
            break;
    }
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
            InputEvent c;
            c.kind = Kind::SysCommand;
            c.command = SC_CLOSE;
            input_.deliver(c);
            return true;
        }
        case SDL_WINDOWEVENT:
            noteWindowChange(e.window);
            return input_.translate(e);
        case SDL_SYSWMEVENT: {
            const x11::Hold hold = place_ == Place::FullScreen ? x11::Hold::OnTopWithTheKeyboard
                                                               : x11::Hold::WatchOnly;
            if (x11::handleSystemEvent(window_, *e.syswm.msg, hold) == x11::WindowChange::Destroyed)
                windowDestroyed_ = true;
            return false;
        }
        default:
            return input_.translate(e);
    }
}

// In a daemon's window only the window's own changes matter; the daemon
// takes the input. SIGTERM, its way of ending a module, asks the program to
// quit, which it then does by its own way out; so does its taking the window
// away.
void SdlBackend::handleInHostWindow(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT) {
        noteWindowChange(e.window);
        input_.translate(e);
    }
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
            input_.deliver(Kind::Quit);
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
    input_.warpedTo(x, y);
    // The middle of the platform pixel, which maps back to it.
    SDL_WarpMouseInWindow(window_, x * scale_ + scale_ / 2, y * scale_ + scale_ / 2);
}

// The platform's input method switch. Switched off, the host's text input
// stops altogether, so no host input method composes or shows anything, and
// the keys type their own characters (see SdlInput); switched on, the host's
// text input, with its input method, comes back.
void SdlBackend::textInputChanged(bool enabled) {
    if (place_ == Place::HostWindow || lost()) return;
    input_.takeTextFromKeys(!enabled);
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
    if (presenter_) presenter_->windowShown();
    if (place_ != Place::FullScreen) return;
    SDL_RaiseWindow(window_);
    if (!x11::onX11(window_)) return;
    SDL_SetWindowInputFocus(window_);
    x11::checkKeyboardGrab(window_);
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
    presenter_.reset();  // before the window its requests name
    x11::unmappedForSdl(window_);
    SDL_DestroyWindow(window_);  // what it asks about the old window fails, unheard
    window_ = fresh;
    presenter_ = choosePresenter(window_, screenWidth_, screenHeight_, scale_, options_.display);
    wholeScreenPending_ = true;
    input_.forgetWarps();
    SDL_SetCursor(nullptr);  // the cursor as shown or hidden, on the new window too
    textInputChanged(!input_.textFromKeys());
    if (!mapped_) return;
    mapped_ = false;
    windowShown();
}

}  // namespace platform::display
