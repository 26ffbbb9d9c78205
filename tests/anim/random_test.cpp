#include "anim/random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The sequence is the desktop C library's: the snapshots and the animation
// were made with it. Seeds of the saver's range and beyond it (0 is taken as
// 1, seeds above 2^31 run the fill on negative words).
TEST(RandomTest, FollowsTheCLibrarysRandForEverySeedKind) {
    for (uint32_t seed : {0u, 1u, 2u, 0x2345u, 0xFFFFu, 127773u, 0x7FFFFFFFu, 0x80000000u,
                          0xDEADBEEFu, 0xFFFFFFFFu}) {
        std::srand(seed);
        SeedRandom(seed);
        for (int i = 0; i < 2000; ++i) {
            const int expected = std::rand();
            ASSERT_EQ(Random(), expected) << "seed " << seed << ", number " << i;
        }
    }
}

}  // namespace
