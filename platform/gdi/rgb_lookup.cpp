#include "gdi/rgb_lookup.h"

#include <cstring>

namespace platform::gdi {

void RgbLookup::assign(const uint32_t* colours) {
    std::memcpy(single_, colours, sizeof single_);
    pairs_.resize(256 * 256);
    for (uint32_t second = 0; second < 256; ++second)
        for (uint32_t first = 0; first < 256; ++first)
            pairs_[second << 8 | first] =
                single_[first] | (static_cast<uint64_t>(single_[second]) << 32);
}

bool RgbLookup::sameAs(const uint32_t* colours) const {
    return !pairs_.empty() && std::memcmp(single_, colours, sizeof single_) == 0;
}

void RgbLookup::translate(const uint8_t* src, uint32_t* dst, int count) const {
    const uint64_t* pairs = pairs_.data();
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        uint32_t four;
        std::memcpy(&four, src + x, 4);
        std::memcpy(dst + x, &pairs[four & 0xFFFF], 8);
        std::memcpy(dst + x + 2, &pairs[four >> 16], 8);
    }
    for (; x < count; ++x) dst[x] = single_[src[x]];
}

}  // namespace platform::gdi
