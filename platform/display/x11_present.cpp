#include "display/x11_present.h"

// Before Xlib, whose macros (TrueColor, None...) would clash with its names.
#include "display/changed_copy.h"
#include "display/doubled_copy.h"
#include "gdi/rgb_lookup.h"
#include "gdi/screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>

namespace platform::display::x11 {

namespace {

// Errors of the set-up requests, which would otherwise end the process (a
// server on another machine refuses to attach our memory, for one), and
// those that closing the connection brings in.
bool errorSeen = false;

int noteError(Display*, XErrorEvent*) {
    errorSeen = true;
    return 0;
}

// SDL makes its windows DirectColor where the server offers it, with
// colour maps that show each channel's value as it is: to what writes the
// pixels, the same as TrueColor.
bool isPlainTrueColour(const XWindowAttributes& a) {
    return a.depth == 24 && a.visual &&
           (a.visual->c_class == TrueColor || a.visual->c_class == DirectColor) &&
           a.visual->red_mask == 0xff0000 && a.visual->green_mask == 0x00ff00 &&
           a.visual->blue_mask == 0x0000ff;
}

constexpr XFixed kOne = 1 << 16;

// The server samples each window pixel's centre through the transform, in
// 16.16 fixed point. 1/N is exact there for powers of two; for other scales
// the truncated 1/N drifts with the distance from the window's edge (at
// scale 6 a sample lands in the neighbouring pixel from 8192 host pixels
// on). A projective transform would divide exactly, but the server's
// general path for it costs about seven times the plain scaling. So the
// presenter scales only where every sample of `extent` host pixels keeps a
// safe distance from its pixel's edges; elsewhere the other way stays.
bool samplesStayInTheirPixels(int scale, int extent) {
    const int64_t f = kOne / scale;
    constexpr int64_t kSafety = 2;  // in 1/65536 of a pixel, for the server's rounding
    for (int64_t d = 0; d < extent; ++d) {
        const int64_t sample = f * (2 * d + 1) / 2;  // the centre, in 16.16
        const int64_t pixel = d / scale;
        if (sample < pixel * kOne + kSafety || sample > (pixel + 1) * kOne - kSafety) return false;
    }
    return true;
}

bool hasScalingRender(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRenderQueryExtension(display, &eventBase, &errorBase)) return false;
    if (!XRenderQueryVersion(display, &major, &minor)) return false;
    return major > 0 || minor >= 6;  // picture transforms and filters
}

// What one more rectangle costs the server beyond its pixels (a request
// read, checked and set up, and at a larger scale a composite too), as
// screen pixels of the same cost: two changed parts of a frame go as one
// rectangle when the pixels between cost less than this.
int showCost(int scale) {
    constexpr int kPutCost = 2048;
    return std::max(kPutCost / (scale * scale), 256);
}

class ShmPresenter final : public Presenter {
public:
    // `display`: a connection of the presenter's own, which it closes.
    ShmPresenter(Display* display, Window window, int scale, DisplayKind kind, size_t stagingBytes)
        : display_(display),
          window_(window),
          scale_(scale),
          kind_(kind),
          stagingBytes_(stagingBytes),
          changed_(showCost(scale)) {}
    ~ShmPresenter() override;

    bool setUp(const XWindowAttributes& window, int width, int height);
    void present(gdi::Screen& screen, const std::vector<Rect>& areas, bool whole, int windowWidth,
                 int windowHeight) override;
    bool idle() override;

private:
    void waitUntilIdle();
    bool drawsStraightIntoTheImage(gdi::Screen& screen);
    void clipAreas(const gdi::Screen& screen, const std::vector<Rect>& areas, bool whole);
    void fillOneColour(const gdi::Screen& screen);
    void stageAndPut(const gdi::Screen& screen);
    void stage(const gdi::Screen& screen, const Rect& band, uint32_t* at);
    void putStaged(size_t offset, const Rect& band, bool last);
    void putInPlace();
    void enlargeInTheServer();
    void blackenBeyond(int screenWidth, int screenHeight, int windowWidth, int windowHeight);

    Display* display_;
    Window window_;
    int scale_;
    DisplayKind kind_;     // what the server is asked to hold is for this kind only
    size_t stagingBytes_;  // palette screen: how much of the segment it writes
    XShmSegmentInfo shm_{};
    // The segment as this process maps it: a true-colour screen at scale 1
    // may draw into it and keep it after the presenter is gone.
    std::shared_ptr<uint32_t[]> mapping_;
    XImage* image_ = nullptr;
    GC gc_ = nullptr;
    // A true-colour screen above scale 1: the server's copy of the image (a
    // pixmap), and how it is drawn.
    Picture source_ = 0;
    Picture target_ = 0;
    Drawable putTarget_ = 0;  // where the image goes: the window or the pixmap
    // The last put that reads the image (0: none yet); requests are done in
    // order, so once it is done so are all before it.
    unsigned long awaitedSerial_ = 0;
    // Above scale 1 the image holds what the window shows, and a frame
    // writes and sends only what differs from it: each pixel sent costs
    // the server scale x scale pixels to write, far more than finding it
    // costs here. At scale 1 finding costs about what it saves the server,
    // and the areas go whole.
    ChangedCopy changed_;
    // A palette screen above scale 1 is enlarged here and put as it is: the
    // server then copies scale x scale times the bytes, but a plain copy of
    // a row costs it far less than its scaling of the same pixels.
    EnlargedRows enlarged_;
    std::vector<Rect> areas_;  // reused every frame
};

ShmPresenter::~ShmPresenter() {
    // Closing the connection frees everything made on it in the server;
    // only the GC also holds memory of Xlib's here. The window may be gone
    // by now (the daemon's, or SDL's destroyed first): an error about it
    // must not end the process on the way out.
    const auto previous = XSetErrorHandler(noteError);
    if (gc_) XFreeGC(display_, gc_);
    XCloseDisplay(display_);
    XSetErrorHandler(previous);
    if (image_) XDestroyImage(image_);
    if (shm_.shmaddr && !mapping_) shmdt(shm_.shmaddr);
}

bool ShmPresenter::setUp(const XWindowAttributes& window, int width, int height) {
    image_ = XShmCreateImage(display_, window.visual, static_cast<unsigned>(window.depth), ZPixmap,
                             nullptr, &shm_, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
    // Pixels are written as this machine's 32-bit 0x00RRGGBB words.
    const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (!image_ || image_->bits_per_pixel != 32 || image_->byte_order != nativeOrder ||
        image_->bytes_per_line % 4 != 0)
        return false;
    // A palette screen's staging holds at least one of its rows enlarged
    // (scale x scale rows of the window), and a frame's areas enlarged where
    // the segment has room.
    const size_t pitch = static_cast<size_t>(image_->bytes_per_line);
    const size_t enlarged = static_cast<size_t>(scale_) * scale_;
    const size_t segment = pitch * std::max<size_t>(height, enlarged);
    shm_.shmid = shmget(IPC_PRIVATE, segment, IPC_CREAT | 0600);
    if (shm_.shmid < 0) return false;
    stagingBytes_ = std::clamp(stagingBytes_ * enlarged, pitch * enlarged, segment);
    void* address = shmat(shm_.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        return false;
    }
    shm_.shmaddr = image_->data = static_cast<char*>(address);
    shm_.readOnly = True;
    mapping_ = std::shared_ptr<uint32_t[]>(static_cast<uint32_t*>(address),
                                           [](uint32_t* at) { shmdt(at); });

    errorSeen = false;
    const auto previous = XSetErrorHandler(noteError);
    const bool attached = XShmAttach(display_, &shm_) != 0;
    XGCValues values;
    values.foreground = 0;  // black in 24-bit true colour
    values.graphics_exposures = False;
    gc_ = XCreateGC(display_, window_, GCForeground | GCGraphicsExposures, &values);
    putTarget_ = window_;
    if (scale_ > 1 && kind_ != DisplayKind::Palette) {
        XRenderPictFormat* format = XRenderFindVisualFormat(display_, window.visual);
        if (!format) errorSeen = true;
        if (format) {
            const Pixmap pixmap =
                XCreatePixmap(display_, window_, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), static_cast<unsigned>(window.depth));
            source_ = XRenderCreatePicture(display_, pixmap, format, 0, nullptr);
            target_ = XRenderCreatePicture(display_, window_, format, 0, nullptr);
            // Window pixels map back to screen pixels: divide by the scale
            // (see samplesStayInTheirPixels).
            XTransform transform{};
            transform.matrix[0][0] = kOne / scale_;
            transform.matrix[1][1] = kOne / scale_;
            transform.matrix[2][2] = kOne;
            XRenderSetPictureTransform(display_, source_, &transform);
            XRenderSetPictureFilter(display_, source_, FilterNearest, nullptr, 0);
            putTarget_ = pixmap;
        }
    }
    XSync(display_, False);
    // The server holds its own attachment from here on; the segment goes
    // when both sides are done with it, even if this process dies.
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    XSetErrorHandler(previous);
    // On failure what was made goes with the connection.
    return !errorSeen && attached;
}

bool ShmPresenter::idle() {
    if (LastKnownRequestProcessed(display_) >= awaitedSerial_) return true;
    // Only completions come on this connection; reading them is all that
    // tells Xlib the requests done. Nothing waits here. Xlib reads the
    // socket only while its queue is empty, and a round trip leaves what it
    // read there: left so, the next completion would go unread frame after
    // frame, each frame paying a round trip.
    XEvent event;
    while (XEventsQueued(display_, QueuedAlready) > 0) XNextEvent(display_, &event);
    XEventsQueued(display_, QueuedAfterReading);
    return LastKnownRequestProcessed(display_) >= awaitedSerial_;
}

void ShmPresenter::waitUntilIdle() {
    // Once the server has answered, it has done every request before.
    if (!idle()) XSync(display_, False);
}

void ShmPresenter::blackenBeyond(int screenWidth, int screenHeight, int windowWidth,
                                 int windowHeight) {
    const int shownWidth = screenWidth * scale_;
    const int shownHeight = screenHeight * scale_;
    if (windowWidth > shownWidth)
        XFillRectangle(display_, window_, gc_, shownWidth, 0,
                       static_cast<unsigned>(windowWidth - shownWidth),
                       static_cast<unsigned>(windowHeight));
    if (windowHeight > shownHeight)
        XFillRectangle(display_, window_, gc_, 0, shownHeight,
                       static_cast<unsigned>(std::min(windowWidth, shownWidth)),
                       static_cast<unsigned>(windowHeight - shownHeight));
}

// A true-colour screen at scale 1 is drawn straight into the image, which
// then holds what the window is to show: nothing is copied, and the drawing
// translates its pixels there around this process's cache as the palette
// screen's copy does. The server may still be reading the last frame's put
// when the next frame's drawing starts; what it reads then is newer pixels
// of areas that this frame puts again, so the window ends with the picture.
bool ShmPresenter::drawsStraightIntoTheImage(gdi::Screen& screen) {
    if (scale_ != 1 || screen.hasPalette() || image_->bytes_per_line != screen.width() * 4)
        return false;
    if (screen.rgbRow(0) != mapping_.get()) screen.movePixelsInto(mapping_);
    return screen.rgbRow(0) == mapping_.get();
}

void ShmPresenter::clipAreas(const gdi::Screen& screen, const std::vector<Rect>& areas,
                             bool whole) {
    const Rect bounds = screen.bounds();
    areas_.clear();
    if (whole) areas_.push_back(bounds);
    if (!whole)
        for (const Rect& r : areas) {
            const Rect area = intersect(r, bounds);
            if (!area.empty()) areas_.push_back(area);
        }
}

// The areas in areas_ translated into the image one after another, each
// with rows as long as its own, and put from there. Where the image is full
// the server is waited for: it has then read everything put so far.
void ShmPresenter::stageAndPut(const gdi::Screen& screen) {
    constexpr size_t kLine = 64;  // streaming stores fill whole lines
    auto* base = reinterpret_cast<uint32_t*>(image_->data);
    size_t used = 0;
    for (size_t i = 0; i < areas_.size(); ++i) {
        const Rect& a = areas_[i];
        const size_t rowBytes = static_cast<size_t>(a.width()) * 4 * scale_ * scale_;
        for (int top = a.top; top < a.bottom;) {
            if (stagingBytes_ - used < rowBytes) {
                XSync(display_, False);
                used = 0;
            }
            const int rows = static_cast<int>(
                std::min<size_t>((stagingBytes_ - used) / rowBytes, a.bottom - top));
            const Rect band{a.left, top, a.right, top + rows};
            stage(screen, band, base + used / 4);
            top += rows;
            putStaged(used, band, i + 1 == areas_.size() && top == a.bottom);
            used = std::min(stagingBytes_, (used + rowBytes * rows + kLine - 1) / kLine * kLine);
        }
    }
}

// The band's rows packed, each as scale_ rows of the window.
void ShmPresenter::stage(const gdi::Screen& screen, const Rect& band, uint32_t* at) {
    if (scale_ == 1) {
        screen.readRgbForHost(band, at, band.width());
        return;
    }
    enlarged_.write(screen, band, scale_, at, static_cast<size_t>(band.width()) * scale_);
    gdi::RgbLookup::finishHostWrites();
}

// All of a palette screen to be shown: the window is first filled with the
// colour of the screen's corner, and only what differs from it is sent as
// pixels. The saver starts all black: its first picture is one fill, which
// the server does at once, instead of the whole screen through the staging
// area in bands, each waiting for the server.
void ShmPresenter::fillOneColour(const gdi::Screen& screen) {
    const uint8_t index = screen.indexRow(0)[0];
    const uint32_t colour = screen.paletteRgb()[index];
    XSetForeground(display_, gc_, colour);
    XFillRectangle(display_, window_, gc_, 0, 0, static_cast<unsigned>(screen.width() * scale_),
                   static_cast<unsigned>(screen.height() * scale_));
    XSetForeground(display_, gc_, 0);  // black beyond the screen, as set up
    changed_.findOtherThan(screen, index, areas_);
}

// The image holds the screen's pixels where the screen has them.
void ShmPresenter::putInPlace() {
    for (size_t i = 0; i < areas_.size(); ++i) {
        const Rect& a = areas_[i];
        const bool last = i + 1 == areas_.size();
        if (last) awaitedSerial_ = NextRequest(display_);
        XShmPutImage(display_, putTarget_, gc_, image_, a.left, a.top, a.left, a.top,
                     static_cast<unsigned>(a.width()), static_cast<unsigned>(a.height()),
                     last ? True : False);
    }
}

// The image's header describes the band alone, its rows packed and
// enlarged; the server finds the pixels by their offset in the segment.
void ShmPresenter::putStaged(size_t offset, const Rect& band, bool last) {
    char* const data = image_->data;
    const int width = image_->width;
    const int height = image_->height;
    const int pitch = image_->bytes_per_line;
    const int n = scale_;
    image_->data = data + offset;
    image_->width = band.width() * n;
    image_->height = band.height() * n;
    image_->bytes_per_line = band.width() * n * 4;
    if (last) awaitedSerial_ = NextRequest(display_);
    XShmPutImage(display_, window_, gc_, image_, 0, 0, band.left * n, band.top * n,
                 static_cast<unsigned>(image_->width), static_cast<unsigned>(image_->height),
                 last ? True : False);
    image_->data = data;
    image_->width = width;
    image_->height = height;
    image_->bytes_per_line = pitch;
}

void ShmPresenter::present(gdi::Screen& screen, const std::vector<Rect>& areas, bool whole,
                           int windowWidth, int windowHeight) {
    // The image is the screen's size, and what the server holds is made for
    // its kind: a screen of another size or kind is not shown.
    if (screen.width() != image_->width || screen.height() != image_->height ||
        screen.hasPalette() != (kind_ == DisplayKind::Palette))
        return;
    if (whole) blackenBeyond(screen.width(), screen.height(), windowWidth, windowHeight);
    if (areas.empty() && !whole) {
        XFlush(display_);
        return;
    }
    // Whole: the window may hold anything, so everything is sent again,
    // though the image may be up to date.
    const auto scope = whole ? ChangedCopy::Scope::Everything : ChangedCopy::Scope::Changes;
    if (drawsStraightIntoTheImage(screen)) {
        clipAreas(screen, areas, whole);
        gdi::RgbLookup::finishHostWrites();
        putInPlace();
    } else if (!screen.hasPalette() && scale_ > 1) {
        waitUntilIdle();  // the server may still be reading the last frame's pixels
        changed_.copy(screen, reinterpret_cast<uint32_t*>(image_->data), image_->bytes_per_line / 4,
                      areas, scope, areas_);
        putInPlace();
        enlargeInTheServer();
    } else {
        waitUntilIdle();
        if (scale_ == 1)
            clipAreas(screen, areas, whole);
        else
            changed_.findChanges(screen, areas, scope, areas_);
        // Everything (whole, a new palette): most of it is one colour.
        if (screen.hasPalette() && areas_.size() == 1 && areas_[0] == screen.bounds())
            fillOneColour(screen);
        stageAndPut(screen);
    }
    XFlush(display_);
}

// A true-colour screen's image is the screen's size: the server draws the
// areas put into its pixmap into the window, enlarged.
void ShmPresenter::enlargeInTheServer() {
    const int n = scale_;
    for (const Rect& a : areas_)
        XRenderComposite(display_, PictOpSrc, source_, 0, target_, a.left * n, a.top * n, 0, 0,
                         a.left * n, a.top * n, static_cast<unsigned>(a.width() * n),
                         static_cast<unsigned>(a.height() * n));
}

}  // namespace

std::unique_ptr<Presenter> Presenter::create(Display* display, unsigned long window,
                                             int screenWidth, int screenHeight, int scale,
                                             DisplayKind kind, size_t stagingBytes) {
    if (!display || !window || screenWidth <= 0 || screenHeight <= 0 || scale < 1) return nullptr;
    // A connection of its own, which the caller's event loop never waits
    // on: the completion of a frame's puts then waits there until the next
    // frame looks for it, instead of waking the program a second time each
    // frame. Everything below is asked on it: the window's visual, for one,
    // is known to each connection by its own record.
    XSync(display, False);  // the window exists for every client from here
    Display* own = XOpenDisplay(DisplayString(display));
    if (!own) return nullptr;
    XWindowAttributes attributes;
    const bool usable =
        XShmQueryExtension(own) && XGetWindowAttributes(own, window, &attributes) &&
        isPlainTrueColour(attributes) &&
        (scale == 1 || kind == DisplayKind::Palette ||
         (hasScalingRender(own) &&
          samplesStayInTheirPixels(scale, std::max(screenWidth, screenHeight) * scale)));
    if (!usable) {
        XCloseDisplay(own);
        return nullptr;
    }
    auto presenter = std::make_unique<ShmPresenter>(own, window, scale, kind, stagingBytes);
    if (!presenter->setUp(attributes, screenWidth, screenHeight)) return nullptr;
    return presenter;
}

}  // namespace platform::display::x11
