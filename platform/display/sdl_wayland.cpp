#include "display/sdl_wayland.h"

// Before SDL's window-system header, whose Xlib macros (None, TrueColor...)
// would clash with its names.
#include "display/sdl_surface.h"
#include "display/sdl_wayland_queue.h"
#include "gdi/screen.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform::display::wayland {

namespace {

// More changed areas than this waiting for a buffer: it is written whole.
constexpr size_t kMaxStaleAreas = 64;

struct Buffer {
    wl_buffer* buffer = nullptr;
    SDL_Surface* pixels = nullptr;  // the buffer's memory, as SDL's copies write it
    bool busy = false;              // the compositor still reads it
    bool allStale = true;           // the picture is not in it yet
    std::vector<Rect> stale;        // areas of the screen changed since it was last written
};

// The screen is written straight into the buffer the compositor reads next,
// which lacks only what changed since it was last written. The buffers go to
// a surface of our own above SDL's window (a sub-surface, taking no input, so
// that the pointer's events still come to SDL's): SDL asks for a frame event
// on its surface and damages all of it when the event comes, which every
// commit of that surface would carry along, so that the compositor would
// repaint the whole window and wake the program once more every frame. SDL's
// surface gets one black buffer of the window's size, once, to be shown.
class ShmPresenter final : public Presenter {
public:
    ShmPresenter(SDL_Window* window, wl_display* display, wl_surface* surface, int scale)
        : window_(window), display_(display), surface_(surface), scale_(scale), copy_(scale) {}
    ~ShmPresenter() override;

    bool connect();
    Outcome present(gdi::Screen& screen, const std::vector<Rect>& areas, Extent extent) override;
    void windowShown() override { mapped_ = true; }

    static void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void onGlobalRemove(void*, wl_registry*, uint32_t) {}
    static void onRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }

private:
    // Buffers at the window's size in pixels (new ones, when it changed);
    // false when none can be had.
    bool fitWindow();
    bool makeBuffers(int width, int height);
    void dropBuffers();
    Buffer* freeBuffer();
    void leaveStale(const Buffer* written);
    void write(Buffer& b, const gdi::Screen& screen);
    void writeArea(Buffer& b, const gdi::Screen& screen, const Rect& area);

    SDL_Window* window_;
    wl_display* display_;
    wl_surface* surface_;
    PrivateQueue queue_;
    wl_shm* shm_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wl_surface* own_ = nullptr;  // ours, above surface_, where the buffers go
    wl_subsurface* subsurface_ = nullptr;
    wl_buffer* backing_ = nullptr;  // SDL's surface's: black, never written
    bool backingShown_ = false;
    Buffer buffers_[2];
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    int width_ = 0;  // the buffers', in host pixels
    int height_ = 0;
    int scale_;
    SurfaceCopy copy_;
    bool mapped_ = false;
    Rect limit_;               // the part of the screen the buffers hold
    std::vector<Rect> areas_;  // this frame's, reused every frame
};

const wl_registry_listener registryListener = {ShmPresenter::onGlobal,
                                               ShmPresenter::onGlobalRemove};
const wl_buffer_listener bufferListener = {ShmPresenter::onRelease};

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
    dropBuffers();
    if (subsurface_) wl_subsurface_destroy(subsurface_);
    if (own_) wl_surface_destroy(own_);
    if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (shm_) wl_shm_destroy(shm_);
}

void ShmPresenter::dropBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer) wl_buffer_destroy(b.buffer);
        if (b.pixels) SDL_FreeSurface(b.pixels);
        b = Buffer{};
    }
    if (backing_) wl_buffer_destroy(backing_);
    backing_ = nullptr;
    backingShown_ = false;
    if (mapping_) munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    mappingSize_ = 0;
}

// Two buffers in one shared-memory file, one the compositor shows, one to
// fill; and SDL's surface's black one, which stays as the file began
// (zeros), so that its pages are never this process's.
bool ShmPresenter::makeBuffers(int width, int height) {
    dropBuffers();
    const int stride = width * 4;
    const size_t one = static_cast<size_t>(stride) * height;
    const int fd = memfd_create("talmir-screen", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(3 * one)) != 0) {
        close(fd);
        return false;
    }
    mapping_ = mmap(nullptr, 2 * one, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        close(fd);
        return false;
    }
    mappingSize_ = 2 * one;
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(3 * one));
    bool ok = true;
    backing_ = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(2 * one), width, height, stride,
                                         WL_SHM_FORMAT_XRGB8888);
    for (int i = 0; i < 2; ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width, height,
                                             stride, WL_SHM_FORMAT_XRGB8888);
        b.pixels =
            SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(mapping_) + i * one, width,
                                               height, 32, stride, SDL_PIXELFORMAT_RGB888);
        wl_buffer_add_listener(b.buffer, &bufferListener, &b);
        if (!b.pixels) ok = false;
    }
    wl_shm_pool_destroy(pool);
    close(fd);
    return ok;
}

bool ShmPresenter::fitWindow() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (buffers_[0].buffer && width == width_ && height == height_) return true;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0 || !makeBuffers(width, height)) return false;
    width_ = width;
    height_ = height;
    return true;
}

Buffer* ShmPresenter::freeBuffer() {
    wl_display_dispatch_queue_pending(display_, queue_.get());
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    // The compositor gives a buffer back once it shows the other: ask it.
    queue_.roundtrip();
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    return nullptr;
}

// The buffers not written this frame lack its areas.
void ShmPresenter::leaveStale(const Buffer* written) {
    for (Buffer& other : buffers_) {
        if (&other == written || other.allStale) continue;
        if (other.stale.size() + areas_.size() > kMaxStaleAreas)
            other.allStale = true;
        else
            other.stale.insert(other.stale.end(), areas_.begin(), areas_.end());
    }
}

void ShmPresenter::writeArea(Buffer& b, const gdi::Screen& screen, const Rect& area) {
    const Rect part = intersect(area, limit_);
    if (!part.empty()) copy_.copy(screen, b.pixels, part);
}

void ShmPresenter::write(Buffer& b, const gdi::Screen& screen) {
    if (b.allStale) {
        // The window may be larger than the screen.
        SDL_FillRect(b.pixels, nullptr, 0);
        writeArea(b, screen, screen.bounds());
    } else {
        for (const Rect& r : b.stale) writeArea(b, screen, r);
        for (const Rect& r : areas_) writeArea(b, screen, r);
    }
    b.stale.clear();
    b.allStale = false;
}

Presenter::Outcome ShmPresenter::present(gdi::Screen& screen, const std::vector<Rect>& areas,
                                         Extent extent) {
    if (!fitWindow()) return Outcome::NotYet;
    limit_ = intersect(screen.bounds(), Rect{0, 0, width_ / scale_, height_ / scale_});
    if (extent == Extent::Everything)
        for (Buffer& b : buffers_) b.allStale = true;
    areas_.clear();
    for (const Rect& r : areas) {
        const Rect area = intersect(r, limit_);
        if (!area.empty()) areas_.push_back(area);
    }
    // A buffer given to a surface that is not shown yet breaks the protocol.
    if (!mapped_) return Outcome::NotYet;
    if (!backingShown_) {
        wl_surface_attach(surface_, backing_, 0, 0);
        wl_surface_damage(surface_, 0, 0, width_, height_);
        wl_surface_commit(surface_);
        backingShown_ = true;
    }
    Buffer* b = freeBuffer();
    leaveStale(b);
    // Neither is free: the changes wait in both for the next frame.
    if (!b) return Outcome::Shown;
    const bool whole = b->allStale;
    if (!whole && areas_.empty()) return Outcome::Shown;
    write(*b, screen);
    wl_surface_attach(own_, b->buffer, 0, 0);
    if (whole)
        wl_surface_damage(own_, 0, 0, width_, height_);
    else
        for (const Rect& r : areas_)
            wl_surface_damage(own_, r.left * scale_, r.top * scale_, r.width() * scale_,
                              r.height() * scale_);
    wl_surface_commit(own_);
    b->busy = true;
    wl_display_flush(display_);
    return Outcome::Shown;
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
