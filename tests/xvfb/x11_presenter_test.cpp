// The X presentation path on its own: frame after frame of random changes
// go through it into a window of the test's, and the window must show
// exactly the screen with each pixel as N x N, black beyond it, after every
// frame. A wrong transform, filter or offset, or pixels of an older frame,
// show as a pixel that differs.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "display/x11_present.h"
#include "gdi/screen.h"
#include "saver_fixture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

// A mapped window of the test's own (over the whole of the server's screen
// corner), of the default visual or of the DirectColor one that SDL makes
// its windows with where the server has one.
class Pane {
public:
    Pane(Display* display, int width, int height, bool directColour) : display_(display) {
        const Window root = DefaultRootWindow(display);
        XVisualInfo info{};
        info.visual = DefaultVisual(display, DefaultScreen(display));
        if (directColour &&
            !XMatchVisualInfo(display, DefaultScreen(display), 24, DirectColor, &info))
            return;
        XSetWindowAttributes attributes{};
        attributes.colormap = XCreateColormap(display, root, info.visual, AllocNone);
        attributes.background_pixel = 0x336699;  // must not show
        attributes.override_redirect = True;
        window_ = XCreateWindow(display, root, 0, 0, width, height, 0, 24, InputOutput, info.visual,
                                CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect,
                                &attributes);
        XMapRaised(display, window_);
        XSync(display, False);
    }
    ~Pane() {
        if (window_) XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;
    Window id() const { return window_; }  // 0: no such visual here

private:
    Display* display_;
    Window window_ = 0;
};

// Xlib's name of a visual class, which would hide the screen kind's.
#undef TrueColor

namespace {

using namespace x_host;
using platform::Rect;
using platform::display::x11::Presenter;
using platform::gdi::Screen;

class PresenterOnX : public OnXServer {
protected:
    ServerOptions serverOptions() const override { return {3840, 2160, {}}; }

    void SetUp() override {
        OnXServer::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        x_ = std::make_unique<XConnection>(display());
        ASSERT_NE(x_->get(), nullptr);
    }
    void TearDown() override {
        x_.reset();
        OnXServer::TearDown();
    }

    // The presenter learns, without waiting, that it may write its image
    // again, though nobody reads the caller's connection.
    bool becomesIdle(Presenter& presenter) {
        return within(2s, [&] { return presenter.idle(); });
    }

    std::unique_ptr<XConnection> x_;
};

// Random pixels in `area` of the screen, marked as drawn.
void scribble(Screen& screen, const Rect& area, std::mt19937& random) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (screen.hasPalette())
                screen.indexRow(y)[x] = static_cast<uint8_t>(random());
            else
                screen.rgbRow(y)[x] = random() & 0xFFFFFF;
        }
    screen.markDirty(area);
}

// The first pixel where the window differs from the screen enlarged, as text.
std::string firstDifference(const Picture& shown, const Screen& screen, int scale) {
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const bool inside = x < screen.width() * scale && y < screen.height() * scale;
            const uint32_t expected = inside ? screen.rgbAt(x / scale, y / scale) : 0;
            if (shown.at(x, y) != expected) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: shown %06x, expected %06x", x, y,
                              shown.at(x, y), expected);
                return text;
            }
        }
    return "";
}

struct Case {
    int scale;
    platform::DisplayKind kind;
    bool directColour;
    int width = 700 / scale;  // the screen's
    int height = 500 / scale;
    int margin = 31;  // host pixels of the window beyond the screen enlarged, each way
    size_t staging = Presenter::kStagingBytes;
};

// A few rows of the screen: a whole repaint goes in many bands, and a frame's
// areas fill the image and wait for the server on the way.
constexpr size_t kSmallStaging = 24 * 1024;

TEST_F(PresenterOnX, ShowsEveryFrameExactlyEnlargedWithBlackBeyond) {
    const Case cases[] = {{1, platform::DisplayKind::Palette, false},
                          // Drawn straight into the image, which is then put as it is.
                          {1, platform::DisplayKind::TrueColor, false},
                          {2, platform::DisplayKind::Palette, false},
                          {2, platform::DisplayKind::TrueColor, false},
                          {3, platform::DisplayKind::Palette, false},
                          {1, platform::DisplayKind::Palette, true},
                          {2, platform::DisplayKind::Palette, true},
                          // The saver's own case on a 4K screen: the window is the screen doubled.
                          {2, platform::DisplayKind::Palette, true, 1920, 1080, 0},
                          // A scale that 16.16 fixed point cannot divide by, across 4K.
                          {3, platform::DisplayKind::Palette, true, 1280, 720, 0},
                          {1, platform::DisplayKind::Palette, false, 700, 500, 31, kSmallStaging},
                          {2, platform::DisplayKind::Palette, false, 350, 250, 31, kSmallStaging}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) +
                     (c.kind == platform::DisplayKind::Palette ? ", palette" : ", true colour") +
                     (c.directColour ? ", DirectColor window" : "") + ", screen " +
                     std::to_string(c.width) + " x " + std::to_string(c.height) + ", staging " +
                     std::to_string(c.staging));
        // The window may be larger than the screen enlarged, as a
        // full-screen window with a smaller screen is.
        const int width = c.width;
        const int height = c.height;
        const int windowWidth = width * c.scale + c.margin;
        const int windowHeight = height * c.scale + c.margin;
        Pane window(x_->get(), windowWidth, windowHeight, c.directColour);
        ASSERT_NE(window.id(), 0u) << "the server has no DirectColor visual";
        Screen screen(width, height, c.kind);
        std::mt19937 random(c.scale * 7 + static_cast<int>(c.kind));
        if (screen.hasPalette()) {
            PALETTEENTRY* palette = screen.systemPaletteForUpdate();
            for (int i = 0; i < 256; ++i) {
                const uint32_t rgb = random();
                palette[i] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                              static_cast<uint8_t>(rgb), 0};
            }
        }
        auto presenter =
            Presenter::create(x_->get(), window.id(), width, height, c.scale, c.kind, c.staging);
        ASSERT_NE(presenter, nullptr);
        std::vector<Rect> dirty;
        scribble(screen, screen.bounds(), random);
        screen.takeDirty(dirty);
        presenter->present(screen, dirty, true, windowWidth, windowHeight);
        for (int frame = 0; frame < 6; ++frame) {
            // A few areas a frame, some of them over the screen's edges, as
            // sprites entering and leaving are.
            for (int k = 0; k < 4; ++k) {
                const int x = static_cast<int>(random() % width) - 10;
                const int y = static_cast<int>(random() % height) - 10;
                scribble(screen,
                         intersect(Rect{x, y, x + 5 + static_cast<int>(random() % 60),
                                        y + 5 + static_cast<int>(random() % 40)},
                                   screen.bounds()),
                         random);
            }
            screen.takeDirty(dirty);
            // Every other frame follows at once, while the server may still
            // be reading the one before.
            if (frame % 2 == 0) presenter->present(screen, dirty, false, 0, 0);
            if (frame % 2 == 0) continue;
            presenter->present(screen, dirty, false, 0, 0);
            ASSERT_TRUE(becomesIdle(*presenter)) << "no completion seen after frame " << frame;
            // The caller's connection, which the program's event loop
            // sleeps on, is woken by nothing the presenter asked for.
            EXPECT_EQ(XEventsQueued(x_->get(), QueuedAfterFlush), 0) << "frame " << frame;
            const Picture shown = capture(x_->get(), window.id());
            ASSERT_EQ(shown.width, windowWidth);
            EXPECT_EQ(firstDifference(shown, screen, c.scale), "") << "frame " << frame;
        }
        presenter.reset();
        XSync(x_->get(), False);
    }
}

// Sprites moving over black, as the saver's are: each frame marks the box of
// a sprite's old and new place, in which most pixels keep what they held,
// so above scale 1 only a part of each box is written and sent. After many
// frames the window must still show exactly the screen.
void moveSprites(Screen& screen, std::vector<Rect>& sprites, int frame) {
    for (size_t i = 0; i < sprites.size(); ++i) {
        Rect& s = sprites[i];
        const Rect old = s;
        const int dx = static_cast<int>(i % 3) + 2;
        const int dy = static_cast<int>(i % 2) + 1;
        s = s.offset(dx, dy);
        if (s.right > screen.width()) s = s.offset(-s.left, 0);
        if (s.bottom > screen.height()) s = s.offset(0, -s.top);
        for (int y = old.top; y < old.bottom; ++y)
            for (int x = old.left; x < old.right; ++x)
                if (screen.hasPalette())
                    screen.indexRow(y)[x] = 0;
                else
                    screen.rgbRow(y)[x] = 0;
        // A pattern that moves with the sprite and changes with the frame.
        for (int y = s.top; y < s.bottom; ++y)
            for (int x = s.left; x < s.right; ++x) {
                const uint32_t v = ((x - s.left) / 4 + (y - s.top) / 3 + frame / 5 + i) % 7;
                if (screen.hasPalette())
                    screen.indexRow(y)[x] = static_cast<uint8_t>(v * 30 + 10);
                else
                    screen.rgbRow(y)[x] = v * 0x251307 + 0x102030;
            }
        screen.markDirty(boundingBox(old, s));
    }
}

TEST_F(PresenterOnX, AfterManyFramesOfMovingSpritesTheWindowShowsTheScreen) {
    for (int scale : {1, 2})
        for (platform::DisplayKind kind :
             {platform::DisplayKind::Palette, platform::DisplayKind::TrueColor})
            for (size_t staging : {Presenter::kStagingBytes, kSmallStaging}) {
                SCOPED_TRACE(
                    "scale " + std::to_string(scale) +
                    (kind == platform::DisplayKind::Palette ? ", palette" : ", true colour") +
                    ", staging " + std::to_string(staging));
                const int width = 640 / scale;
                const int height = 480 / scale;
                Pane window(x_->get(), width * scale, height * scale, false);
                Screen screen(width, height, kind);
                auto presenter =
                    Presenter::create(x_->get(), window.id(), width, height, scale, kind, staging);
                ASSERT_NE(presenter, nullptr);
                std::vector<Rect> dirty;
                presenter->present(screen, dirty, true, width * scale, height * scale);
                std::vector<Rect> sprites;
                for (int i = 0; i < 6; ++i)
                    sprites.push_back(Rect{i * 47 % width, i * 31 % height, 0, 0});
                for (Rect& s : sprites) s = {s.left, s.top, s.left + 40, s.top + 30};
                for (int frame = 1; frame <= 240; ++frame) {
                    moveSprites(screen, sprites, frame);
                    // Halfway, a new palette: every pixel's colour changes.
                    if (frame == 120 && screen.hasPalette()) {
                        PALETTEENTRY* palette = screen.systemPaletteForUpdate();
                        for (int i = 0; i < 256; ++i)
                            palette[i] = {static_cast<uint8_t>(i), 0, static_cast<uint8_t>(255 - i),
                                          0};
                    }
                    screen.takeDirty(dirty);
                    presenter->present(screen, dirty, false, 0, 0);
                    if (frame % 80 != 0) continue;
                    ASSERT_TRUE(becomesIdle(*presenter));
                    EXPECT_EQ(firstDifference(capture(x_->get(), window.id()), screen, scale), "")
                        << "frame " << frame;
                }
            }
}

// A whole repaint of a screen mostly of one colour (the saver's start is all
// black) fills the window with the colour of the screen's corner and sends
// only the rest as pixels: every other pixel must still show, wherever it
// is (the first and last columns and rows, runs across groups of eight, a
// single pixel), at every scale, and the frames after must build on it.
TEST_F(PresenterOnX, AScreenMostlyOfOneColourShowsExactlyAfterAWholeRepaint) {
    struct OneColourCase {
        int scale;
        int width;
        int height;
        std::vector<Rect> others;  // areas of other colours
    };
    const OneColourCase cases[] = {
        {1, 37, 23, {{1, 0, 2, 1}, {36, 5, 37, 6}, {0, 22, 37, 23}, {5, 9, 21, 12}}},
        {2, 37, 23, {{36, 0, 37, 23}, {0, 1, 1, 2}, {7, 7, 9, 8}, {30, 22, 31, 23}}},
        {3, 53, 29, {{0, 28, 1, 29}, {52, 28, 53, 29}, {8, 3, 24, 4}, {17, 10, 18, 20}}},
        {2, 37, 23, {}},  // nothing but the fill
    };
    for (const OneColourCase& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", screen " + std::to_string(c.width) +
                     " x " + std::to_string(c.height) + ", " + std::to_string(c.others.size()) +
                     " other areas");
        const int windowWidth = c.width * c.scale + 5;
        const int windowHeight = c.height * c.scale + 3;
        Pane window(x_->get(), windowWidth, windowHeight, false);
        Screen screen(c.width, c.height, platform::DisplayKind::Palette);
        PALETTEENTRY* palette = screen.systemPaletteForUpdate();
        for (int i = 0; i < 256; ++i)
            palette[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 7), 0};
        constexpr uint8_t kMost = 7;  // not black, so that the fill's colour shows
        for (int y = 0; y < c.height; ++y) std::fill_n(screen.indexRow(y), c.width, kMost);
        std::mt19937 random(c.scale * 13 + static_cast<int>(c.others.size()));
        for (const Rect& r : c.others)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    screen.indexRow(y)[x] = static_cast<uint8_t>(kMost + 1 + random() % 200);
        auto presenter = Presenter::create(x_->get(), window.id(), c.width, c.height, c.scale,
                                           platform::DisplayKind::Palette);
        ASSERT_NE(presenter, nullptr);
        std::vector<Rect> dirty;
        screen.takeDirty(dirty);
        presenter->present(screen, dirty, true, windowWidth, windowHeight);
        ASSERT_TRUE(becomesIdle(*presenter));
        EXPECT_EQ(firstDifference(capture(x_->get(), window.id()), screen, c.scale), "");
        // A frame after it: one pixel back to the fill's colour, one away.
        screen.indexRow(c.height - 1)[0] = kMost;
        screen.indexRow(c.height / 2)[c.width - 1] = kMost + 3;
        screen.markDirty(Rect{0, c.height - 1, 1, c.height});
        screen.markDirty(Rect{c.width - 1, c.height / 2, c.width, c.height / 2 + 1});
        screen.takeDirty(dirty);
        presenter->present(screen, dirty, false, 0, 0);
        ASSERT_TRUE(becomesIdle(*presenter));
        EXPECT_EQ(firstDifference(capture(x_->get(), window.id()), screen, c.scale), "");
    }
}

// The window is exposed (say): the caller asks for everything again, and the
// screen shows whole though no area changed.
TEST_F(PresenterOnX, AWholeRepaintNeedsNoChangedArea) {
    Pane window(x_->get(), 400, 300, false);
    Screen screen(160, 120, platform::DisplayKind::TrueColor);
    std::mt19937 random(5);
    scribble(screen, screen.bounds(), random);
    auto presenter =
        Presenter::create(x_->get(), window.id(), 160, 120, 2, platform::DisplayKind::TrueColor);
    ASSERT_NE(presenter, nullptr);
    std::vector<Rect> dirty;
    screen.takeDirty(dirty);
    presenter->present(screen, dirty, false, 0, 0);
    // The window's own background again, done before the caller hears of it
    // (the server clears an exposed window before it tells).
    XClearWindow(x_->get(), window.id());
    XSync(x_->get(), False);
    presenter->present(screen, {}, true, 400, 300);
    ASSERT_TRUE(becomesIdle(*presenter));
    EXPECT_EQ(firstDifference(capture(x_->get(), window.id()), screen, 2), "");
}

// A frame that comes while the server still reads the one before waits for
// it; what that wait reads must not hide the next frame's completion, or
// every frame after would wait too.
TEST_F(PresenterOnX, AFrameThatWaitedLeavesTheNextOneFree) {
    Pane window(x_->get(), 320, 240, false);
    Screen screen(320, 240, platform::DisplayKind::Palette);
    auto presenter =
        Presenter::create(x_->get(), window.id(), 320, 240, 1, platform::DisplayKind::Palette);
    ASSERT_NE(presenter, nullptr);
    std::mt19937 random(11);
    std::vector<Rect> dirty;
    for (int frame = 0; frame < 3; ++frame) {
        scribble(screen, Rect{0, 0, 100, 100}, random);
        screen.takeDirty(dirty);
        presenter->present(screen, dirty, false, 0, 0);  // the first two at once
        if (frame == 0) continue;
        // Long enough for the server to have done two small puts.
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(presenter->idle()) << "frame " << frame;
    }
}

// The server cannot divide by 6 exactly in its fixed point: past 8190 host
// pixels a sample would land in the neighbouring pixel, so no presenter is
// made for a true-colour screen that wide at that scale, which the server
// would enlarge. A palette screen is enlarged by the program at any width.
TEST_F(PresenterOnX, RefusesScalesItsServerWouldMisplace) {
    using platform::DisplayKind;
    Pane window(x_->get(), 320, 240, false);
    EXPECT_NE(Presenter::create(x_->get(), window.id(), 1365, 100, 6, DisplayKind::TrueColor),
              nullptr);
    EXPECT_EQ(Presenter::create(x_->get(), window.id(), 1366, 100, 6, DisplayKind::TrueColor),
              nullptr);
    EXPECT_NE(Presenter::create(x_->get(), window.id(), 4096, 100, 8, DisplayKind::TrueColor),
              nullptr);
    EXPECT_NE(Presenter::create(x_->get(), window.id(), 1366, 100, 6, DisplayKind::Palette),
              nullptr);
}

// Without RENDER a true-colour screen is offered scale 1 alone, so that the
// program keeps to its other way for larger scales (the saver's own tests
// show that way); a palette screen, which the program enlarges itself,
// needs nothing of it.
class PresenterWithoutRender : public PresenterOnX {
protected:
    ServerOptions serverOptions() const override { return {640, 480, {"-extension", "RENDER"}}; }
};

TEST_F(PresenterWithoutRender, IsMadeAboveScaleOneOnlyForAPaletteScreen) {
    using platform::DisplayKind;
    Pane window(x_->get(), 320, 240, false);
    EXPECT_EQ(Presenter::create(x_->get(), window.id(), 160, 120, 2, DisplayKind::TrueColor),
              nullptr);
    EXPECT_NE(Presenter::create(x_->get(), window.id(), 320, 240, 1, DisplayKind::TrueColor),
              nullptr);
    // Enlarged by the program, it shows exactly without the extension.
    Screen screen(160, 120, DisplayKind::Palette);
    std::mt19937 random(3);
    scribble(screen, screen.bounds(), random);
    auto presenter = Presenter::create(x_->get(), window.id(), 160, 120, 2, DisplayKind::Palette);
    ASSERT_NE(presenter, nullptr);
    std::vector<Rect> dirty;
    screen.takeDirty(dirty);
    presenter->present(screen, dirty, true, 320, 240);
    ASSERT_TRUE(becomesIdle(*presenter));
    EXPECT_EQ(firstDifference(capture(x_->get(), window.id()), screen, 2), "");
}

// A client that reaches its server over the network cannot share memory
// with it: the server refuses to attach the segment. That refusal is an X
// error, which must leave the presenter unmade and the connection working.
class PresenterOverTcp : public OnXServer {
protected:
    ServerOptions serverOptions() const override { return {640, 480, {"-listen", "tcp"}}; }
};

TEST_F(PresenterOverTcp, IsNotMadeAndTheConnectionStaysUsable) {
    XConnection x("127.0.0.1" + display());
    ASSERT_NE(x.get(), nullptr) << "the server takes no TCP clients here";
    ASSERT_TRUE(XShmQueryExtension(x.get())) << "the refusal must come from the attach";
    Pane window(x.get(), 320, 240, false);
    for (int scale : {1, 2})
        for (auto kind : {platform::DisplayKind::Palette, platform::DisplayKind::TrueColor})
            EXPECT_EQ(Presenter::create(x.get(), window.id(), 160, 120, scale, kind), nullptr);
    EXPECT_EQ(capture(x.get(), window.id()).width, 320);
}

}  // namespace
