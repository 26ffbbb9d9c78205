// KERNEL hooks that only tests use; linked into the tests, never into the
// program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform.h"

namespace platform::testing {

// The program's resources become those of `bytes` (which must stay alive
// until the next call or reset); an empty span brings the embedded ones back.
void replaceProgramResources(std::span<const uint8_t> bytes);

// What is alive, for tests that check that every block was freed, every
// lock released and every procedure instance freed.
size_t liveGlobalBlocks();
size_t liveLocalBlocks();
uint16_t globalLockCount(HGLOBAL block);  // 0 for unknown blocks
uint16_t localLockCount(HLOCAL block);
size_t liveProcInstances();

}  // namespace platform::testing
