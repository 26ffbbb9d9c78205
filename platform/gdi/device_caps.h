// What GetDeviceCaps reports, and the test overrides on top of it.
#pragma once

#include <cstdint>

namespace platform::gdi {

void setDeviceCapsOverride(int16_t index, int16_t value);
void clearDeviceCapsOverrides();

}  // namespace platform::gdi
