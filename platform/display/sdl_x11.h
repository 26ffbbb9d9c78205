// What the sdl backend does on an X server beyond what SDL offers: a saver
// window that no window manager handles (so nothing waits for one, and
// nothing is stacked above it for long), which takes the focus back and
// rises again whenever another window covers it, and maps itself again and
// takes the keyboard back when another client unmaps it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "display/presenter.h"
#include "display/x11_present.h"

namespace platform::display::x11 {

// True when the window lives on an X server.
bool onX11(SDL_Window* window);

// Before the window is first shown: black where nothing is drawn yet, so
// that the screen is covered from the moment the window maps, and SDL's
// system events tell when the window is covered.
void prepareSaverWindow(SDL_Window* window);

// Sets the window's ICCCM name (WM_NAME) from the UTF-8 `title`: as
// Latin-1 where it can be, else as compound text. SDL sets the UTF-8 one.
void setWindowName(SDL_Window* window, const std::string& title);

// The saver's window, just shown: takes the keyboard for it, and says on
// standard error when the X server refuses, as it does to an untrusted
// client, since keys typed at the saver then reach the windows behind it.
void checkKeyboardGrab(SDL_Window* window);

// How the program holds a window of its own: the saver's full-screen window
// stays on top with the keyboard; any other is only watched for its end.
enum class Hold { OnTopWithTheKeyboard, WatchOnly };

// What one of SDL's system events told of the window.
enum class WindowChange {
    Unchanged,
    Reclaimed,  // covered, unfocused or unmapped by another client: it is taken back
    Destroyed,  // another client destroyed it
};

// Lets SDL's system events through, which handleSystemEvent reads.
void watchSystemEvents();

// Handles one system event of SDL. Held on top, an unmapped window maps
// itself again, and one covered or mapped again rises with the focus and the
// keyboard.
WindowChange handleSystemEvent(SDL_Window* window, const SDL_SysWMmsg& message, Hold hold);

// Before SDL_DestroyWindow on a window another client destroyed: SDL waits
// for the unmapping of a window it takes down, which a destroyed window
// never reports; SDL is handed that report itself so that it does not wait.
void unmappedForSdl(SDL_Window* window);

// The X window behind the SDL window (0: not on X), and the descriptor of
// SDL's connection to its server (-1: none).
unsigned long windowOf(SDL_Window* window);
int connectionOf(SDL_Window* window);

// The X server's resource database (RESOURCE_MANAGER) of the display that
// DISPLAY names; empty when there is none or no X display.
std::string resourceDatabase();

// Module mode: the window `id` names (0: the root window) when it exists on
// the X display, else null and why.
std::optional<unsigned long> findHostWindow(uint32_t id, std::string& why);

// Asks to hear when the daemon's window changes size or must be redrawn.
void watchHostWindow(SDL_Window* window);

// The window's own way of presenting (see x11::Presenter::create); null
// when it cannot be had. It asks for no window but this one, which it must
// not outlive.
std::unique_ptr<display::Presenter> makePresenter(SDL_Window* window, int screenWidth,
                                                  int screenHeight, int scale);

}  // namespace platform::display::x11
