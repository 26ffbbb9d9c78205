// GDI hooks that only tests use; linked into the tests, never into the
// program.
#pragma once

#include <cstdint>

namespace platform::testing {

// GetDeviceCaps(any context, index) reports `value` until GDI's next reset:
// capabilities that no device of this platform has.
void overrideDeviceCaps(int16_t index, int16_t value);

}  // namespace platform::testing
