#include "display/x11_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/display_lost.h"
#include "display/display_server.h"
#include "display/host_scale.h"
#include "display/stop_signals.h"
#include "display/x11_errors.h"
#include "display/x11_input.h"
#include "display/x11_present.h"
#include "display/x11_window.h"
#include "gdi/screen.h"
// After the platform's headers, whose names Xlib's macros (None) would take.
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
// clang-format on

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// Without a pipe for them, signals are looked for at least this often.
constexpr int kSignalLatencyMs = 100;

// What the saver's window asks of a window manager and tells the others.
enum AtomIndex {
    kNetWmName,
    kUtf8String,
    kNetWmState,
    kStateAbove,
    kStateFullscreen,
    kStateSkipTaskbar,
    kStateSkipPager,
    kNetWmWindowType,
    kTypeNormal,
    kNetWmPid,
    kBypassCompositor,
    kWmProtocols,
    kWmDeleteWindow,
    kCompoundText,  // for the name, which Xlib would ask for on its own
    kAtomCount
};

const char* const kAtomNames[kAtomCount] = {
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_PID",
    "_NET_WM_BYPASS_COMPOSITOR",
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "COMPOUND_TEXT",
};

struct Atoms {
    Atom of[kAtomCount] = {};
};

// What a request to close the window is (a WM_PROTOCOLS message) and names.
Atom protocolsAtom = 0;
Atom deleteWindowAtom = 0;

// All of them in one round trip.
Atoms internAtoms(Display* display) {
    Atoms atoms;
    XInternAtoms(display, const_cast<char**>(kAtomNames), kAtomCount, False, atoms.of);
    return atoms;
}

void setAtoms(Display* display, Window window, Atom property, const std::vector<Atom>& values) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()),
                    static_cast<int>(values.size()));
}

void setCardinal(Display* display, Window window, Atom property, long value) {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

// The program's name, as the window's class and instance.
void setClass(Display* display, Window window) {
    std::string name = program_invocation_short_name;
    if (name.empty()) name = "talmir";
    XClassHint hint;
    hint.res_name = name.data();
    hint.res_class = name.data();
    XSetClassHint(display, window, &hint);
}

void setClientMachine(Display* display, Window window) {
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0 || !*host) return;
    char* list[] = {host};
    XTextProperty machine;
    if (!XStringListToTextProperty(list, 1, &machine)) return;
    XSetWMClientMachine(display, window, &machine);
    XFree(machine.value);
}

// Where the window is and that it is to be taken as it is; input, and
// shown normally.
void setHints(Display* display, Window window, const x11::Area& area) {
    XSizeHints size{};
    size.flags = USPosition | PMinSize | PMaxSize;
    size.x = area.x;
    size.y = area.y;
    size.min_width = size.max_width = area.width;
    size.min_height = size.max_height = area.height;
    XSetWMNormalHints(display, window, &size);
    XWMHints wm{};
    wm.flags = InputHint | StateHint;
    wm.input = True;
    wm.initial_state = NormalState;
    XSetWMHints(display, window, &wm);
}

void describe(Display* display, Window window, const x11::Area& area, const std::string& title) {
    const Atoms a = internAtoms(display);
    x11::setWindowName(display, window, title);
    XChangeProperty(display, window, a.of[kNetWmName], a.of[kUtf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
    setClass(display, window);
    setClientMachine(display, window);
    setHints(display, window, area);
    setAtoms(display, window, a.of[kNetWmState],
             {a.of[kStateAbove], a.of[kStateFullscreen], a.of[kStateSkipTaskbar],
              a.of[kStateSkipPager]});
    setAtoms(display, window, a.of[kNetWmWindowType], {a.of[kTypeNormal]});
    setCardinal(display, window, a.of[kNetWmPid], static_cast<long>(getpid()));
    setCardinal(display, window, a.of[kBypassCompositor], 1);
    protocolsAtom = a.of[kWmProtocols];
    deleteWindowAtom = a.of[kWmDeleteWindow];
    Atom protocols[] = {deleteWindowAtom};
    XSetWMProtocols(display, window, protocols, 1);
}

constexpr long kSaverEvents = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                              PointerMotionMask | ExposureMask | StructureNotifyMask |
                              FocusChangeMask | VisibilityChangeMask;

// The saver's window: over every monitor, black where nothing is drawn yet
// (so that the screen is covered from the moment it maps), handled by no
// window manager (so nothing waits for one, and nothing is stacked above it
// for long), unmapped until the platform shows its first window.
Window makeSaverWindow(Display* display, const x11::Area& area, const std::string& title) {
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    attributes.event_mask = kSaverEvents;
    const Window window = XCreateWindow(
        display, RootWindow(display, screen), area.x, area.y, static_cast<unsigned>(area.width),
        static_cast<unsigned>(area.height), 0, CopyFromParent, InputOutput, CopyFromParent,
        CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &attributes);
    if (window) describe(display, window, area, title);
    return window;
}

// A cursor with no visible pixel.
Cursor makeBlankCursor(Display* display, Window window) {
    char bits[1] = {0};
    const Pixmap empty = XCreateBitmapFromData(display, window, bits, 1, 1);
    XColor black{};
    const Cursor cursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
    XFreePixmap(display, empty);
    return cursor;
}

// The host pixels a platform pixel takes (hostScale), the desktop's own
// scale read from `display` itself.
int chooseScale(Display* display, std::optional<int> given, int rows) {
    return hostScale(given, rows, [display] { return x11::resourceDatabase(display); });
}

class X11Backend final : public Backend {
public:
    // Where the screen is shown: the saver's own full-screen window, or
    // (module mode) a window of a screen-saver daemon's, which owns input
    // and the pointer; the program gets none of them there.
    enum class Place { FullScreen, HostWindow };

    // The window and its size in host pixels; where the saver's own one
    // stands, for a new one in its place.
    struct Placed {
        Window id = 0;
        int width = 0;
        int height = 0;
        x11::Area area{};
    };

    X11Backend(Display* display, Place place, Placed window, int scale, const SdlOptions& options,
               std::unique_ptr<x11::Presenter> presenter, int screenWidth, int screenHeight)
        : display_(display),
          place_(place),
          window_(window),
          scale_(scale),
          input_(options.sink, scale, DisplayString(display)),
          presenter_(std::move(presenter)),
          title_(options.title),
          kind_(options.display),
          screenWidth_(screenWidth),
          screenHeight_(screenHeight) {}
    ~X11Backend() override;
    X11Backend(const X11Backend&) = delete;
    X11Backend& operator=(const X11Backend&) = delete;

    // Module mode: signals that end the run wake the wait through `fd`.
    void stopThrough(int fd) { stopSignals_ = fd; }

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override;
    void cursorMovedByProgram(int x, int y) override;
    // No host input method is engaged: the keys always type their own
    // characters, whatever the program asks.
    void textInputChanged(bool) override {}
    void windowShown() override;

private:
    bool lost() const { return x11::connectionLost(); }
    bool handle(XEvent& e);  // true when it gave the program input
    void handleInHostWindow(const XEvent& e);
    bool noteSize(const XEvent& e);
    bool hostWindowGone();
    bool sleep(int timeout);  // true when it woke before the timeout
    void applyCursor();
    void remakeWindow();

    Display* display_;
    Place place_;
    Placed window_;
    int scale_;
    X11Input input_;
    std::unique_ptr<x11::Presenter> presenter_;
    std::string title_;
    DisplayKind kind_;  // the screen's, which a new window's presenter is made for
    int screenWidth_;
    int screenHeight_;
    // The cursors, each made when first shown, after the window's first
    // picture: making one loads the X library's cursor themes.
    Cursor blank_ = 0;
    Cursor arrow_ = 0;
    bool cursorVisible_ = true;
    bool cursorPending_ = false;  // the window is yet to show the cursor as it is
    int stopSignals_ = -1;
    bool mapped_ = false;           // the window shows (from the platform's first window on)
    bool windowDestroyed_ = false;  // by another client: a new one is made
    bool hostWindowGone_ = false;   // module mode: the daemon took its window away
    // Exposures the server made up to this request are painted by the
    // whole picture that follows the map.
    unsigned long paintedUpTo_ = 0;
    gdi::Screen* shown_ = nullptr;    // shown again when the host uncovers the window
    bool wholeScreenPending_ = true;  // the window was (re)made or uncovered: show everything
    std::vector<Rect> dirty_;         // reused every frame: presenting allocates nothing
};

X11Backend::~X11Backend() {
    if (lost()) {
        // Nothing may be asked of a display that is gone.
        (void)presenter_.release();
        return;
    }
    presenter_.reset();  // before the window its requests name
    if (place_ == Place::FullScreen) XDestroyWindow(display_, window_.id);
    XCloseDisplay(display_);
}

void X11Backend::present(gdi::Screen& screen) {
    shown_ = &screen;
    if (lost()) return;
    screen.takeDirty(dirty_);
    // An unmapped window keeps nothing drawn into it.
    if (!presenter_ || (place_ == Place::FullScreen && !mapped_)) return;
    if (dirty_.empty() && !wholeScreenPending_) return;
    presenter_->present(screen, dirty_, wholeScreenPending_, window_.width, window_.height);
    wholeScreenPending_ = false;
}

// True when the window's size changed.
bool X11Backend::noteSize(const XEvent& e) {
    if (e.type != ConfigureNotify || e.xconfigure.window != window_.id) return false;
    if (e.xconfigure.width == window_.width && e.xconfigure.height == window_.height) return false;
    window_.width = e.xconfigure.width;
    window_.height = e.xconfigure.height;
    return true;
}

bool X11Backend::handle(XEvent& e) {
    if (place_ == Place::HostWindow) {
        handleInHostWindow(e);
        return false;
    }
    if (x11::handleWindowEvent(display_, window_.id, e, x11::Hold::OnTopWithTheKeyboard) ==
        x11::WindowChange::Destroyed)
        windowDestroyed_ = true;
    switch (e.type) {
        case Expose:
            if (e.xexpose.window == window_.id && e.xexpose.serial > paintedUpTo_)
                wholeScreenPending_ = true;
            return false;
        case ConfigureNotify:
            if (noteSize(e)) wholeScreenPending_ = true;
            return false;
        case ClientMessage: {
            // Closing the window asks the program as the system's close
            // would; the saver refuses it, so it is no way around the saver.
            if (e.xclient.message_type != protocolsAtom || e.xclient.format != 32 ||
                static_cast<Atom>(e.xclient.data.l[0]) != deleteWindowAtom)
                return false;
            InputEvent c;
            c.kind = Kind::SysCommand;
            c.command = SC_CLOSE;
            input_.deliver(c);
            return true;
        }
        default:
            return input_.translate(e);
    }
}

// In a daemon's window only the window's own changes matter; the daemon
// takes the input.
void X11Backend::handleInHostWindow(const XEvent& e) {
    if (e.xany.window != window_.id) return;
    if (e.type == Expose || noteSize(e)) wholeScreenPending_ = true;
    if (e.type == DestroyNotify) hostWindowGone_ = true;
}

// Destroyed, or an error about it (which comes from the presenter's puts).
bool X11Backend::hostWindowGone() {
    if (x11::takeErrorOn(window_.id)) hostWindowGone_ = true;
    return hostWindowGone_;
}

// One wake-up: the connection or a signal, whichever comes first.
bool X11Backend::sleep(int timeout) {
    if (place_ == Place::HostWindow && stopSignals_ < 0 &&
        (timeout < 0 || timeout > kSignalLatencyMs))
        timeout = kSignalLatencyMs;
    pollfd watched[] = {{ConnectionNumber(display_), POLLIN, 0}, {stopSignals_, POLLIN, 0}};
    return poll(watched, 2, timeout) != 0;  // a descriptor of -1 is passed over
}

// SIGTERM, a daemon's way of ending a module, asks the program to quit,
// which it then does by its own way out; so does the daemon's taking its
// window away.
WaitOutcome X11Backend::wait(std::optional<uint32_t> deadline) {
    for (;;) {
        if (lost()) throw DisplayLost{"lost the X display"};
        bool delivered = false;
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            delivered = handle(e) || delivered;
        }
        if (place_ == Place::HostWindow) {
            const bool gone = hostWindowGone();
            if (takeStop() || gone) {
                hostWindowGone_ = false;  // one quit for it
                input_.deliver(InputEvent{Kind::Quit});
                return WaitOutcome::Ready;
            }
        }
        if (windowDestroyed_) remakeWindow();
        if (wholeScreenPending_ && shown_) present(*shown_);
        if (cursorPending_ && mapped_) applyCursor();
        if (delivered) return WaitOutcome::Ready;
        int timeout = -1;  // no timer: sleep until the host has something
        if (deadline) {
            timeout = static_cast<int32_t>(*deadline - clock().now());
            if (timeout <= 0) return WaitOutcome::Ready;
        }
        // Nothing may wait unsent, or read and unhandled, while the wait sleeps.
        XFlush(display_);
        if (XEventsQueued(display_, QueuedAlready)) continue;
        // A frame's timer wakes it, and nothing came: the next wait reads
        // the connection first anyway.
        if (!sleep(timeout) && deadline && static_cast<int32_t>(*deadline - clock().now()) <= 0)
            return WaitOutcome::Ready;
    }
}

void X11Backend::applyCursor() {
    cursorPending_ = false;
    if (cursorVisible_ && !arrow_) arrow_ = XCreateFontCursor(display_, XC_left_ptr);
    if (!cursorVisible_ && !blank_) blank_ = makeBlankCursor(display_, window_.id);
    XDefineCursor(display_, window_.id, cursorVisible_ ? arrow_ : blank_);
    XFlush(display_);
}

// Shown at the next wait, after what the program drew with it.
void X11Backend::cursorVisibilityChanged(bool visible) {
    if (place_ == Place::HostWindow || lost()) return;
    cursorVisible_ = visible;
    cursorPending_ = true;
}

void X11Backend::cursorMovedByProgram(int x, int y) {
    if (place_ == Place::HostWindow || lost()) return;
    input_.warpedTo(x, y);
    // The middle of the platform pixel, which maps back to it.
    XWarpPointer(display_, 0, window_.id, 0, 0, 0, 0, x * scale_ + scale_ / 2,
                 y * scale_ + scale_ / 2);
    XFlush(display_);
}

// The first window of the platform is being shown: so is the host's, which
// until now existed unmapped, so that a run that shows nothing (a second
// instance, a refused start) shows nothing on the host either. The whole
// picture follows at once, without waiting for the server's exposure.
void X11Backend::windowShown() {
    if (mapped_ || place_ == Place::HostWindow || lost()) return;
    mapped_ = true;
    XMapRaised(display_, window_.id);
    XSetInputFocus(display_, window_.id, RevertToParent, CurrentTime);
    x11::checkKeyboardGrab(display_, window_.id);  // after a round trip: the window is mapped
    paintedUpTo_ = LastKnownRequestProcessed(display_);
    wholeScreenPending_ = true;
}

// Another client destroyed the window. Ending the process would close the
// saver without its password: a new window takes the old one's place, shown
// as it was, and everything is drawn again.
void X11Backend::remakeWindow() {
    windowDestroyed_ = false;
    presenter_.reset();  // its requests name the old window, which is gone
    const Window fresh = makeSaverWindow(display_, window_.area, title_);
    if (fresh)
        presenter_ =
            x11::Presenter::create(display_, fresh, screenWidth_, screenHeight_, scale_, kind_);
    if (!fresh || !presenter_)
        throw DisplayLost{"the window was destroyed and no new one can be made"};
    window_.id = fresh;
    window_.width = window_.area.width;
    window_.height = window_.area.height;
    wholeScreenPending_ = true;
    input_.forgetWarps();
    input_.forgetFocus();
    cursorPending_ = true;  // the cursors outlive the window they were shown in
    if (!mapped_) return;
    mapped_ = false;
    windowShown();
}

std::optional<SdlStart> startFullScreen(Display* display, const SdlOptions& options) {
    const x11::Area area = x11::monitorsArea(display);
    const int scale = chooseScale(display, options.scale, area.height);
    if (area.width < scale || area.height < scale) return std::nullopt;
    const int width = options.width.value_or(area.width / scale);
    const int height = options.height.value_or(area.height / scale);
    const Window window = makeSaverWindow(display, area, options.title);
    if (!window) return std::nullopt;
    auto presenter = x11::Presenter::create(display, window, width, height, scale, options.display);
    if (!presenter) {
        XDestroyWindow(display, window);
        return std::nullopt;
    }
    auto backend =
        std::make_unique<X11Backend>(display, X11Backend::Place::FullScreen,
                                     X11Backend::Placed{window, area.width, area.height, area},
                                     scale, options, std::move(presenter), width, height);
    return SdlStart{std::move(backend), width, height, x11::sessionOf(std::getenv("DISPLAY"))};
}

// Module mode: the daemon's window, at its size.
std::optional<SdlStart> startInHostWindow(Display* display, const SdlOptions& options) {
    std::string why;
    const std::optional<unsigned long> host =
        x11::findHostWindow(display, *options.hostWindow, why);
    if (!host) {
        std::fprintf(stderr, "talmir: %s\n", why.c_str());
        return SdlStart{};
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, *host, &attributes) || attributes.width <= 0 ||
        attributes.height <= 0)
        return std::nullopt;
    const int width = attributes.width;
    const int height = attributes.height;
    const int scale = std::min({chooseScale(display, options.scale, height), width, height});
    x11::watchHostWindow(display, *host);
    auto presenter = x11::Presenter::create(display, *host, width / scale, height / scale, scale,
                                            options.display);
    if (!presenter) return std::nullopt;
    auto backend = std::make_unique<X11Backend>(
        display, X11Backend::Place::HostWindow, X11Backend::Placed{*host, width, height, {}}, scale,
        options, std::move(presenter), width / scale, height / scale);
    backend->stopThrough(watchStopSignals());
    return SdlStart{std::move(backend), width / scale, height / scale, ""};
}

bool set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

std::optional<SdlStart> startX11Backend(const SdlOptions& options) {
    if (options.windowed) return std::nullopt;
    // Module mode is on X alone, whatever else the environment names; a
    // full-screen run is where the sdl backend would go to an X server.
    if (!set("DISPLAY")) return std::nullopt;
    if (!options.hostWindow && chosenDisplayServer() != DisplayServer::X) return std::nullopt;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::nullopt;
    x11::trapErrors();
    std::optional<SdlStart> start = options.hostWindow ? startInHostWindow(display, options)
                                                       : startFullScreen(display, options);
    if (!start || !start->backend) XCloseDisplay(display);
    return start;
}

}  // namespace platform::display
