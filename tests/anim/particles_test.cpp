/*
 * Checks the motion of the logo particles and of the emitter that launches them. InitTrigTables
 * fills the direction tables, stores the client size and draws the emitter's direction;
 * InitParticles then launches all particles from the centre. StepParticle moves the emitter and
 * one particle, relaunches the particle if it has left the area, draws the frame into the back
 * buffer and records the dirty rectangle. Positions are in tenths of a pixel, and a full circle is
 * 180 directions. Emitter, tables and client size are shared globals, so each test sets what it
 * relies on.
 */
#include "anim/particles.h"

#include <gtest/gtest.h>

#include <vector>

#include "anim/random.h"
#include "anim_support.h"

namespace {

using namespace anim_test;

// The sine table as runs of equal values from index 0: value, run length.
const int kSineRuns[][2] = {
    {0, 3},  {1, 3},  {2, 3},  {3, 3},  {4, 4},  {5, 3},  {6, 4},  {7, 4},   {8, 6},  {9, 25},
    {8, 6},  {7, 4},  {6, 4},  {5, 4},  {4, 3},  {3, 3},  {2, 3},  {1, 3},   {0, 5},  {-1, 3},
    {-2, 3}, {-3, 3}, {-4, 4}, {-5, 3}, {-6, 4}, {-7, 4}, {-8, 6}, {-9, 25}, {-8, 6}, {-7, 4},
    {-6, 4}, {-5, 4}, {-4, 3}, {-3, 3}, {-2, 3}, {-1, 3}, {0, 2},
};

// The Random() values the motion will take next, without taking them.
std::vector<int> NextDirections(int count, unsigned seed) {
    // Seeding again at the end rewinds the generator, so the code under test draws the very values
    // returned here. Nothing else may call Random() in between.
    SeedRandom(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Random() % 180);
    SeedRandom(seed);
    return values;
}

class ParticlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The buffer has the same size as the client area given to InitTrigTables. Every frame
        // pixel is 3, so none is transparent unless a test sets it to 0.
        backBuffer.CreateBlankDib(640, 480);
        MakePicture(frame, 102, 116, [](int, int) { return uint8_t(3); });
        InitTrigTables(640, 480);
    }

    // One step with the frame loop's preparation: the last position taken.
    void Step(Particle& p) {
        // Tenths become whole pixels, truncated towards zero: 2995 gives 299 and -5 gives 0.
        p.lastX = static_cast<int16_t>(p.posX / 10);
        p.lastY = static_cast<int16_t>(p.posY / 10);
        StepParticle(p, backBuffer, frame);
    }

    // Parks the emitter where its next step is certain to be taken.
    void ParkEmitter(int32_t x, int32_t y, int16_t direction) {
        emitterX = x;
        emitterY = y;
        emitterDirection = direction;
    }

    DibImage backBuffer;
    DibImage frame;
};

TEST_F(ParticlesTest, TheSineTableHasThePublishedRunsAndTheCosineIsItShifted) {
    std::vector<int> expected;
    // insert takes the count before the value, so the pair {9, 25} appends 25 nines.
    for (const auto& run : kSineRuns) expected.insert(expected.end(), run[1], run[0]);
    ASSERT_EQ(expected.size(), 180u);
    for (int d = 0; d < 180; ++d) EXPECT_EQ(sinTable[d], expected[d]) << "sin " << d;
    EXPECT_EQ(cosTable[0], 10);
    // One index is two degrees, so 45 indexes make the quarter turn between sine and cosine. Index
    // 0 is apart because the cosine there is 10, while sinTable[45] is 9.
    for (int d = 1; d < 180; ++d) EXPECT_EQ(cosTable[d], sinTable[(d + 45) % 180]) << "cos " << d;
}

// Entries are ten times the sine or cosine, truncated towards zero. Where the exact result is a
// whole number, rounding decides: sine 15 is 30 degrees and gives 4, while cosine 30 is 60 degrees
// and gives 5.
TEST_F(ParticlesTest, TableEntriesNearTheTruncationBoundaries) {
    const struct {
        const int16_t* table;
        int index;
        int value;
    } cases[] = {
        {sinTable, 0, 0},   {cosTable, 0, 10},   {sinTable, 45, 9},   {cosTable, 45, 0},
        {sinTable, 90, 0},  {cosTable, 90, -9},  {sinTable, 135, -9}, {cosTable, 135, 0},
        {sinTable, 15, 4},  {cosTable, 150, 4},  {cosTable, 30, 5},   {sinTable, 75, 5},
        {cosTable, 60, -4}, {sinTable, 105, -4}, {cosTable, 120, -5}, {sinTable, 165, -5},
        {sinTable, 91, 0},  {sinTable, 92, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.table[c.index], c.value) << (c.table == sinTable ? "sin " : "cos ") << c.index;
}

TEST_F(ParticlesTest, InitTakesTheClientSizeAndOneRandomDirection) {
    std::vector<int> next = NextDirections(1, 77);
    InitTrigTables(320, 200);
    EXPECT_EQ(clientWidth, 320);
    EXPECT_EQ(clientHeight, 200);
    EXPECT_EQ(emitterDirection, next[0]);
}

TEST_F(ParticlesTest, ParticlesStartAtTheCentreWithTheirOwnRandomDirections) {
    // The first value goes to the emitter in InitTrigTables and the other twelve to the particles,
    // which is why they are read from next[1 + i].
    std::vector<int> next = NextDirections(13, 5);
    InitTrigTables(640, 480);
    Particle particles[kParticleCount];
    InitParticles(particles);
    EXPECT_EQ(emitterX, 3200);
    EXPECT_EQ(emitterY, 2400);
    for (int i = 0; i < kParticleCount; ++i) {
        EXPECT_EQ(particles[i].posX, 3200);
        EXPECT_EQ(particles[i].posY, 2400);
        EXPECT_EQ(particles[i].speed, 1);
        EXPECT_EQ(particles[i].direction, next[1 + i]);
        EXPECT_EQ(particles[i].lastX, 0);
        EXPECT_EQ(particles[i].lastY, 0);
    }
    // Each launch turns the emitter by 3, and twelve launches make 36.
    EXPECT_EQ(emitterDirection, (next[0] + 36) % 180);
}

// Direction 45 at speed 3 adds 0 and 9 * 3 = 27. Afterwards the direction drops by 3, with 2
// wrapping to 179, and the speed grows by 2.
TEST_F(ParticlesTest, AMoveAddsTheTableStepTimesTheSpeedThenTurnsAndSpeedsUp) {
    const struct {
        int16_t direction, speed;
        int32_t x, y;
        int32_t movedX, movedY;
        int16_t nextDirection, nextSpeed;
    } cases[] = {
        {0, 1, 3000, 2000, 3010, 2000, 177, 3},      {45, 3, 3200, 2400, 3200, 2427, 42, 5},
        {2, 1, 3000, 2000, 3009, 2000, 179, 3},      {3, 1, 3000, 2000, 3009, 2001, 0, 3},
        {90, 7, 3000, 2000, 3000 - 63, 2000, 87, 9},
    };
    for (const auto& c : cases) {
        ParkEmitter(3000, 2000, 0);
        Particle p;
        p.direction = c.direction;
        p.speed = c.speed;
        p.posX = c.x;
        p.posY = c.y;
        Step(p);
        EXPECT_EQ(p.posX, c.movedX) << "direction " << c.direction;
        EXPECT_EQ(p.posY, c.movedY) << "direction " << c.direction;
        EXPECT_EQ(p.direction, c.nextDirection);
        EXPECT_EQ(p.speed, c.nextSpeed);
    }
}

// A sprite is 102 by 116, so at x = -102 or y = -116 it is just out of sight and still flies on;
// one pixel further it is relaunched. At the right and bottom the limits are 640 and 480
// themselves.
TEST_F(ParticlesTest, AParticleLeavesOnlyPastTheMargins) {
    // The move is 10 tenths to the right or 9 down, one pixel; the particle
    // starts one pixel before the position it ends at.
    const struct {
        int32_t endX, endY;
        bool leaves;
    } cases[] = {
        {-102, 100, false}, {640, 100, false}, {100, -116, false}, {100, 480, false},
        {-103, 100, true},  {641, 100, true},  {100, -117, true},  {100, 481, true},
    };
    for (const auto& c : cases) {
        bool horizontal = c.endY == 100;
        ParkEmitter(3000, 2000, 0);
        Particle p;
        p.speed = 1;
        p.direction = horizontal ? 0 : 45;
        p.posX = horizontal ? c.endX * 10 - 10 : c.endX * 10;
        p.posY = horizontal ? c.endY * 10 : c.endY * 10 - 9;
        // The parked emitter's step is taken and draws no random number, so the first value drawn
        // belongs to the relaunch.
        std::vector<int> next = NextDirections(1, 11);
        Step(p);
        if (c.leaves) {
            // The emitter moves from 3000 to 3010 before the particle is placed on it.
            EXPECT_EQ(p.posX, 3010) << c.endX << ", " << c.endY;
            EXPECT_EQ(p.posY, 2000);
            EXPECT_EQ(p.speed, 1);
            EXPECT_EQ(p.direction, next[0]);
            EXPECT_EQ(emitterDirection, 3);
        } else {
            EXPECT_EQ(p.posX / 10, c.endX) << c.endX << ", " << c.endY;
            EXPECT_EQ(p.posY / 10, c.endY);
            EXPECT_EQ(p.speed, 3);
            EXPECT_EQ(emitterDirection, 0);
        }
    }
}

// The lower limit is checked in tenths, since -4 / 10 would truncate to pixel 0 and pass. A
// refused step leaves the position alone and only draws a new direction.
TEST_F(ParticlesTest, TheEmitterStaysAndReaimsWhenItsStepWouldLeaveTheArea) {
    const struct {
        int32_t x, y;
        int16_t direction;
        bool taken;
    } cases[] = {
        {5, 2000, 90, false},     // would reach x = -4
        {6399, 2000, 0, false},   // would reach 6409: x / 10 = 640
        {6389, 2000, 0, true},    // reaches 6399
        {3000, 4790, 45, true},   // reaches 4799: pixel 479
        {3000, 4792, 45, false},  // would reach 4801: pixel 480
        {3000, 5, 135, false},    // would reach y = -4
        {3000, 10, 135, true},    // reaches 1
    };
    for (const auto& c : cases) {
        ParkEmitter(c.x, c.y, c.direction);
        // The target has to be worked out before the step, which may change the emitter's position
        // and direction.
        int32_t toX = c.x + cosTable[c.direction];
        int32_t toY = c.y + sinTable[c.direction];
        std::vector<int> next = NextDirections(1, 3);
        // This particle stays well inside the area, so no relaunch draws a random number or turns
        // the emitter.
        Particle p;
        p.speed = 1;
        p.posX = 2000;
        p.posY = 2000;
        Step(p);
        EXPECT_EQ(emitterX, c.taken ? toX : c.x) << c.x << ", " << c.y;
        EXPECT_EQ(emitterY, c.taken ? toY : c.y);
        EXPECT_EQ(emitterDirection, c.taken ? c.direction : next[0]);
    }
}

TEST_F(ParticlesTest, ARelaunchTakesTheEmitterAsItsOwnStepLeftIt) {
    ParkEmitter(3200, 2400, 0);
    Particle p;
    p.speed = 1;
    p.direction = 0;
    // 6405 + 10 = 6415 is pixel 641, one past the limit, so the particle is relaunched in this
    // step.
    p.posX = 6405;
    p.posY = 3000;
    Step(p);
    EXPECT_EQ(p.posX, 3210);
    EXPECT_EQ(p.posY, 2400);
}

TEST_F(ParticlesTest, EmitterDirectionWrapsPastTheEndAtALaunch) {
    InitTrigTables(640, 480);
    Particle particles[kParticleCount];
    // Set after InitTrigTables, which would overwrite it with a random direction.
    emitterDirection = 178;
    SeedRandom(1);
    InitParticles(particles);
    EXPECT_EQ(emitterDirection, (178 + 36) % 180);
    ParkEmitter(3200, 2400, 178);
    Particle p;
    p.speed = 1;
    // Pixel 650 is out of the area whichever way the particle moves, so the launch is certain and
    // 178 + 3 wraps to 1.
    p.posX = 6500;
    p.posY = 2000;
    Step(p);
    EXPECT_EQ(emitterDirection, 1);
}

// The rectangle joins both sprite positions without clipping. From x = -102 to 320 it starts at
// -102 and is 320 + 102 + 102 = 524 wide.
TEST_F(ParticlesTest, TheDirtyRectangleBoundsTheOldAndNewSprite) {
    const struct {
        int16_t lastX, lastY;
        int32_t nowX, nowY;
        int16_t left, top, width, height;
    } cases[] = {
        {100, 50, 90, 60, 90, 50, 112, 126},
        {200, 300, 200, 300, 200, 300, 102, 116},
        {-102, 300, 320, 240, -102, 240, 524, 176},
    };
    for (const auto& c : cases) {
        // A move of direction 0 and speed 1 goes 10 tenths right; start there.
        ParkEmitter(3000, 2000, 0);
        Particle p;
        p.speed = 1;
        p.direction = 0;
        p.posX = c.nowX * 10 - 10;
        p.posY = c.nowY * 10;
        p.lastX = c.lastX;
        p.lastY = c.lastY;
        // Called directly, because Step() would overwrite the last position under test.
        StepParticle(p, backBuffer, frame);
        EXPECT_EQ(p.dirtyLeft, c.left);
        EXPECT_EQ(p.dirtyTop, c.top);
        EXPECT_EQ(p.dirtyWidth, c.width);
        EXPECT_EQ(p.dirtyHeight, c.height);
    }
}

// The sprite lands at (300, 200) and covers columns 300 to 401 and rows 200 to 315. Its zeroed
// corner must let the 9 in the buffer show through.
TEST_F(ParticlesTest, TheStepDrawsTheFrameAtTheNewPositionWithZeroTransparent) {
    SetPixel(frame, 0, 0, 0);
    SetPixel(backBuffer, 300, 200, 9);
    ParkEmitter(3000, 2000, 0);
    Particle p;
    p.speed = 1;
    p.direction = 0;
    p.posX = 2990;
    p.posY = 2000;
    Step(p);
    EXPECT_EQ(PixelAt(backBuffer, 300, 200), 9);
    EXPECT_EQ(PixelAt(backBuffer, 301, 200), 3);
    EXPECT_EQ(PixelAt(backBuffer, 401, 315), 3);
    EXPECT_EQ(PixelAt(backBuffer, 402, 315), 0);
    EXPECT_EQ(PixelAt(backBuffer, 401, 316), 0);
}

// A signed 16-bit value ends at 32767, or pixel 3276, so positions in tenths need 32 bits here,
// while whole pixels such as 3700 still fit in 16.
TEST_F(ParticlesTest, PositionsOnAFourKScreenGoPastWhatSixteenBitsHold) {
    backBuffer.CreateBlankDib(3840, 2160);
    InitTrigTables(3840, 2160);
    Particle particles[kParticleCount];
    InitParticles(particles);
    EXPECT_EQ(emitterX, 19200);
    EXPECT_EQ(emitterY, 10800);
    // A particle in flight near the right edge, 3700 pixels in.
    ParkEmitter(19200, 10800, 0);
    Particle p;
    p.speed = 1;
    p.direction = 0;
    p.posX = 37000;
    p.posY = 10000;
    Step(p);
    EXPECT_EQ(p.posX, 37010);
    EXPECT_EQ(p.speed, 3);
    EXPECT_EQ(p.dirtyLeft, 3700);
    EXPECT_EQ(PixelAt(backBuffer, 3701, 1000), 3);
    // The emitter walks on past 3276 pixels.
    ParkEmitter(35000, 10000, 0);
    Step(p);
    EXPECT_EQ(emitterX, 35010);
    // An unchanged direction shows that the step was taken, since a refused one would have drawn a
    // new direction.
    EXPECT_EQ(emitterDirection, 0);
}

}  // namespace
