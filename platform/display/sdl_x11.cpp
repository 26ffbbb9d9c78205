#include "display/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform::display::x11 {

namespace {

struct Handles {
    Display* display = nullptr;
    Window window = 0;
};

Handles handlesOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

bool badWindow = false;

int noteError(Display*, XErrorEvent*) {
    badWindow = true;
    return 0;
}

}  // namespace

std::optional<unsigned long> findHostWindow(uint32_t id, std::string& why) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        why = "cannot open the X display \"" + std::string(XDisplayName(nullptr)) + "\"";
        return std::nullopt;
    }
    const unsigned long window = id ? id : DefaultRootWindow(display);
    // A window that does not exist is an X error, which would end the process.
    badWindow = false;
    const auto previous = XSetErrorHandler(noteError);
    XWindowAttributes attributes;
    const bool found = XGetWindowAttributes(display, window, &attributes) && !badWindow;
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!found || badWindow) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", window);
        why = std::string("no X window ") + hex + " to draw into";
        return std::nullopt;
    }
    return window;
}

std::string resourceDatabase() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return {};
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    const char* resources = XResourceManagerString(display);
    std::string database = resources ? resources : "";
    XCloseDisplay(display);
    return database;
}

void watchHostWindow(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    // Only masks that any number of clients may select on a window.
    XSelectInput(h.display, h.window, ExposureMask | StructureNotifyMask);
    XFlush(h.display);
    watchSystemEvents();
}

bool onX11(SDL_Window* window) {
    return handlesOf(window).display != nullptr;
}

void prepareSaverWindow(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    XSetWindowBackground(h.display, h.window, BlackPixel(h.display, DefaultScreen(h.display)));
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(h.display, h.window, &attributes)) return;
    XSelectInput(h.display, h.window, attributes.your_event_mask | VisibilityChangeMask);
    watchSystemEvents();
}

void watchSystemEvents() {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void setWindowName(SDL_Window* window, const std::string& title) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty name;
    // Success or the number of characters that could not be converted, which
    // the standard style leaves out; a negative value is a failure.
    if (Xutf8TextListToTextProperty(h.display, list, 1, XStdICCTextStyle, &name) < 0) return;
    XSetWMName(h.display, h.window, &name);
    XFree(name.value);
    XFlush(h.display);
}

namespace {

// Why a keyboard grab was refused; null when it was not.
const char* grabRefusal(int result) {
    switch (result) {
        case GrabSuccess:
            return nullptr;
        case AlreadyGrabbed:
            return "another program holds it";
        case GrabFrozen:
            return "another program has frozen it";
        case GrabNotViewable:
            return "the window is not shown";
        default:
            return "the X server refuses it to this program";
    }
}

}  // namespace

void checkKeyboardGrab(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    // A refusal may come as an X error rather than a reply.
    badWindow = false;
    XSync(h.display, False);
    const auto previous = XSetErrorHandler(noteError);
    int result =
        XGrabKeyboard(h.display, h.window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XSync(h.display, False);
    XSetErrorHandler(previous);
    if (badWindow) result = BadAccess;
    if (const char* why = grabRefusal(result))
        std::fprintf(stderr,
                     "talmir: the keyboard cannot be grabbed (%s): keys typed at the saver may "
                     "reach the windows behind it\n",
                     why);
}

namespace {

bool viewable(const Handles& h) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(h.display, h.window, &attributes) &&
           attributes.map_state == IsViewable;
}

void raiseWithTheFocus(const Handles& h) {
    XRaiseWindow(h.display, h.window);
    XSetInputFocus(h.display, h.window, RevertToParent, CurrentTime);
}

// An unmapped window lost the keyboard grab with its mapping.
void takeTheKeyboard(const Handles& h) {
    raiseWithTheFocus(h);
    XGrabKeyboard(h.display, h.window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
}

WindowChange holdOnTop(const Handles& h, const XEvent& e) {
    switch (e.type) {
        case UnmapNotify:
            XMapRaised(h.display, h.window);
            break;
        case MapNotify:
            takeTheKeyboard(h);
            break;
        case VisibilityNotify:
            if (e.xvisibility.state == VisibilityUnobscured) return WindowChange::Unchanged;
            raiseWithTheFocus(h);
            break;
        case FocusOut:
            // A window manager gives the focus to a window it maps, also
            // while the keyboard is grabbed, and SDL lets the grab go when
            // the focus leaves. Unmapped, the window takes it back once
            // mapped again.
            if (e.xfocus.mode != NotifyNormal && e.xfocus.mode != NotifyWhileGrabbed)
                return WindowChange::Unchanged;
            if (!viewable(h)) return WindowChange::Unchanged;
            raiseWithTheFocus(h);
            break;
        default:
            return WindowChange::Unchanged;
    }
    XFlush(h.display);
    return WindowChange::Reclaimed;
}

}  // namespace

WindowChange handleSystemEvent(SDL_Window* window, const SDL_SysWMmsg& message, Hold hold) {
    if (message.subsystem != SDL_SYSWM_X11) return WindowChange::Unchanged;
    const XEvent& e = message.msg.x11.event;
    const Handles h = handlesOf(window);
    if (!h.display || e.xany.window != h.window) return WindowChange::Unchanged;
    if (e.type == DestroyNotify) return WindowChange::Destroyed;
    return hold == Hold::OnTopWithTheKeyboard ? holdOnTop(h, e) : WindowChange::Unchanged;
}

void unmappedForSdl(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    // Had SDL not waited for it, it finds no window of its own for the
    // report later and passes it over.
    XEvent e{};
    e.xunmap.type = UnmapNotify;
    e.xunmap.display = h.display;
    e.xunmap.event = h.window;
    e.xunmap.window = h.window;
    XPutBackEvent(h.display, &e);
}

unsigned long windowOf(SDL_Window* window) {
    return handlesOf(window).window;
}

int connectionOf(SDL_Window* window) {
    const Handles h = handlesOf(window);
    return h.display ? ConnectionNumber(h.display) : -1;
}

namespace {

// The X presenter as the sdl backend drives it: the window's size, which
// showing everything needs, comes from SDL.
class WindowPresenter final : public display::Presenter {
public:
    WindowPresenter(SDL_Window* window, std::unique_ptr<x11::Presenter> presenter)
        : window_(window), presenter_(std::move(presenter)) {}
    Outcome present(gdi::Screen& screen, const std::vector<Rect>& areas, Extent extent) override {
        const bool whole = extent == Extent::Everything;
        if (areas.empty() && !whole) return Outcome::Shown;
        int width = 0;
        int height = 0;
        if (whole) SDL_GetWindowSize(window_, &width, &height);
        presenter_->present(screen, areas, whole, width, height);
        return Outcome::Shown;
    }

private:
    SDL_Window* window_;
    std::unique_ptr<x11::Presenter> presenter_;
};

}  // namespace

std::unique_ptr<display::Presenter> makePresenter(SDL_Window* window, int screenWidth,
                                                  int screenHeight, int scale) {
    const Handles h = handlesOf(window);
    if (!h.display) return nullptr;
    auto presenter = Presenter::create(h.display, h.window, screenWidth, screenHeight, scale);
    if (!presenter) return nullptr;
    return std::make_unique<WindowPresenter>(window, std::move(presenter));
}

}  // namespace platform::display::x11
