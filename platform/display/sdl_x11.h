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
#include "display/x11_window.h"

namespace platform::display::x11 {

// True when the window lives on an X server.
bool onX11(SDL_Window* window);

// Before the window is first shown: black where nothing is drawn yet, so
// that the screen is covered from the moment the window maps, and SDL's
// system events tell when the window is covered.
void prepareSaverWindow(SDL_Window* window);

// Sets the window's ICCCM name (see x11_window.h); SDL sets the UTF-8 one.
void setWindowName(SDL_Window* window, const std::string& title);

// The keyboard grab of the saver's window, just shown (see x11_window.h).
void checkKeyboardGrab(SDL_Window* window);

// Lets SDL's system events through, which handleSystemEvent reads.
void watchSystemEvents();

// Handles one system event of SDL (see x11::handleWindowEvent).
WindowChange handleSystemEvent(SDL_Window* window, const SDL_SysWMmsg& message, Hold hold);

// Before SDL_DestroyWindow on a window another client destroyed: SDL waits
// for the unmapping of a window it takes down, which a destroyed window
// never reports; SDL is handed that report itself so that it does not wait.
void unmappedForSdl(SDL_Window* window);

// The X window behind the SDL window (0: not on X), and the descriptor of
// SDL's connection to its server (-1: none).
unsigned long windowOf(SDL_Window* window);
int connectionOf(SDL_Window* window);

// Asks to hear when the daemon's window changes size or must be redrawn.
void watchHostWindow(SDL_Window* window);

// The window's own way of presenting (see x11::Presenter::create); null
// when it cannot be had. It asks for no window but this one, which it must
// not outlive.
std::unique_ptr<display::Presenter> makePresenter(SDL_Window* window, int screenWidth,
                                                  int screenHeight, int scale, DisplayKind kind);

}  // namespace platform::display::x11
