// The screen shown on a Wayland surface through shared memory: two buffers
// in one file, the screen written straight into the one the compositor reads
// next. Each buffer keeps the areas it lacks (changed since it was last
// written), so that a frame writes only those and tells the compositor only
// of what changed. Used by the sdl backend's presenter on its sub-surface and
// by the saver's own Wayland window on its surface.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "display/presenter.h"

namespace platform::gdi {
class Screen;
}

namespace platform::display::wayland {

class ShmBuffers {
public:
    // Beside the two buffers, a third of their size that stays black (as the
    // file began: its pages never become this process's).
    enum class Spare { None, Black };

    ShmBuffers(wl_display* display, int scale, Spare spare);
    ~ShmBuffers();
    ShmBuffers(const ShmBuffers&) = delete;
    ShmBuffers& operator=(const ShmBuffers&) = delete;

    // Buffer releases come on `queue` (none set: the display's default
    // queue), which is dispatched here when a free buffer is looked for.
    void useQueue(wl_event_queue* queue) { queue_ = queue; }
    // Buffers of this size in host pixels (new ones when it changed); false
    // when none can be had.
    bool fit(wl_shm* shm, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    wl_buffer* black() const { return black_; }
    // No buffers until the next fit.
    void drop() {
        dropBuffers();
        width_ = height_ = 0;
    }

    // Writes what the free buffer lacks of `areas` (everything, for
    // Extent::Everything) into it, attaches it to `surface`, damages what
    // changed and commits. Neither buffer free: the changes wait in both for
    // the next frame.
    Presenter::Outcome present(wl_surface* surface, gdi::Screen& screen,
                               const std::vector<Rect>& areas, Presenter::Extent extent);
    // True once after present committed a buffer.
    bool takeCommitted() { return std::exchange(committed_, false); }

private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint32_t* pixels = nullptr;  // XRGB, width_ to a row
        bool busy = false;           // the compositor still reads it
        bool allStale = true;        // the picture is not in it yet
        std::vector<Rect> stale;     // areas of the screen changed since it was last written
    };
    static void onRelease(void* data, wl_buffer*);
    static const wl_buffer_listener kBufferListener;

    bool makeBuffers(wl_shm* shm, int width, int height);
    void dropBuffers();
    void dispatch();
    void roundtrip();
    Buffer* freeBuffer();
    void leaveStale(const Buffer* written);
    void write(Buffer& b, const gdi::Screen& screen);
    void writeArea(Buffer& b, const gdi::Screen& screen, const Rect& area);

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    int scale_;
    Spare spare_;
    Buffer buffers_[2];
    wl_buffer* black_ = nullptr;
    void* mapping_ = nullptr;
    size_t mappingSize_ = 0;
    bool committed_ = false;
    int width_ = 0;  // the buffers', in host pixels
    int height_ = 0;
    Rect limit_;                     // the part of the screen the buffers hold
    std::vector<Rect> areas_;        // this frame's, reused every frame
    std::vector<uint32_t> scratch_;  // scaled copies: the area as read
    std::vector<uint32_t> widened_;  // ... and one row of it, each pixel repeated scale_ times
};

}  // namespace platform::display::wayland
