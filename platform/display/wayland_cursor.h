// The pointer's image over the saver's own Wayland window: nothing, or the
// desktop's arrow from the user's cursor theme where the platform shows its
// cursor. The theme is read the first time the arrow shows, so that a saver
// whose cursor never shows pays nothing for it.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>

namespace platform::display::wayland {

enum class CursorShown { Hidden, Shown };

class ThemeCursor {
public:
    ThemeCursor() = default;
    ~ThemeCursor();
    ThemeCursor(const ThemeCursor&) = delete;
    ThemeCursor& operator=(const ThemeCursor&) = delete;

    // Where the theme's buffers and the arrow's surface come from.
    void useSources(wl_compositor* compositor, wl_shm* shm);
    // The theme and the arrow's surface let go, before the connection closes.
    void release();
    // The pointer's image for the window it entered with `serial`: the arrow
    // when shown and the theme has one, else none.
    void apply(wl_pointer* pointer, uint32_t serial, CursorShown shown);

private:
    // The arrow, read at the first call; false when no theme or arrow can
    // be had, which is not tried again.
    bool load();

    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    bool tried_ = false;
    wl_cursor_theme* theme_ = nullptr;
    wl_cursor_image* image_ = nullptr;  // the theme's, as is its buffer
    wl_buffer* buffer_ = nullptr;
    wl_surface* surface_ = nullptr;  // showing the image
};

}  // namespace platform::display::wayland
