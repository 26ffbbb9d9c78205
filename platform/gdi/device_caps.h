// What GetDeviceCaps reports: a table worked out for the screen when it is
// made, indexed by the capability's index.
#pragma once

#include <array>
#include <cstdint>

namespace platform::gdi {

class Screen;

// Every capability index of the platform is below this.
constexpr int kDeviceCapsIndices = 128;

struct DeviceCaps {
    std::array<int16_t, kDeviceCapsIndices> values{};
};

// The capabilities of a device with this screen: its size, and the palette
// device's or the true-colour device's colour capabilities.
DeviceCaps capsFor(const Screen& screen);

}  // namespace platform::gdi
