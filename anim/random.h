// The animation's random numbers. The sequence is fixed here rather than
// left to the C library, so that every build of the saver, whatever its C
// library, moves the particles the same way: it is the one the desktop's C
// library gives for rand() after srand() (an additive feedback generator over
// 31 words, r[i] = r[i-3] + r[i-31], filled from the seed by the congruence
// 16807 mod 2^31 - 1, its first 310 outputs dropped, each output shifted
// right by one).
#pragma once

#include <cstdint>

constexpr int32_t kRandomMax = 0x7FFFFFFF;

// Starts the sequence again from `seed` (0 is taken as 1).
void SeedRandom(uint32_t seed);

// The next number of the sequence, 0 to kRandomMax.
int32_t Random();
