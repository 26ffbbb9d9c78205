// What either backend does with an X window through Xlib itself: finding a
// daemon's window, the server's resources, naming a window, holding the
// saver's window on top with the keyboard against other clients. Each takes
// the connection and the window it is about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Xlib's own types, declared so that this header brings none of Xlib's
// macros along.
struct _XDisplay;
union _XEvent;

namespace platform::display::x11 {

using Display = _XDisplay;
using Window = unsigned long;

// Module mode: the window `id` names (0: the root window) when it exists on
// the X display, else null and why.
std::optional<unsigned long> findHostWindow(uint32_t id, std::string& why);
// ... on a connection of the caller's.
std::optional<unsigned long> findHostWindow(Display* display, uint32_t id, std::string& why);

// The display session of an X display's name, one for each display
// whatever its screen: "x11-:0" for ":0.1".
std::string sessionOf(const char* displayName);

// True when `window` exists on the display (asking is no error then).
bool windowExists(Display* display, Window window);

// The smallest rectangle that holds every monitor of the display's default
// screen (RandR's), else the screen itself.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
Area monitorsArea(Display* display);

// The X server's resource database (RESOURCE_MANAGER): of `display`, or of
// the display that DISPLAY names; empty when there is none or no X display.
std::string resourceDatabase(Display* display);
std::string resourceDatabase();

// Sets the window's ICCCM name (WM_NAME) from the UTF-8 `title`: as
// Latin-1 where it can be, else as compound text.
void setWindowName(Display* display, Window window, const std::string& title);

// The saver's window, just shown: takes the keyboard for it, and says on
// standard error when the X server refuses, as it does to an untrusted
// client, since keys typed at the saver then reach the windows behind it.
void checkKeyboardGrab(Display* display, Window window);

// Module mode: asks to hear when the daemon's window changes size or must
// be redrawn, with the masks any number of clients may select on a window.
void watchHostWindow(Display* display, Window window);

// How the program holds a window of its own: the saver's full-screen window
// stays on top with the keyboard; any other is only watched for its end.
enum class Hold { OnTopWithTheKeyboard, WatchOnly };

// What an event told of the window.
enum class WindowChange {
    Unchanged,
    Reclaimed,  // covered, unfocused or unmapped by another client: it is taken back
    Destroyed,  // another client destroyed it
};

// Handles one event about `window`. Held on top, an unmapped window maps
// itself again, and one covered or mapped again rises with the focus and the
// keyboard. Events about other windows change nothing.
WindowChange handleWindowEvent(Display* display, Window window, const _XEvent& e, Hold hold);

}  // namespace platform::display::x11
