// Presenting on Wayland through shared memory, beside SDL. Wayland gives no
// direct path to a window's pixels, and SDL's way round it there (its
// renderer, software OpenGL without a GPU) uploads and draws the whole
// window every frame. This presenter hands the compositor shared-memory
// buffers of SDL's window surface itself and tells it only what changed;
// SDL keeps the window, its input and its cursor.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace platform::display::wayland {

class ShmPresenter {
public:
    // Null when the window is not on Wayland or shared memory cannot be had.
    static std::unique_ptr<ShmPresenter> create(SDL_Window* window);
    virtual ~ShmPresenter() = default;

    // The picture to draw into, at the window's size (remade, and then
    // black, when that size changed since the last call).
    virtual SDL_Surface* image() = 0;
    // True once when image() was remade: everything must be drawn again.
    virtual bool takeRemade() = 0;
    // Shows the picture; `changed` are the areas drawn since the last call.
    virtual void show(const std::vector<SDL_Rect>& changed) = 0;
};

// True when the window is on Wayland and the connection to its compositor
// has failed (the compositor ended, for one): nothing more can come of it.
bool connectionLost(SDL_Window* window);

}  // namespace platform::display::wayland
