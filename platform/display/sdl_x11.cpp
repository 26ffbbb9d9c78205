/*
 * Connects an SDL window to the X11 helpers, which need the native display and window. These are
 * looked up from SDL at the time of the call rather than stored, and a window that is not on X11
 * yields an empty pair that turns the operation into a no-op or a neutral result. X events arrive
 * as SDL system events once those are enabled, and are passed on with the same handles. Drawing
 * goes through an adapter that owns the X presenter but only borrows the SDL window.
 */
#include "display/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <utility>

namespace platform::display::x11 {

namespace {

struct Handles {
    // Null means the window is not on X11; callers test this before they use `window`.
    Display* display = nullptr;
    Window window = 0;
};

Handles handlesOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version the caller was built with and refuses the query without it.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

}  // namespace

void watchHostWindow(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    x11::watchHostWindow(h.display, h.window);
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
    // XSelectInput replaces this client's whole mask for the window, so the events SDL already
    // selected are kept by merging them in.
    XSelectInput(h.display, h.window, attributes.your_event_mask | VisibilityChangeMask);
    watchSystemEvents();
}

void watchSystemEvents() {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void setWindowName(SDL_Window* window, const std::string& title) {
    const Handles h = handlesOf(window);
    if (h.display) x11::setWindowName(h.display, h.window, title);
}

void checkKeyboardGrab(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (h.display) x11::checkKeyboardGrab(h.display, h.window);
}

WindowChange handleSystemEvent(SDL_Window* window, const SDL_SysWMmsg& message, Hold hold) {
    if (message.subsystem != SDL_SYSWM_X11) return WindowChange::Unchanged;
    const Handles h = handlesOf(window);
    if (!h.display) return WindowChange::Unchanged;
    return handleWindowEvent(h.display, h.window, message.msg.x11.event, hold);
}

void unmappedForSdl(SDL_Window* window) {
    const Handles h = handlesOf(window);
    if (!h.display) return;
    // Had SDL not waited for it, it finds no window of its own for the
    // report later and passes it over.
    XEvent e{};
    // Only the fields that identify the unmapping are filled in; the rest stay zero from the
    // initialisation.
    e.xunmap.type = UnmapNotify;
    e.xunmap.display = h.display;
    e.xunmap.event = h.window;
    e.xunmap.window = h.window;
    // Goes to the head of the client's local queue without a trip to the server, so SDL's next
    // matching read finds it.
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
        // With no areas and only changes asked for, nothing is drawn and the result is still
        // Shown. The window size is queried only for the whole picture; otherwise width and height
        // are passed as 0.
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
                                                  int screenHeight, int scale, DisplayKind kind) {
    const Handles h = handlesOf(window);
    if (!h.display) return nullptr;
    // Inside this namespace `Presenter` is the X11 one, not the display interface; the adapter
    // returned below makes it fit that interface.
    auto presenter = Presenter::create(h.display, h.window, screenWidth, screenHeight, scale, kind);
    if (!presenter) return nullptr;
    return std::make_unique<WindowPresenter>(window, std::move(presenter));
}

}  // namespace platform::display::x11
