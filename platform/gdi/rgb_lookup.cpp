#include "gdi/rgb_lookup.h"

#include <cstring>

namespace platform::gdi {

void RgbLookup::assign(const uint32_t* colours) {
    std::memcpy(single_, colours, sizeof single_);
    assigned_ = true;
}

bool RgbLookup::sameAs(const uint32_t* colours) const {
    return assigned_ && std::memcmp(single_, colours, sizeof single_) == 0;
}

void RgbLookup::translate(const uint8_t* src, uint32_t* dst, int count) const {
    for (int x = 0; x < count; ++x) dst[x] = single_[src[x]];
}

}  // namespace platform::gdi
