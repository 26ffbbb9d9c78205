// An hour of animation at the smallest and the largest screens: the motion
// stays inside its bounds at every step and the frame loop allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "anim/compositing.h"
#include "anim/scene.h"
#include "anim_support.h"
#include "display/backend.h"
#include "gdi/screen.h"
#include "kernel/memory.h"
#include "testing/kernel.h"

namespace {

std::atomic<size_t> allocations{0};

}  // namespace

// Every allocation of this test program passes here, so that a test can see
// whether a stretch of code allocated.
void* operator new(std::size_t bytes) {
    ++allocations;
    if (void* block = std::malloc(bytes ? bytes : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using namespace anim_test;

constexpr int kFramesAnHour = 60 * 60 * 1000 / 50;

// An hour, or the minutes TALMIR_SOAK_MINUTES asks for (the sanitizer build,
// many times slower, runs a shorter soak).
int SoakFrames() {
    const char* minutes = std::getenv("TALMIR_SOAK_MINUTES");
    const int asked = minutes ? std::atoi(minutes) : 0;
    return asked > 0 ? asked * kFramesAnHour / 60 : kFramesAnHour;
}

struct ScreenSize {
    int width, height;
};
const ScreenSize kSizes[] = {{1, 1}, {640, 480}, {1920, 1080}, {3840, 2160}};

// The frame loop's erase and move passes, with the bounds checked after
// every single step.
void RunCheckedFrame(int width, int height, int frame) {
    for (int i = 0; i < kParticleCount; ++i) {
        Particle& p = theScene.particles[i];
        p.lastX = static_cast<int16_t>(p.posX / 10);
        p.lastY = static_cast<int16_t>(p.posY / 10);
        FillDibMask(theScene.FrameOf(i), theScene.backBuffer, p.lastX, p.lastY, 0, 0, 0, 0, 0, 0);
    }
    for (int i = 0; i < kParticleCount; ++i) {
        Particle& p = theScene.particles[i];
        StepParticle(p, theScene.backBuffer, theScene.FrameOf(i));
        ASSERT_TRUE(emitterX > 0 && emitterX / 10 < width && emitterY > 0 && emitterY / 10 < height)
            << width << " x " << height << ", frame " << frame << ": emitter at " << emitterX
            << ", " << emitterY;
        int x = p.posX / 10, y = p.posY / 10;
        ASSERT_TRUE(x >= -kSpriteWidth && x <= width && y >= -kSpriteHeight && y <= height)
            << width << " x " << height << ", frame " << frame << ": particle " << i << " at " << x
            << ", " << y;
        ASSERT_TRUE(p.speed >= 1 && p.speed % 2 == 1 && p.direction >= 0 && p.direction < 180);
    }
}

TEST(SoakTest, AnHourOfMotionStaysInsideTheBoundsAtEveryStep) {
    for (ScreenSize size : kSizes) {
        SceneWindow scene(size.width, size.height, platform::DisplayKind::Palette, 2024);
        int relaunches = 0;
        int16_t maxSpeed = 0;
        int32_t left = size.width, right = 0, top = size.height, bottom = 0;
        const int frames = SoakFrames();
        for (int frame = 0; frame < frames; ++frame) {
            ASSERT_NO_FATAL_FAILURE(RunCheckedFrame(size.width, size.height, frame));
            left = std::min(left, emitterX / 10), right = std::max(right, emitterX / 10);
            top = std::min(top, emitterY / 10), bottom = std::max(bottom, emitterY / 10);
            for (int i = 0; i < kParticleCount; ++i) {
                relaunches += theScene.particles[i].speed == 1;
                maxSpeed = std::max(maxSpeed, theScene.particles[i].speed);
            }
        }
        EXPECT_GT(relaunches, 1000 * frames / kFramesAnHour) << size.width << " x " << size.height;
        // The 16-bit speed and the sprite rectangles stay far from their limits.
        EXPECT_LT(maxSpeed, 2000) << size.width << " x " << size.height;
        // The emitter roams the whole area, the right and bottom of a 4K screen too.
        EXPECT_LE(left, size.width / 20) << size.width << " x " << size.height;
        EXPECT_GE(right, size.width - 1 - size.width / 20) << size.width << " x " << size.height;
        EXPECT_LE(top, size.height / 20) << size.width << " x " << size.height;
        EXPECT_GE(bottom, size.height - 1 - size.height / 20) << size.width << " x " << size.height;
    }
}

TEST(SoakTest, TheFrameLoopAllocatesNothing) {
    for (ScreenSize size : kSizes) {
        SceneWindow scene(size.width, size.height);
        // Lists that grow to their largest size in the first frames keep it.
        for (int frame = 0; frame < 1000; ++frame) {
            scene.RunFrame();
            platform::display::backend().present(platform::gdi::screen());
        }
        size_t globalBlocks = platform::testing::liveGlobalBlocks();
        size_t localBlocks = platform::testing::liveLocalBlocks();
        // The saver's own work of a frame: no heap memory at all.
        size_t before = allocations;
        for (int frame = 0; frame < 2000 && !HasFatalFailure(); ++frame)
            RunCheckedFrame(size.width, size.height, frame);
        EXPECT_EQ(allocations - before, 0u) << size.width << " x " << size.height;
        ASSERT_FALSE(HasFatalFailure());
        // Whole frames, the device context and the presentation included:
        // no heap memory and no memory blocks either.
        before = allocations;
        for (int frame = 0; frame < 2000; ++frame) {
            scene.RunFrame();
            platform::display::backend().present(platform::gdi::screen());
        }
        EXPECT_EQ(allocations - before, 0u) << size.width << " x " << size.height;
        EXPECT_EQ(platform::testing::liveGlobalBlocks(), globalBlocks);
        EXPECT_EQ(platform::testing::liveLocalBlocks(), localBlocks);
    }
}

}  // namespace
