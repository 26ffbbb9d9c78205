// The floor the saver's design stands on, for the CPU benchmarks: a program
// that does nothing but what the saver's presentation does at the least, so
// that its share and the X server's show what the design costs by itself.
//
// A window over the whole screen, twelve boxes of a sprite's size moving at a
// sprite's speed, 20 frames a second. Each frame writes every box's bounding
// box of its old and new place (the area the saver marks dirty) into one
// shared-memory image of the screen's size, whole 64-byte lines with
// streaming stores, and puts those areas; at a scale above 1 each pixel is
// written as scale x scale into an image of the window's size, which is put
// as it is, as the saver does with its palette screen.
// The last put asks for a completion, and the next frame waits for it only
// if it has not come. Ends on SIGTERM.
//
// With --server-draws no pixel is written or sent: the server fills what a
// box left with black and the box in its colour, two or three small
// requests a box. That is the least any program showing twelve moving
// sprites 20 times a second could ask of the server, and what is left of
// its cost is the waking, the requests and the server's own writing.
//
// shm_floor [--scale=N] [--server-draws]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <immintrin.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kBoxes = 12;
constexpr int kBoxWidth = 130;
constexpr int kBoxHeight = 150;
constexpr long kFrameNs = 50'000'000;

struct Box {
    int x, y, dx, dy;
    uint32_t colour;
};

struct Area {
    int left, top, right, bottom;
};

// One row of an area: the pixels inside `box` take its colour, the rest
// black, whole lines with streaming stores.
void writeRow(uint32_t* row, int left, int right, int boxLeft, int boxRight, uint32_t colour) {
    auto value = [&](int x) { return x >= boxLeft && x < boxRight ? colour : 0u; };
    int x = left;
    for (; x < right && reinterpret_cast<uintptr_t>(row + x) % 64 != 0; ++x) row[x] = value(x);
    for (; x + 16 <= right; x += 16)
        for (int i = x; i < x + 16; i += 2) {
            const uint64_t two = value(i) | uint64_t(value(i + 1)) << 32;
            _mm_stream_si64(reinterpret_cast<long long*>(row + i), static_cast<long long>(two));
        }
    for (; x < right; ++x) row[x] = value(x);
}

class Floor {
public:
    bool open(int scale, bool serverDraws);
    void run();

private:
    static Area areaOf(const Box& b) { return {b.x, b.y, b.x + kBoxWidth, b.y + kBoxHeight}; }
    // A frame's move, back from the screen's edges.
    void step(Box& b) const;
    void frame();
    void fillFrame();
    void put(const Area& a, bool last);

    Display* display_ = nullptr;
    Window window_ = 0;
    int scale_ = 1;
    bool serverDraws_ = false;
    int width_ = 0;  // the screen's, before enlarging
    int height_ = 0;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    GC gc_ = nullptr;
    unsigned long awaited_ = 0;
    std::vector<Box> boxes_;
};

bool Floor::open(int scale, bool serverDraws) {
    display_ = XOpenDisplay(nullptr);
    if (!display_ || !XShmQueryExtension(display_)) return false;
    scale_ = scale;
    serverDraws_ = serverDraws;
    const int screen = DefaultScreen(display_);
    const int hostWidth = DisplayWidth(display_, screen);
    const int hostHeight = DisplayHeight(display_, screen);
    width_ = hostWidth / scale;
    height_ = hostHeight / scale;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0;
    Visual* visual = DefaultVisual(display_, screen);
    window_ = XCreateWindow(display_, DefaultRootWindow(display_), 0, 0, hostWidth, hostHeight, 0,
                            24, InputOutput, visual, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display_, window_);
    image_ = XShmCreateImage(display_, visual, 24, ZPixmap, nullptr, &shm_, width_ * scale,
                             height_ * scale);
    if (!image_ || image_->bits_per_pixel != 32) return false;
    shm_.shmid =
        shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = True;
    if (!XShmAttach(display_, &shm_)) return false;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    XSync(display_, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    std::memset(image_->data, 0, size_t(image_->bytes_per_line) * image_->height);
    for (int i = 0; i < kBoxes; ++i)
        boxes_.push_back({(i * 331) % (width_ - kBoxWidth), (i * 197) % (height_ - kBoxHeight),
                          7 + i % 5, 5 + i % 4, 0x204080u + 0x0b1703u * unsigned(i)});
    return true;
}

void Floor::step(Box& b) const {
    if (b.x + b.dx < 0 || b.x + b.dx + kBoxWidth > width_) b.dx = -b.dx;
    if (b.y + b.dy < 0 || b.y + b.dy + kBoxHeight > height_) b.dy = -b.dy;
    b.x += b.dx;
    b.y += b.dy;
}

// `a` in window pixels.
void Floor::put(const Area& a, bool last) {
    if (last) awaited_ = NextRequest(display_);
    XShmPutImage(display_, window_, gc_, image_, a.left, a.top, a.left, a.top,
                 unsigned(a.right - a.left), unsigned(a.bottom - a.top), last);
}

void Floor::frame() {
    if (LastKnownRequestProcessed(display_) < awaited_) {
        XEvent event;
        while (XEventsQueued(display_, QueuedAlready) > 0) XNextEvent(display_, &event);
        XEventsQueued(display_, QueuedAfterReading);
        if (LastKnownRequestProcessed(display_) < awaited_) XSync(display_, False);
    }
    auto* pixels = reinterpret_cast<uint32_t*>(image_->data);
    const int pitch = image_->bytes_per_line / 4;
    std::vector<Area> areas;
    for (Box& b : boxes_) {
        const Area old = areaOf(b);
        step(b);
        const Area now = areaOf(b);
        const Area both{std::min(old.left, now.left), std::min(old.top, now.top),
                        std::max(old.right, now.right), std::max(old.bottom, now.bottom)};
        // Each pixel as n x n window pixels.
        const int n = scale_;
        for (int y = both.top * n; y < both.bottom * n; ++y) {
            const bool inside = y / n >= now.top && y / n < now.bottom;
            writeRow(pixels + size_t(y) * pitch, both.left * n, both.right * n,
                     inside ? now.left * n : 0, inside ? now.right * n : 0, b.colour);
        }
        areas.push_back({both.left * n, both.top * n, both.right * n, both.bottom * n});
    }
    _mm_sfence();
    for (size_t i = 0; i < areas.size(); ++i) put(areas[i], i + 1 == areas.size());
    XFlush(display_);
}

// Each box's move as the server's fills: black where it was and is no
// longer (the rows above or below its new place, then the columns beside
// it), then the box in its colour.
void Floor::fillFrame() {
    const int n = scale_;
    auto fill = [&](int left, int top, int right, int bottom) {
        if (right > left && bottom > top)
            XFillRectangle(display_, window_, gc_, left * n, top * n, unsigned(right - left) * n,
                           unsigned(bottom - top) * n);
    };
    for (Box& b : boxes_) {
        const Area old = areaOf(b);
        step(b);
        const Area now = areaOf(b);
        XSetForeground(display_, gc_, 0);
        const int top = std::max(old.top, now.top);
        const int bottom = std::min(old.bottom, now.bottom);
        fill(old.left, old.top, old.right, std::min(old.bottom, now.top));
        fill(old.left, std::max(old.top, now.bottom), old.right, old.bottom);
        fill(old.left, top, std::min(old.right, now.left), bottom);
        fill(std::max(old.left, now.right), top, old.right, bottom);
        XSetForeground(display_, gc_, b.colour);
        fill(now.left, now.top, now.right, now.bottom);
    }
    XFlush(display_);
}

void Floor::run() {
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        next.tv_nsec += kFrameNs;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        if (serverDraws_)
            fillFrame();
        else
            frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    int scale = 1;
    bool serverDraws = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--server-draws") {
            serverDraws = true;
            continue;
        }
        if (a.rfind("--scale=", 0) != 0 || std::atoi(a.c_str() + 8) < 1) {
            std::fprintf(stderr, "usage: shm_floor [--scale=N] [--server-draws]\n");
            return 2;
        }
        scale = std::atoi(a.c_str() + 8);
    }
    Floor floor;
    if (!floor.open(scale, serverDraws)) {
        std::fprintf(stderr, "shm_floor: no shared-memory image on this display\n");
        return 1;
    }
    floor.run();
}
