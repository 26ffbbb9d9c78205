/*
 * Copies the screen into shared memory for a Wayland compositor to show. fit maps a pool with two
 * buffers; present clips the frame's areas, finds a buffer the compositor has released, writes
 * what that buffer lacks and commits it. What the other buffer misses is noted in its stale list,
 * so the two can alternate without full copies. A buffer is busy from its commit until its release
 * event, which is handled only while events are dispatched. present writes through the mapping
 * unchecked, so a successful fit must come first.
 */
#include "display/wayland_buffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "gdi/screen.h"

namespace platform::display::wayland {

namespace {

// More changed areas than this waiting for a buffer: it is written whole.
constexpr size_t kMaxStaleAreas = 64;

}  // namespace

const wl_buffer_listener ShmBuffers::kBufferListener = {ShmBuffers::onRelease};

// data is the address of an element of buffers_, given in makeBuffers; it stays valid because the
// class can't be copied.
void ShmBuffers::onRelease(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->busy = false;
}

ShmBuffers::ShmBuffers(wl_display* display, int scale, Spare spare)
    : display_(display), scale_(scale), spare_(spare) {}

ShmBuffers::~ShmBuffers() {
    dropBuffers();
}

// Works at any stage, as each handle is tested and then cleared. Resetting to Buffer{} also sets
// allStale, so new buffers are first written whole. The recorded size is left to the callers.
void ShmBuffers::dropBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer) wl_buffer_destroy(b.buffer);
        b = Buffer{};
    }
    if (black_) wl_buffer_destroy(black_);
    black_ = nullptr;
    if (mapping_) munmap(mapping_, mappingSize_);
    mapping_ = nullptr;
    mappingSize_ = 0;
}

// The two buffers, and the black spare after them, which is never mapped.
bool ShmBuffers::makeBuffers(wl_shm* shm, int width, int height) {
    dropBuffers();
    const size_t files = spare_ == Spare::Black ? 3 : 2;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // For 1920 x 1080 a row is 7680 bytes and a buffer 8294400; with the black spare the file
    // takes 24883200.
    const size_t one = rowBytes * static_cast<size_t>(height);
    // The pool's size, and so every offset and stride in it, is a signed
    // 32-bit number in the protocol.
    if (one > static_cast<size_t>(INT32_MAX) / files) return false;
    const auto stride = static_cast<int32_t>(rowBytes);
    const int fd = memfd_create("talmir-screen", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(files * one)) != 0) {
        close(fd);
        return false;
    }
    // Mapped before any protocol object exists, so a failure up to here has only the descriptor to
    // close.
    mapping_ = mmap(nullptr, 2 * one, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    // MAP_FAILED is not null: left in place, dropBuffers would try to unmap it.
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        close(fd);
        return false;
    }
    mappingSize_ = 2 * one;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(files * one));
    if (spare_ == Spare::Black)
        black_ = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(2 * one), width, height,
                                           stride, WL_SHM_FORMAT_XRGB8888);
    for (int i = 0; i < 2; ++i) {
        Buffer& b = buffers_[i];
        b.buffer = wl_shm_pool_create_buffer(pool, static_cast<int32_t>(i * one), width, height,
                                             stride, WL_SHM_FORMAT_XRGB8888);
        b.pixels = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(mapping_) + i * one);
        wl_buffer_add_listener(b.buffer, &kBufferListener, &b);
    }
    // The buffers keep the pool's memory alive on the compositor's side, and our mapping outlives
    // the descriptor, so both can go now.
    wl_shm_pool_destroy(pool);
    close(fd);
    return true;
}

// The old size is cleared first and the new one recorded only once the buffers exist, so after a
// failure width() and height() give 0.
bool ShmBuffers::fit(wl_shm* shm, int width, int height) {
    if (buffers_[0].buffer && width == width_ && height == height_) return true;
    width_ = height_ = 0;
    if (width <= 0 || height <= 0 || !makeBuffers(shm, width, height)) return false;
    width_ = width;
    height_ = height;
    return true;
}

// Handles only events already read from the connection; it never blocks.
void ShmBuffers::dispatch() {
    if (queue_)
        wl_display_dispatch_queue_pending(display_, queue_);
    else
        wl_display_dispatch_pending(display_);
}

// Blocks until the compositor has answered, handling the releases it sent before that.
void ShmBuffers::roundtrip() {
    if (queue_)
        wl_display_roundtrip_queue(display_, queue_);
    else
        wl_display_roundtrip(display_);
}

// Tries the cheap way first and waits for the compositor only when both buffers are busy. Null
// means that both still are.
ShmBuffers::Buffer* ShmBuffers::freeBuffer() {
    dispatch();
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    // The compositor gives a buffer back once it shows the other: ask it.
    roundtrip();
    for (Buffer& b : buffers_)
        if (!b.busy) return &b;
    return nullptr;
}

// The buffers not written this frame lack its areas.
void ShmBuffers::leaveStale(const Buffer* written) {
    // A null written matches neither buffer, so both note the areas. With 60 areas waiting and 5
    // new ones, 65 exceeds the limit and the buffer is marked for a whole write instead.
    for (Buffer& other : buffers_) {
        if (&other == written || other.allStale) continue;
        if (other.stale.size() + areas_.size() > kMaxStaleAreas)
            other.allStale = true;
        else
            other.stale.insert(other.stale.end(), areas_.begin(), areas_.end());
    }
}

// Each platform pixel as scale_ x scale_ host pixels; a scaled area's rows
// are read once, widened, and written scale_ times.
void ShmBuffers::writeArea(Buffer& b, const gdi::Screen& screen, const Rect& area) {
    // limit_ is in screen pixels; clipping to it keeps every write below inside the buffer.
    const Rect part = intersect(area, limit_);
    if (part.empty()) return;
    const int n = scale_;
    if (n == 1) {
        screen.readRgbForHost(part, b.pixels + static_cast<size_t>(part.top) * width_ + part.left,
                              width_);
        return;
    }
    const int width = part.width();
    scratch_.resize(static_cast<size_t>(width) * part.height());
    screen.readRgb(part, scratch_.data(), width);
    widened_.resize(static_cast<size_t>(width) * n);
    for (int y = 0; y < part.height(); ++y) {
        const uint32_t* source = scratch_.data() + static_cast<size_t>(y) * width;
        uint32_t* out = widened_.data();
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < n; ++k) *out++ = source[x];
        // At scale 2 with width_ 1600, a part at left 5, top 10 has its row y = 3 start at 26 *
        // 1600 + 10 = 41610.
        uint32_t* row = b.pixels + static_cast<size_t>((part.top + y) * n) * width_ + part.left * n;
        for (int k = 0; k < n; ++k, row += width_)
            std::memcpy(row, widened_.data(), widened_.size() * 4);
    }
}

void ShmBuffers::write(Buffer& b, const gdi::Screen& screen) {
    if (b.allStale) {
        // The surface may be larger than the screen.
        std::memset(b.pixels, 0, static_cast<size_t>(width_) * height_ * 4);
        writeArea(b, screen, screen.bounds());
    } else {
        // Both lists are read from the screen as it is now, so their order doesn't matter and an
        // overlap costs only a second copy.
        for (const Rect& r : b.stale) writeArea(b, screen, r);
        for (const Rect& r : areas_) writeArea(b, screen, r);
    }
    b.stale.clear();
    b.allStale = false;
}

Presenter::Outcome ShmBuffers::present(wl_surface* surface, gdi::Screen& screen,
                                       const std::vector<Rect>& areas, Presenter::Extent extent) {
    // A surface 1367 wide at scale 2 holds 683 screen pixels; the odd last column keeps the zeros
    // of the whole write.
    limit_ = intersect(screen.bounds(), Rect{0, 0, width_ / scale_, height_ / scale_});
    // Both buffers are marked, since the one not written now lacks the new picture too.
    if (extent == Presenter::Extent::Everything)
        for (Buffer& b : buffers_) b.allStale = true;
    areas_.clear();
    for (const Rect& r : areas) {
        const Rect area = intersect(r, limit_);
        if (!area.empty()) areas_.push_back(area);
    }
    Buffer* b = freeBuffer();
    // Comes before the null test, so that a frame without a free buffer still leaves its areas
    // noted.
    leaveStale(b);
    if (!b) return Presenter::Outcome::Shown;
    const bool whole = b->allStale;
    if (!whole && areas_.empty()) return Presenter::Outcome::Shown;
    write(*b, screen);
    wl_surface_attach(surface, b->buffer, 0, 0);
    if (whole)
        wl_surface_damage(surface, 0, 0, width_, height_);
    else
        for (const Rect& r : areas_)
            wl_surface_damage(surface, r.left * scale_, r.top * scale_, r.width() * scale_,
                              r.height() * scale_);
    wl_surface_commit(surface);
    committed_ = true;
    // From here the compositor may read the pixels; freeBuffer passes this buffer over until
    // onRelease.
    b->busy = true;
    wl_display_flush(display_);
    return Presenter::Outcome::Shown;
}

}  // namespace platform::display::wayland
