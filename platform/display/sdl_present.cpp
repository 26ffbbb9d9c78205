#include "display/sdl_present.h"

#include "display/sdl_surface.h"
#include "display/sdl_wayland.h"
#include "display/sdl_window.h"
#include "display/sdl_x11.h"

namespace platform::display {

std::unique_ptr<Presenter> choosePresenter(SDL_Window* window, int screenWidth, int screenHeight,
                                           int scale, DisplayKind kind) {
    if (isWayland()) {
        // Wayland offers no direct path to a window's pixels: the picture
        // goes through shared memory of our own there, else through SDL's
        // renderer.
        if (auto presenter = wayland::makePresenter(window, scale)) return presenter;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    } else if (auto presenter =
                   x11::makePresenter(window, screenWidth, screenHeight, scale, kind)) {
        // On X our own way, where the server offers it, spares SDL's window
        // surface (the window's size in pixels) and its wait for the server
        // after every update.
        return presenter;
    }
    return makeSurfacePresenter(window, scale);
}

}  // namespace platform::display
