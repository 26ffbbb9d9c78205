#include "display/sdl_wayland.h"

// Before SDL's window-system header, whose Xlib macros (None, TrueColor...)
// would clash with its names.
#include "display/sdl_wayland_queue.h"
#include "display/wayland_buffers.h"
#include "gdi/screen.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <string>
#include <vector>

namespace platform::display::wayland {

namespace {

// The screen is written straight into the buffer the compositor reads next
// (see ShmBuffers). The buffers go to a surface of our own above SDL's window
// (a sub-surface, taking no input, so that the pointer's events still come to
// SDL's): SDL asks for a frame event on its surface and damages all of it
// when the event comes, which every commit of that surface would carry along,
// so that the compositor would repaint the whole window and wake the program
// once more every frame. SDL's surface gets one black buffer of the window's
// size, once, to be shown.
class ShmPresenter final : public Presenter {
public:
    ShmPresenter(SDL_Window* window, wl_display* display, wl_surface* surface, int scale)
        : window_(window),
          display_(display),
          surface_(surface),
          buffers_(display, scale, ShmBuffers::Spare::Black) {}
    ~ShmPresenter() override;

    bool connect();
    Outcome present(gdi::Screen& screen, const std::vector<Rect>& areas, Extent extent) override;
    void windowShown() override { mapped_ = true; }

    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}

private:
    // Buffers at the window's size in pixels (new ones, when it changed);
    // false when none can be had.
    bool fitWindow();

    SDL_Window* window_;
    wl_display* display_;
    wl_surface* surface_;
    PrivateQueue queue_;
    wl_shm* shm_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_surface* own_ = nullptr;  // ours, above surface_, where the buffers go
    wl_subsurface* subsurface_ = nullptr;
    ShmBuffers buffers_;
    bool backingShown_ = false;  // SDL's surface has the black buffer of these
    bool mapped_ = false;
};

const wl_registry_listener registryListener = {ShmPresenter::onGlobal,
                                               ShmPresenter::onGlobalRemove};

void ShmPresenter::onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                            uint32_t) {
    auto* self = static_cast<ShmPresenter*>(data);
    const std::string named = interface;
    if (named == wl_shm_interface.name && !self->shm_)
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    if (named == wl_compositor_interface.name && !self->compositor_)
        self->compositor_ = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    if (named == wl_subcompositor_interface.name && !self->subcompositor_)
        self->subcompositor_ = static_cast<wl_subcompositor*>(
            wl_registry_bind(registry, name, &wl_subcompositor_interface, 1));
}

bool ShmPresenter::connect() {
    if (!queue_.open(display_, &registryListener, this)) return false;
    buffers_.useQueue(queue_.get());
    queue_.roundtrip();
    if (!shm_ || !compositor_ || !subcompositor_) return false;
    own_ = wl_compositor_create_surface(compositor_);
    subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, own_, surface_);
    if (!own_ || !subsurface_) return false;
    wl_subsurface_set_position(subsurface_, 0, 0);
    // Its commits show at once, whatever SDL's surface does.
    wl_subsurface_set_desync(subsurface_);
    wl_region* nothing = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(own_, nothing);
    wl_region_destroy(nothing);
    // It hides SDL's surface below: the compositor need not draw that.
    wl_region* everything = wl_compositor_create_region(compositor_);
    wl_region_add(everything, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_set_opaque_region(own_, everything);
    wl_region_destroy(everything);
    return true;
}

ShmPresenter::~ShmPresenter() {
    buffers_.drop();  // before the globals their requests came through
    if (subsurface_) wl_subsurface_destroy(subsurface_);
    if (own_) wl_surface_destroy(own_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (shm_) wl_shm_destroy(shm_);
}

bool ShmPresenter::fitWindow() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (width == buffers_.width() && height == buffers_.height()) return width > 0;
    backingShown_ = false;  // the black buffer goes with the others
    return buffers_.fit(shm_, width, height);
}

Presenter::Outcome ShmPresenter::present(gdi::Screen& screen, const std::vector<Rect>& areas,
                                         Extent extent) {
    if (!fitWindow()) return Outcome::NotYet;
    // A buffer given to a surface that is not shown yet breaks the protocol.
    if (!mapped_) return Outcome::NotYet;
    if (!backingShown_) {
        wl_surface_attach(surface_, buffers_.black(), 0, 0);
        wl_surface_damage(surface_, 0, 0, buffers_.width(), buffers_.height());
        wl_surface_commit(surface_);
        backingShown_ = true;
    }
    return buffers_.present(own_, screen, areas, extent);
}

}  // namespace

std::unique_ptr<Presenter> makePresenter(SDL_Window* window, int scale) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    auto presenter =
        std::make_unique<ShmPresenter>(window, info.info.wl.display, info.info.wl.surface, scale);
    if (!presenter->connect()) return nullptr;
    return presenter;
}

bool connectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace platform::display::wayland
