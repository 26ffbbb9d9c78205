// Presenting on Wayland through shared memory, beside SDL. Wayland gives no
// direct path to a window's pixels, and SDL's way round it there (its
// renderer, software OpenGL without a GPU) uploads and draws the whole
// window every frame. This presenter hands the compositor shared-memory
// buffers of SDL's window surface itself and tells it only what changed;
// SDL keeps the window, its input and its cursor.
#pragma once

#include <SDL.h>

#include <memory>

#include "display/presenter.h"

namespace platform::display::wayland {

// Null when the window is not on Wayland or shared memory cannot be had.
// Nothing is handed to the compositor before the window is shown: a buffer
// given to a surface that is not shown yet breaks the protocol.
std::unique_ptr<Presenter> makePresenter(SDL_Window* window, int scale);

// True when the window is on Wayland and the connection to its compositor
// has failed (the compositor ended, for one): nothing more can come of it.
bool connectionLost(SDL_Window* window);

}  // namespace platform::display::wayland
