/*
 * Shows the screen through SDL's window surface, pixels in memory that reach the window when SDL
 * is told to update it. For each frame present chooses the areas, writes them into the surface and
 * then asks for the update. DoubledCopy does the writing where canCopyDoubled allows it, else
 * SurfaceCopy, which converts the pixels if the surface is not RGB888. Areas are in platform
 * pixels throughout and are multiplied by the scale only to find their place in the surface.
 */
#include "display/sdl_surface.h"

#include <cstring>

#include "display/doubled_copy.h"
#include "gdi/screen.h"

namespace platform::display {

// Nothing is clipped here: the area must lie within both the screen and the surface, which present
// sees to by cutting it to its limit.
void SurfaceCopy::copy(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area) {
    if (scale_ != 1) {
        copyScaled(screen, surface, area);
        return;
    }
    auto* row = static_cast<uint8_t*>(surface->pixels) + area.top * surface->pitch +
                area.left * surface->format->BytesPerPixel;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        // SDL's pitch is in bytes and the row length wanted here in 32-bit pixels, hence the
        // division by 4.
        screen.readRgbForHost(area, reinterpret_cast<uint32_t*>(row), surface->pitch / 4);
        return;
    }
    scratch_.resize(static_cast<size_t>(area.width()) * area.height());
    screen.readRgb(area, scratch_.data(), area.width());
    SDL_ConvertPixels(area.width(), area.height(), SDL_PIXELFORMAT_RGB888, scratch_.data(),
                      area.width() * 4, surface->format->format, row, surface->pitch);
}

// Each row of the area is read once, widened, and written scale_ times.
void SurfaceCopy::copyScaled(const gdi::Screen& screen, SDL_Surface* surface, const Rect& area) {
    const int width = area.width();
    const int n = scale_;
    scratch_.resize(static_cast<size_t>(width) * area.height());
    screen.readRgb(area, scratch_.data(), width);
    widened_.resize(static_cast<size_t>(width) * n);
    const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888;
    for (int y = 0; y < area.height(); ++y) {
        const uint32_t* source = scratch_.data() + static_cast<size_t>(y) * width;
        uint32_t* out = widened_.data();
        // With n = 3, a row of pixels A B becomes AAABBB.
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < n; ++k) *out++ = source[x];
        // The first host row of this platform row: with n = 3, area.top 10 and y 2 it is row 36,
        // and the loop below fills 36 to 38.
        auto* row = static_cast<uint8_t*>(surface->pixels) + (area.top + y) * n * surface->pitch +
                    area.left * n * surface->format->BytesPerPixel;
        for (int k = 0; k < n; ++k, row += surface->pitch) {
            if (direct)
                std::memcpy(row, widened_.data(), widened_.size() * 4);
            else
                SDL_ConvertPixels(width * n, 1, SDL_PIXELFORMAT_RGB888, widened_.data(),
                                  width * n * 4, surface->format->format, row, surface->pitch);
        }
    }
}

namespace {

class WindowSurfacePresenter final : public Presenter {
public:
    WindowSurfacePresenter(SDL_Window* window, int scale)
        : window_(window), scale_(scale), copy_(scale) {}
    Outcome present(gdi::Screen& screen, const std::vector<Rect>& areas, Extent extent) override;

private:
    bool canCopyDoubled(const gdi::Screen& screen, const SDL_Surface* surface) const;

    SDL_Window* window_;
    int scale_;
    SurfaceCopy copy_;
    // Scale 2 on a palette screen: a frame writes only the host pixels that
    // change, and tells the X server only about those.
    DoubledCopy doubled_;
    std::vector<Rect> areas_;  // reused every frame: presenting allocates nothing
    std::vector<SDL_Rect> updated_;
};

// Two 32-bit host pixels take 8 bytes, so a start and a pitch that are multiples of 8 put each
// doubled pixel on an 8-byte boundary. The surface must hold the whole doubled screen, 640 x 480
// for one of 320 x 240, because present gives DoubledCopy its areas without cutting them to the
// surface.
bool WindowSurfacePresenter::canCopyDoubled(const gdi::Screen& screen,
                                            const SDL_Surface* surface) const {
    return scale_ == 2 && screen.hasPalette() &&
           surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 8 == 0 &&
           reinterpret_cast<uintptr_t>(surface->pixels) % 8 == 0 &&
           surface->w >= 2 * screen.width() && surface->h >= 2 * screen.height();
}

Presenter::Outcome WindowSurfacePresenter::present(gdi::Screen& screen,
                                                   const std::vector<Rect>& areas, Extent extent) {
    // Fetched for every frame, because a resized window gets a new surface and the old pointer is
    // no longer valid.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return Outcome::NotYet;
    const bool whole = extent == Extent::Everything;
    if (whole) {
        // The window may be larger than the screen (full screen with --screen).
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        areas_.assign(1, screen.bounds());
    } else {
        areas_.assign(areas.begin(), areas.end());
    }
    if (areas_.empty()) return Outcome::Shown;
    // Only platform pixels that fit whole are shown: at scale 3, a surface 1000 wide takes 333 of
    // them.
    const Rect limit =
        intersect(screen.bounds(), Rect{0, 0, surface->w / scale_, surface->h / scale_});
    updated_.clear();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return Outcome::NotYet;
    const bool doubled = canCopyDoubled(screen, surface);
    if (doubled) {
        // DoubledCopy leaves out pixels it believes unchanged. After the fill above, those would
        // stay black if it did not forget.
        if (whole) doubled_.forget();  // just cleared
        doubled_.copy(screen, surface->pixels, static_cast<size_t>(surface->pitch), areas_);
    }
    for (const Rect& r : areas_) {
        const Rect area = intersect(r, limit);
        if (area.empty()) continue;
        if (!doubled) copy_.copy(screen, surface, area);  // else copied above
        updated_.push_back(
            {area.left * scale_, area.top * scale_, area.width() * scale_, area.height() * scale_});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The full update also carries the cleared border around the screen, which no area covers.
    if (whole)
        SDL_UpdateWindowSurface(window_);
    else if (!updated_.empty())
        SDL_UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updated_.size()));
    return Outcome::Shown;
}

}  // namespace

std::unique_ptr<Presenter> makeSurfacePresenter(SDL_Window* window, int scale) {
    // Tried once here, so that a window without a surface is known at the start by the null
    // result.
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<WindowSurfacePresenter>(window, scale);
}

}  // namespace platform::display
