#include "display/wayland_cursor.h"

#include <cstdlib>

namespace platform::display::wayland {

namespace {

// The size a cursor theme is read at when the desktop names none.
constexpr int kDefaultCursorSize = 24;

int cursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    if (!size || !*size) return kDefaultCursorSize;
    char* end = nullptr;
    const long value = std::strtol(size, &end, 10);
    if (*end != '\0' || value <= 0 || value > 512) return kDefaultCursorSize;
    return static_cast<int>(value);
}

const char* themeName() {
    const char* theme = std::getenv("XCURSOR_THEME");
    return theme && *theme ? theme : nullptr;  // null: the default theme
}

// The arrow, by its name in the themes; older themes have only "default".
wl_cursor* arrowOf(wl_cursor_theme* theme) {
    if (wl_cursor* arrow = wl_cursor_theme_get_cursor(theme, "left_ptr")) return arrow;
    return wl_cursor_theme_get_cursor(theme, "default");
}

}  // namespace

ThemeCursor::~ThemeCursor() {
    release();
}

void ThemeCursor::useSources(wl_compositor* compositor, wl_shm* shm) {
    compositor_ = compositor;
    shm_ = shm;
}

void ThemeCursor::release() {
    if (surface_) wl_surface_destroy(surface_);
    if (theme_) wl_cursor_theme_destroy(theme_);
    surface_ = nullptr;
    theme_ = nullptr;
    image_ = nullptr;
    buffer_ = nullptr;
}

bool ThemeCursor::load() {
    if (tried_) return surface_ != nullptr;
    tried_ = true;
    if (!compositor_ || !shm_) return false;
    theme_ = wl_cursor_theme_load(themeName(), cursorSize(), shm_);
    if (!theme_) return false;
    const wl_cursor* arrow = arrowOf(theme_);
    wl_buffer* buffer =
        arrow && arrow->image_count > 0 ? wl_cursor_image_get_buffer(arrow->images[0]) : nullptr;
    if (!buffer) {
        release();
        return false;
    }
    image_ = arrow->images[0];
    buffer_ = buffer;
    surface_ = wl_compositor_create_surface(compositor_);
    return true;
}

void ThemeCursor::apply(wl_pointer* pointer, uint32_t serial, CursorShown shown) {
    if (shown == CursorShown::Shown && load()) {
        wl_pointer_set_cursor(pointer, serial, surface_, static_cast<int32_t>(image_->hotspot_x),
                              static_cast<int32_t>(image_->hotspot_y));
        // The image comes with the surface's role: what a compositor takes
        // for the cursor is what is committed once the surface is one.
        wl_surface_attach(surface_, buffer_, 0, 0);
        wl_surface_damage(surface_, 0, 0, static_cast<int32_t>(image_->width),
                          static_cast<int32_t>(image_->height));
        wl_surface_commit(surface_);
        return;
    }
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}

}  // namespace platform::display::wayland
