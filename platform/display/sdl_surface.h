// The screen written into SDL surfaces: the window surface SDL offers on
// its own (the way when neither the X server's nor the compositor's shared
// memory can be had), and the copy that writes any SDL surface.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/geometry.h"
#include "display/presenter.h"

namespace platform::gdi {
class Screen;
}

namespace platform::display {

// Writes areas of the screen into an SDL surface, each platform pixel as
// `scale` x `scale` host pixels, in the surface's own pixel format.
class SurfaceCopy {
public:
    explicit SurfaceCopy(int scale) : scale_(scale) {}
    // `area` is within the screen and, enlarged, within the surface.
    void copy(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area);

private:
    void copyScaled(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area);

    int scale_;
    std::vector<uint32_t> scratch_;
    std::vector<uint32_t> widened_;  // one row of the screen, each pixel repeated scale_ times
};

// SDL's window surface, updated on the direct (unaccelerated) path: without
// a GPU the accelerated one costs tens of milliseconds an update, while the
// direct path copies a frame's dozen small rectangles in a fraction of one.
// Null when the window's surface cannot be had.
std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, int scale);

}  // namespace platform::display
