// Which way the screen reaches the sdl backend's window (see presenter.h).
#pragma once

#include <SDL.h>

#include <memory>

#include "core/config.h"
#include "display/presenter.h"

namespace platform::display {

// The compositor's shared memory on Wayland; the X server's where it offers
// it; else SDL's window surface. Null when the window's pixels cannot be
// had at all. The screen is `screenWidth` x `screenHeight`, each of its
// pixels `scale` x `scale` host pixels, and of `kind`.
std::unique_ptr<Presenter> choosePresenter(SDL_Window* window, int screenWidth, int screenHeight,
                                           int scale, DisplayKind kind);

}  // namespace platform::display
