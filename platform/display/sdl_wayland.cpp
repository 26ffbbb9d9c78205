#include "display/sdl_wayland.h"

// Before SDL's window-system header, whose Xlib macros (None, TrueColor...)
// would clash with its names.
#include "display/sdl_surface.h"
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

// More changed areas than this waiting for a buffer: it is copied whole.
constexpr size_t kMaxStaleAreas = 64;

struct Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    bool busy = false;            // the compositor still reads it
    bool allStale = true;         // nothing of the picture is in it yet
    std::vector<SDL_Rect> stale;  // areas changed since it was last filled
};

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
    // The picture to draw into, at the window's size (remade, and then
    // black, when that size changed since the last call).
    SDL_Surface* image();
    // Shows the picture; `changed` are the areas drawn since the last call.
    void show(const std::vector<SDL_Rect>& changed);
    bool makeBuffers(int width, int height);
    void dropBuffers();
    Buffer* freeBuffer();
    void fill(Buffer& b, const std::vector<SDL_Rect>& changed);

    SDL_Window* window_;
    wl_display* display_;
    wl_surface* surface_;
    wl_event_queue* queue_ = nullptr;  // ours, apart from SDL's, dispatched here alone
    wl_display* wrapper_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    Buffer buffers_[2];
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    SDL_Surface* image_ = nullptr;
    bool remade_ = false;
    int scale_;
    SurfaceCopy copy_;
    bool mapped_ = false;
    std::vector<Rect> areas_;  // reused every frame
    std::vector<SDL_Rect> updated_;
};

const wl_registry_listener registryListener = {ShmPresenter::onGlobal,
                                               ShmPresenter::onGlobalRemove};
const wl_buffer_listener bufferListener = {ShmPresenter::onRelease};

void ShmPresenter::onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                            uint32_t) {
    auto* self = static_cast<ShmPresenter*>(data);
    if (std::string(interface) == wl_shm_interface.name && !self->shm_)
        self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}

bool ShmPresenter::connect() {
    queue_ = wl_display_create_queue(display_);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (!queue_ || !wrapper_) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    wl_registry_add_listener(registry_, &registryListener, this);
    wl_display_roundtrip_queue(display_, queue_);
    return shm_ != nullptr;
}

ShmPresenter::~ShmPresenter() {
    dropBuffers();
    if (image_) SDL_FreeSurface(image_);
    if (shm_) wl_shm_destroy(shm_);
    if (registry_) wl_registry_destroy(registry_);
    if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
    if (queue_) wl_event_queue_destroy(queue_);
}

void ShmPresenter::dropBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer) wl_buffer_destroy(b.buffer);
        b = Buffer{};
    }
    if (mapping_) munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    mappingSize_ = 0;
}

// Two buffers in one shared-memory file: one the compositor shows, one to fill.
bool ShmPresenter::makeBuffers(int width, int height) {
    dropBuffers();
    const int stride = width * 4;
    const size_t one = static_cast<size_t>(stride) * height;
    const int fd = memfd_create("talmir-screen", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(2 * one)) != 0) {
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
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(2 * one));
    for (int i = 0; i < 2; ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width, height,
                                             stride, WL_SHM_FORMAT_XRGB8888);
        b.pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mapping_) + i * one);
        wl_buffer_add_listener(b.buffer, &bufferListener, &b);
    }
    wl_shm_pool_destroy(pool);
    close(fd);
    return true;
}

SDL_Surface* ShmPresenter::image() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (image_ && image_->w == width && image_->h == height) return image_;
    if (image_) SDL_FreeSurface(image_);
    image_ = nullptr;
    if (width <= 0 || height <= 0 || !makeBuffers(width, height)) return nullptr;
    image_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (image_) SDL_FillRect(image_, nullptr, 0);
    remade_ = true;
    return image_;
}

Buffer* ShmPresenter::freeBuffer() {
    wl_display_dispatch_queue_pending(display_, queue_);
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    // The compositor gives a buffer back once it shows the other: ask it.
    wl_display_roundtrip_queue(display_, queue_);
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    return nullptr;
}

void ShmPresenter::fill(Buffer& b, const std::vector<SDL_Rect>& changed) {
    const auto copy = [&](const SDL_Rect& r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            std::memcpy(b.pixels + static_cast<size_t>(y) * image_->w + r.x,
                        static_cast<const uint8_t*>(image_->pixels) + y * image_->pitch + r.x * 4,
                        static_cast<size_t>(r.w) * 4);
    };
    if (b.allStale) {
        copy({0, 0, image_->w, image_->h});
    } else {
        for (const SDL_Rect& r : b.stale) copy(r);
        for (const SDL_Rect& r : changed) copy(r);
    }
    b.stale.clear();
    b.allStale = false;
}

void ShmPresenter::show(const std::vector<SDL_Rect>& changed) {
    if (!image_ || changed.empty()) return;
    Buffer* b = freeBuffer();
    // Neither is free: the changes wait in both for the next frame.
    for (Buffer& other : buffers_) {
        if (&other == b) continue;
        if (other.stale.size() + changed.size() > kMaxStaleAreas)
            other.allStale = true;
        else
            other.stale.insert(other.stale.end(), changed.begin(), changed.end());
    }
    if (!b) return;
    fill(*b, changed);
    wl_surface_attach(surface_, b->buffer, 0, 0);
    for (const SDL_Rect& r : changed) wl_surface_damage(surface_, r.x, r.y, r.w, r.h);
    wl_surface_commit(surface_);
    b->busy = true;
    wl_display_flush(display_);
}

Presenter::Outcome ShmPresenter::present(gdi::Screen& screen, const std::vector<Rect>& areas,
                                         Extent extent) {
    SDL_Surface* surface = image();
    if (!surface) return Outcome::NotYet;
    const bool whole = extent == Extent::Everything || remade_;
    remade_ = false;
    if (whole) {
        // The window may be larger than the screen.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        areas_.assign(1, screen.bounds());
    } else {
        areas_.assign(areas.begin(), areas.end());
    }
    const Rect limit =
        intersect(screen.bounds(), Rect{0, 0, surface->w / scale_, surface->h / scale_});
    updated_.clear();
    for (const Rect& r : areas_) {
        const Rect area = intersect(r, limit);
        if (area.empty()) continue;
        copy_.copy(screen, surface, area);
        updated_.push_back(
            {area.left * scale_, area.top * scale_, area.width() * scale_, area.height() * scale_});
    }
    if (areas_.empty()) return Outcome::Shown;
    // Until the window is shown the picture is only kept.
    if (!mapped_) return Outcome::NotYet;
    if (whole) updated_.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    show(updated_);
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
