// KERNEL hooks that only tests use; linked into the tests, never into the
// program.
#pragma once

#include <cstdint>
#include <span>

namespace platform::testing {

// The program's resources become those of `bytes` (which must stay alive
// until the next call or reset); an empty span brings the embedded ones back.
void replaceProgramResources(std::span<const uint8_t> bytes);

}  // namespace platform::testing
