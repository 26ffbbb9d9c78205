/*
 * Drives the global theScene through a window and checks what it leaves in memory and on the
 * screen. Creating a SceneWindow loads the pictures, sets the palette, launches the particles and
 * starts the timer. RunFrame then moves the sprites, and the tests compare the back buffer with a
 * reference drawn from the particle positions, and the screen with the back buffer. The scene, the
 * virtual clock and the injected faults are shared state, so the fixture puts faults and particles
 * back after a test.
 */
#include "anim/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "anim/random.h"
#include "anim_support.h"
#include "core/clock.h"
#include "core/faults.h"
#include "gdi/screen.h"
#include "kernel/memory.h"
#include "testing/kernel.h"

namespace {

using namespace anim_test;
using platform::DisplayKind;
namespace faults = platform::faults;

// A picture top-down, one byte a pixel, read from an image once.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    // The image stores its bottom row first and pads each row to the stride, so both are undone
    // here: in a picture 480 high, row 0 is read from stored row 479, and the padding bytes are
    // left out. That makes two pictures comparable as plain vectors.
    explicit Picture(const DibImage& image) {
        BITMAPINFOHEADER header = HeaderOf(image);
        width = header.biWidth;
        height = header.biHeight;
        std::vector<uint8_t> block = PixelBlock(image);
        uint32_t stride = DibStride(width);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(block[stride * uint32_t(height - 1 - y) + uint32_t(x)]);
    }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// What the back buffer must hold after a frame, drawn the plain way: black,
// then each particle's frame at its position, later ones over earlier ones,
// frame pixels of 0 transparent.
std::vector<uint8_t> ReferenceBuffer(const std::vector<Picture>& frames, int width, int height) {
    // Starts from index 0 everywhere, so a trace of an earlier frame that the scene failed to
    // erase shows up as a difference.
    std::vector<uint8_t> out(size_t(width) * height, 0);
    for (int i = 0; i < kParticleCount; ++i) {
        const Particle& p = theScene.particles[i];
        // Twelve particles share six pictures: particle 7 is drawn with frame 1.
        const Picture& frame = frames[size_t(i % 6)];
        // Positions are in tenths of a pixel, and the division rounds toward zero: 3200 gives 320,
        // -15 gives -1, and -5 gives 0, not -1. The scene has to round the same way for the
        // buffers to agree.
        int left = p.posX / 10, top = p.posY / 10;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                int bx = left + x, by = top + y;
                // Clips pixel by pixel, because a sprite may hang over any edge or be larger than
                // the whole screen.
                if (bx < 0 || by < 0 || bx >= width || by >= height) continue;
                if (uint8_t v = frame.at(x, y)) out[size_t(by) * width + bx] = v;
            }
        }
    }
    return out;
}

// Copies the scene's pictures once so that long runs need not lock and flip them again for each
// frame. Call it after the window exists, since creation is what loads them.
std::vector<Picture> FramePictures() {
    std::vector<Picture> frames;
    for (const DibImage& frame : theScene.frames) frames.emplace_back(frame);
    return frames;
}

// The colour the back buffer's table gives an index.
uint32_t PictureRgbOf(uint8_t index) {
    const RGBQUAD c = ColourEntry(theScene.backBuffer, index);
    return uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
}

// Undoes what a test may have done to state that outlives it. Without this, an injected fault or
// the missing particles of one test would carry over into the next.
class SceneTest : public ::testing::Test {
protected:
    void TearDown() override {
        faults::clearAll();
        // theScene is global and its particle array is not allocated again by creating a window,
        // so the test that drops the array relies on this line to restore it.
        if (!theScene.particles) theScene.particles.reset(new Particle[kParticleCount]);
    }
};

TEST_F(SceneTest, BuildingTakesSevenHeaderBlocksAndTheParticlesAndSeedsTheGenerator) {
    // The tick count has a bit above the low 16 on purpose: 0x12345 must give the seed 0x2345, and
    // a scene that seeded with the whole value would produce another sequence.
    platform::clock().configure(platform::Clock::Mode::Virtual, 0x12345);
    size_t blocks = platform::testing::liveGlobalBlocks();
    // Takes the first number of the expected sequence before the scene is built. If building did
    // not seed again, the next Random() would return the second number and the comparison would
    // fail.
    SeedRandom(0x2345);
    int expected = Random();
    {
        // A local scene, apart from the global one, so that its destructor runs at the closing
        // brace and the block count can be checked afterwards.
        Scene scene;
        EXPECT_EQ(Random(), expected) << "seeded with the tick count's low 16 bits";
        // Six frame headers and the back buffer's make seven. The pixel blocks are still null at
        // this point, as the checks below confirm.
        EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks + 7);
        for (const DibImage& frame : scene.frames) {
            EXPECT_NE(frame.headerBlock, HGLOBAL{});
            EXPECT_EQ(frame.bitsBlock, HGLOBAL{});
        }
        EXPECT_EQ(scene.backBuffer.bitsBlock, HGLOBAL{});
        EXPECT_EQ(scene.paletteHolder.palette, HPALETTE{});
        EXPECT_EQ(scene.timerId, 0);
        ASSERT_NE(scene.particles, nullptr);
        for (int i = 0; i < kParticleCount; ++i) {
            EXPECT_EQ(scene.particles[i].direction, 0);
            EXPECT_EQ(scene.particles[i].lastX, 0);
            EXPECT_EQ(scene.particles[i].lastY, 0);
        }
    }
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocks);
}

TEST_F(SceneTest, CreationLoadsMatchesLaunchesAndStartsTheTimer) {
    SceneWindow scene(640, 480);
    EXPECT_EQ(theScene.window, scene.window());
    EXPECT_EQ(theScene.clientRect.right, 640);
    EXPECT_EQ(theScene.clientRect.bottom, 480);
    EXPECT_EQ(clientWidth, 640);
    EXPECT_EQ(clientHeight, 480);
    for (int i = 0; i < kParticleCount; ++i) {
        // All particles start in the middle of the window: 640 / 2 = 320 pixels, which is 3200 in
        // tenths, and 480 / 2 = 240 gives 2400.
        EXPECT_EQ(theScene.particles[i].posX, 3200);
        EXPECT_EQ(theScene.particles[i].posY, 2400);
        EXPECT_EQ(theScene.particles[i].speed, 1);
    }
    EXPECT_EQ(HeaderOf(theScene.backBuffer).biWidth, 640);
    EXPECT_EQ(HeaderOf(theScene.backBuffer).biHeight, 480);

    // One palette everywhere: the system palette as realized, every image's table.
    HPALETTE palette = theScene.paletteHolder.palette;
    ASSERT_NE(palette, HPALETTE{});
    std::vector<PALETTEENTRY> entries(256), system(256);
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries.data()), 256);
    // The device context of the whole screen, through which the palette as the system realized it
    // can be read.
    HDC dc = GetDC(HWND{});
    GetSystemPaletteEntries(dc, 0, 256, system.data());
    ReleaseDC(HWND{}, dc);
    for (int j = 0; j < 256; ++j) {
        EXPECT_EQ(entries[j].peRed, system[j].peRed);
        EXPECT_EQ(entries[j].peGreen, system[j].peGreen);
        EXPECT_EQ(entries[j].peBlue, system[j].peBlue);
        for (const DibImage* image :
             {&theScene.frames[0], &theScene.frames[5], &theScene.backBuffer}) {
            RGBQUAD c = ColourEntry(*image, j);
            EXPECT_EQ(c.rgbRed, entries[j].peRed) << j;
            EXPECT_EQ(c.rgbGreen, entries[j].peGreen) << j;
            EXPECT_EQ(c.rgbBlue, entries[j].peBlue) << j;
        }
    }

    EXPECT_NE(theScene.timerId, 0);
    // One timer period in virtual time. Nothing ticks unless the clock is moved by hand.
    platform::clock().advanceTo(platform::clock().now() + 50);
    MSG msg;
    // The message is taken from the queue and not dispatched, so its window and id can be
    // inspected without running a frame.
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, scene.window());
    EXPECT_EQ(msg.wParam, kFrameTimerId);
}

TEST_F(SceneTest, EachFrameShowsThePictureOfItsOwnBitmap) {
    SceneWindow scene(640, 480);
    for (int i = 0; i < kFrameCount; ++i) {
        DibImage original;
        ASSERT_EQ(original.LoadDibResource(kProgram, uint16_t(1001 + i)), 1);
        // Compares colours and not indices: the scene's images carry the shared palette as their
        // table, while the freshly loaded bitmap still has its own, so equal pictures may hold
        // different bytes.
        EXPECT_EQ(PictureRgb(theScene.frames[i]), PictureRgb(original)) << "bitmap " << 1001 + i;
    }
    for (int i = 0; i < kParticleCount; ++i)
        EXPECT_EQ(&theScene.FrameOf(i), &theScene.frames[i % 6]) << "particle " << i;
}

TEST_F(SceneTest, AfterEveryFrameTheBufferHoldsTheTwelveSpritesAndTheScreenShowsIt) {
    // An ordinary screen, one whose rows need padding (641 pixels take 644 bytes), one that the
    // sprites largely fill, and a single pixel where nearly everything is clipped.
    const struct {
        int width, height;
        int frames;
    } cases[] = {{640, 480, 2000}, {641, 479, 300}, {150, 90, 300}, {1, 1, 50}};
    for (auto c : cases) {
        SceneWindow scene(c.width, c.height, DisplayKind::Palette, 7);
        std::vector<Picture> frames = FramePictures();
        ASSERT_EQ(ScreenRgb(), PictureRgb(theScene.backBuffer)) << "painted at creation";
        for (int n = 0; n < c.frames; ++n) {
            scene.RunFrame();
            Picture buffer(theScene.backBuffer);
            // The reference is drawn from nothing after each frame, while the scene works on the
            // buffer it already has, so an erasure that misses a pixel is caught in the frame
            // where it happens.
            ASSERT_EQ(buffer.pixels, ReferenceBuffer(frames, c.width, c.height))
                << c.width << " x " << c.height << ", frame " << n;
            ASSERT_EQ(ScreenRgb(), PictureRgb(theScene.backBuffer))
                << c.width << " x " << c.height << ", frame " << n;
        }
    }
}

// Whichever way and however far the sprites move, every pixel their step
// changed reaches the screen: solid frames (each its own index) over a buffer
// of another index, so that any pixel of a sprite's old or new rectangle left
// unpresented shows; all twelve make the same move from the same place, one
// over another.
TEST_F(SceneTest, EveryStepReachesTheScreenWhicheverWayAndHowFarTheSpritesMove) {
    constexpr int kWidth = 320, kHeight = 240;
    // Neither the background nor the frames 20 to 25 use index 0, which would be transparent in a
    // sprite and is what erasing leaves behind.
    constexpr uint8_t kBackground = 5, kFirstFrame = 20;
    // Directions: 0 right, 45 down, 90 left, 135 up, 22 / 67 / 112 / 157 the
    // diagonals between; a move is cos or sin (tenths) times the speed.
    const struct {
        // Positions are given in whole pixels and turned into tenths below. Direction 22 stands
        // for 44 degrees, so a speed of 161 moves a sprite by roughly 0.72 * 161, about 115
        // pixels, across.
        const char* what;
        int x, y;
        int16_t direction, speed;
    } moves[] = {
        {"right", 100, 60, 0, 9},
        {"left", 100, 60, 90, 9},
        {"down", 100, 60, 45, 9},
        {"up", 100, 60, 135, 9},
        {"down and right", 100, 60, 22, 15},
        {"down and left", 100, 60, 67, 15},
        {"up and left", 100, 60, 112, 15},
        {"up and right", 100, 60, 157, 15},
        {"less than a pixel", 100, 60, 22, 1},
        {"farther than the sprite is wide", 100, 60, 22, 161},
        {"over the left and top edges", -40, -50, 112, 21},
        {"over the right and bottom edges", 260, 170, 22, 21},
        {"off the screen and launched again", kWidth, 60, 0, 21},
    };
    {
        SceneWindow scene(kWidth, kHeight);
        std::set<uint32_t> colours;
        for (int k = 0; k < 6; ++k) colours.insert(PictureRgbOf(kFirstFrame + k));
        colours.insert(PictureRgbOf(kBackground));
        // The later checks compare colours, so two indices that looked alike would hide a pixel
        // left unpresented.
        ASSERT_EQ(colours.size(), 7u) << "the indices show colours of their own";
    }
    for (const auto& m : moves) {
        SceneWindow scene(kWidth, kHeight);
        for (int k = 0; k < 6; ++k)
            MakePicture(theScene.frames[k], kSpriteWidth, kSpriteHeight,
                        [k](int, int) { return uint8_t(kFirstFrame + k); });
        {
            // The lock is held just for the fill and released at the closing brace, before the
            // window paints from the same block.
            BlockLock bits(theScene.backBuffer.bitsBlock);
            std::memset(bits.bytes(), kBackground, DibStride(kWidth) * kHeight);
        }
        // Filling the buffer directly does not touch the screen. This full repaint makes the two
        // equal, so that a difference after the step can come from the step alone.
        InvalidateRect(scene.window(), nullptr, FALSE);
        UpdateWindow(scene.window());
        for (int i = 0; i < kParticleCount; ++i) {
            Particle& p = theScene.particles[i];
            p.posX = m.x * 10;
            p.posY = m.y * 10;
            p.direction = m.direction;
            p.speed = m.speed;
        }
        ASSERT_EQ(ScreenRgb(), PictureRgb(theScene.backBuffer)) << m.what << ": painted";
        scene.RunFrame();
        const Particle& moved = theScene.particles[0];
        // The corner is clamped into the screen because it may lie outside: a sprite at -42, -52
        // is looked for at pixel 0, 0, which it still covers. The topmost sprite there is the last
        // particle's, index 25.
        EXPECT_NE(PixelAt(theScene.backBuffer, std::clamp(moved.posX / 10, 0, kWidth - 1),
                          std::clamp(moved.posY / 10, 0, kHeight - 1)),
                  kBackground)
            << m.what << ": a sprite stands at its new place";
        EXPECT_EQ(ScreenRgb(), PictureRgb(theScene.backBuffer)) << m.what;
    }
}

TEST_F(SceneTest, ATimerMessageWithAnyIdRunsOneFrame) {
    SceneWindow scene(640, 480);
    SendMessage(scene.window(), WM_TIMER, 7, 0);
    // Speed is 1 after the launch and 3 after a single step, so the value shows both that a frame
    // ran and that no second one did.
    for (int i = 0; i < kParticleCount; ++i) EXPECT_EQ(theScene.particles[i].speed, 3);
}

TEST_F(SceneTest, ThePaintShowsTheWholeBufferAndTheErasureFillsBlack) {
    SceneWindow scene(320, 200);
    for (int n = 0; n < 30; ++n) scene.RunFrame();
    RECT all{0, 0, 320, 200};
    HDC dc = GetDC(scene.window());
    // White first, so that the black found afterwards must come from the erasure.
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SendMessage(scene.window(), WM_ERASEBKGND, WPARAM(dc), 0), 0);
    ReleaseDC(scene.window(), dc);
    std::vector<uint32_t> screen = ScreenRgb();
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint32_t p) { return p == 0; }));

    // FALSE asks for no erasure, so the paint by itself has to replace the black.
    InvalidateRect(scene.window(), nullptr, FALSE);
    UpdateWindow(scene.window());
    EXPECT_EQ(ScreenRgb(), PictureRgb(theScene.backBuffer));
    // Keeps the comparison above from passing on an empty, entirely black buffer.
    EXPECT_NE(ScreenRgb(), screen) << "sprites are on the screen";
}

TEST_F(SceneTest, TheFrameTimerIsSetOnceAndStopsWithTheWindow) {
    SceneWindow scene(64, 48);
    theScene.StartFrameTimer(50);  // replaces the running one
    platform::clock().advanceTo(platform::clock().now() + 50);
    MSG msg;
    // One period must yield exactly one message; a first timer still running beside the new one
    // would leave a second in the queue.
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_REMOVE));

    DestroyWindow(scene.window());
    EXPECT_EQ(theScene.timerId, 0);
    // Stopping again with the id already 0 must change nothing.
    theScene.StopFrameTimer();
    EXPECT_EQ(theScene.timerId, 0);
    platform::clock().advanceTo(platform::clock().now() + 500);
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(SceneTest, ATimerThatCannotBeSetLeavesNoFrames) {
    // The fault text makes setting a timer fail from the first attempt on, so creation has to
    // finish without one.
    SceneWindow scene(64, 48, DisplayKind::Palette, 1, "timer:0");
    EXPECT_EQ(theScene.timerId, 0);
    platform::clock().advanceTo(platform::clock().now() + 500);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(SceneTest, WithoutParticlesTheScreenStaysBlack) {
    // Dropped before the window is created, so the launch at creation meets the null array as well
    // as the frames after it.
    theScene.particles.reset();
    SceneWindow scene(320, 200);
    for (int n = 0; n < 20; ++n) scene.RunFrame();
    std::vector<uint32_t> screen = ScreenRgb();
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint32_t p) { return p == 0; }));
}

TEST_F(SceneTest, ScenesWithoutPicturesOrPaletteRunBlack) {
    SceneWindow scene(320, 200, DisplayKind::Palette, 1, "resource:0,createpalette:0");
    // Even with its bitmap not loaded, a frame keeps a picture 100 pixels wide, so the frame loop
    // still has dimensions to work with.
    EXPECT_EQ(HeaderOf(theScene.frames[3]).biWidth, 100);
    EXPECT_EQ(theScene.paletteHolder.palette, HPALETTE{});
    for (int n = 0; n < 20; ++n) scene.RunFrame();
    std::vector<uint32_t> screen = ScreenRgb();
    EXPECT_TRUE(std::all_of(screen.begin(), screen.end(), [](uint32_t p) { return p == 0; }));
}

TEST_F(SceneTest, ThePaletteAndTheTrueColourDisplayShowTheSamePictures) {
    std::vector<uint32_t> shown[2];
    int k = 0;
    for (DisplayKind kind : {DisplayKind::Palette, DisplayKind::TrueColor}) {
        // Both runs get the same value 99 and the same number of frames, leaving the display kind
        // as the one difference.
        SceneWindow scene(400, 300, kind, 99);
        for (int n = 0; n < 60; ++n) scene.RunFrame();
        shown[k++] = ScreenRgb();
    }
    EXPECT_EQ(shown[0], shown[1]);
    // At least 24,000 of the 120,000 pixels must be lit, so two black screens cannot pass as
    // equal.
    EXPECT_GT(std::count_if(shown[0].begin(), shown[0].end(), [](uint32_t p) { return p != 0; }),
              12 * 2000);
}

}  // namespace
