/*
 * Talks to the X server through plain Xlib about single windows: it checks that a window exists,
 * measures the monitors, reads resources, sets a name and keeps a window in front with the
 * keyboard. Calls that may fail with an X error swap in a handler that records it in a shared
 * flag, sync, and put the former handler back. Events come in through handleWindowEvent, which
 * passes them to holdOnTop when the window is to be held; the requests made there bring further
 * events that carry the recovery on.
 */
#include "display/x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>

namespace platform::display::x11 {

namespace {

// Xlib has one error handler for the whole process and hands it no context of the caller's, so the
// outcome travels through this flag. A user clears it before its requests and reads it once the
// server has answered them.
bool badWindow = false;

int noteError(Display*, XErrorEvent*) {
    badWindow = true;
    return 0;
}

}  // namespace

// Searches for the dot from the last colon on, so dots in a host name stay: "host.lan:0.1" gives
// "x11-host.lan:0". A null name gives "x11-", and a name without a colon is kept whole.
std::string sessionOf(const char* displayName) {
    std::string name = displayName ? displayName : "";
    const size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        const size_t dot = name.find('.', colon);
        if (dot != std::string::npos) name.erase(dot);
    }
    return "x11-" + name;
}

bool windowExists(Display* display, Window window) {
    // A window that does not exist is an X error, which would end the process.
    badWindow = false;
    const auto previous = XSetErrorHandler(noteError);
    XWindowAttributes attributes;
    const bool found = XGetWindowAttributes(display, window, &attributes) && !badWindow;
    // Makes the server answer everything sent so far while noteError is still installed; an error
    // arriving after the restore would go to the previous handler instead.
    XSync(display, False);
    XSetErrorHandler(previous);
    return found && !badWindow;
}

Area monitorsArea(Display* display) {
    const int screen = DefaultScreen(display);
    Area area{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return area;
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, RootWindow(display, screen), True, &count);
    if (!monitors) return area;
    if (count > 0) {
        int left = monitors[0].x, top = monitors[0].y;
        int right = left + monitors[0].width, bottom = top + monitors[0].height;
        // Grows the rectangle to the union of the monitors. 1920x1080 at (0, 0) beside 1280x1024
        // at (1920, 0) gives right 3200 and bottom 1080, so an area of 3200x1080 that includes a
        // strip no monitor shows.
        for (int i = 1; i < count; ++i) {
            left = std::min(left, monitors[i].x);
            top = std::min(top, monitors[i].y);
            right = std::max(right, monitors[i].x + monitors[i].width);
            bottom = std::max(bottom, monitors[i].y + monitors[i].height);
        }
        // An empty union leaves the whole screen as the area.
        if (right > left && bottom > top) area = {left, top, right - left, bottom - top};
    }
    XRRFreeMonitors(monitors);
    return area;
}

std::optional<unsigned long> findHostWindow(uint32_t id, std::string& why) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        why = "cannot open the X display \"" + std::string(XDisplayName(nullptr)) + "\"";
        return std::nullopt;
    }
    const std::optional<unsigned long> found = findHostWindow(display, id, why);
    // The connection served the check alone. A window id is the server's own number, so it stays
    // usable on another connection.
    XCloseDisplay(display);
    return found;
}

std::optional<unsigned long> findHostWindow(Display* display, uint32_t id, std::string& why) {
    const unsigned long window = id ? id : DefaultRootWindow(display);
    if (!windowExists(display, window)) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", window);
        why = std::string("no X window ") + hex + " to draw into";
        return std::nullopt;
    }
    return window;
}

std::string resourceDatabase(Display* display) {
    // The string belongs to the Display and goes with it, so it is copied here, before the
    // overload below closes its connection. Xlib read it when the connection was opened; later
    // changes on the server do not show.
    const char* resources = XResourceManagerString(display);
    return resources ? resources : "";
}

std::string resourceDatabase() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return {};
    Display* display = XOpenDisplay(nullptr);
    if (!display) return {};
    std::string database = resourceDatabase(display);
    XCloseDisplay(display);
    return database;
}

void setWindowName(Display* display, Window window, const std::string& title) {
    char* list[] = {const_cast<char*>(title.c_str())};
    XTextProperty name;
    // Success or the number of characters that could not be converted, which
    // the standard style leaves out; a negative value is a failure.
    if (Xutf8TextListToTextProperty(display, list, 1, XStdICCTextStyle, &name) < 0) return;
    XSetWMName(display, window, &name);
    // Xlib allocated the converted text for the caller, and XSetWMName has already copied it into
    // its request.
    XFree(name.value);
    XFlush(display);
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

void checkKeyboardGrab(Display* display, Window window) {
    // A refusal may come as an X error rather than a reply.
    badWindow = false;
    // Lets errors of earlier requests reach the previous handler first, so that they are not taken
    // for a refusal of the grab.
    XSync(display, False);
    const auto previous = XSetErrorHandler(noteError);
    int result = XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    // BadAccess equals none of the grab results, so grabRefusal takes its default case whatever
    // the call returned.
    if (badWindow) result = BadAccess;
    if (const char* why = grabRefusal(result))
        std::fprintf(stderr,
                     "talmir: the keyboard cannot be grabbed (%s): keys typed at the saver may "
                     "reach the windows behind it\n",
                     why);
}

void watchHostWindow(Display* display, Window window) {
    // Replaces this connection's own event mask for the window; the masks of other clients stay as
    // they are.
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);
    XFlush(display);
}

namespace {

// Viewable means that the window and all its ancestors are mapped. Setting the focus to a window
// that is not is an X error (BadMatch).
bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void raiseWithTheFocus(Display* display, Window window) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
}

// An unmapped window lost the keyboard grab with its mapping.
void takeTheKeyboard(Display* display, Window window) {
    raiseWithTheFocus(display, window);
    XGrabKeyboard(display, window, True, GrabModeAsync, GrabModeAsync, CurrentTime);
}

// Recovers in steps across events: an unmapped window is only mapped here, and the MapNotify that
// follows brings the focus and the grab, which need it viewable.
WindowChange holdOnTop(Display* display, Window window, const XEvent& e) {
    switch (e.type) {
        case UnmapNotify:
            XMapRaised(display, window);
            break;
        case MapNotify:
            takeTheKeyboard(display, window);
            break;
        case VisibilityNotify:
            // Raising the window brings a visibility event too; stopping at the unobscured state
            // keeps that from causing another raise.
            if (e.xvisibility.state == VisibilityUnobscured) return WindowChange::Unchanged;
            raiseWithTheFocus(display, window);
            break;
        case FocusOut:
            // A window manager gives the focus to a window it maps, also
            // while the keyboard is grabbed (and SDL lets its grab go when
            // the focus leaves). Unmapped, the window takes it back once
            // mapped again.
            if (e.xfocus.mode != NotifyNormal && e.xfocus.mode != NotifyWhileGrabbed)
                return WindowChange::Unchanged;
            if (!viewable(display, window)) return WindowChange::Unchanged;
            raiseWithTheFocus(display, window);
            break;
        default:
            return WindowChange::Unchanged;
    }
    // The requests may still sit in Xlib's buffer, and the caller might wait for events before
    // anything else sends them.
    XFlush(display);
    return WindowChange::Reclaimed;
}

}  // namespace

WindowChange handleWindowEvent(Display* display, Window window, const XEvent& e, Hold hold) {
    if (e.xany.window != window) return WindowChange::Unchanged;
    // Tested before the hold, so the end of the window is reported under either one and nothing is
    // requested for a window that is gone.
    if (e.type == DestroyNotify) return WindowChange::Destroyed;
    return hold == Hold::OnTopWithTheKeyboard ? holdOnTop(display, window, e)
                                              : WindowChange::Unchanged;
}

}  // namespace platform::display::x11
