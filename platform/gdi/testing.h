// Hooks for the platform's own tests: a fresh GDI of any size and device
// kind, and device capabilities that no real device of this platform has.
#pragma once

#include <cstdint>

#include "core/config.h"

namespace platform::gdi {

// A new screen of this size and kind,
// the system palette as it starts, no open device contexts, no objects but
// the stock ones, no cached translations and no capability overrides.
void resetForTests(int width, int height, DisplayKind kind);

// GetDeviceCaps(any context, index) reports `value` until the next reset.
void overrideDeviceCaps(int16_t index, int16_t value);

}  // namespace platform::gdi
