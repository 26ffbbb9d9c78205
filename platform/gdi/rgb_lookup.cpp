#include "gdi/rgb_lookup.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

void RgbLookup::translateForHost(const uint8_t* src, uint32_t* dst, int count) const {
#if defined(__x86_64__)
    // A partly written line would cost the memory a read of it anyway.
    constexpr int kLinePixels = 16;
    int x = 0;
    while (x < count && reinterpret_cast<uintptr_t>(dst + x) % 64 != 0) {
        dst[x] = single_[src[x]];
        ++x;
    }
    for (; x + kLinePixels <= count; x += kLinePixels)
        for (int i = x; i < x + kLinePixels; i += 2) {
            const uint64_t two = single_[src[i]] | static_cast<uint64_t>(single_[src[i + 1]]) << 32;
            _mm_stream_si64(reinterpret_cast<long long*>(dst + i), static_cast<long long>(two));
        }
    for (; x < count; ++x) dst[x] = single_[src[x]];
#else
    translate(src, dst, count);
#endif
}

void RgbLookup::copyForHost(const uint32_t* src, uint32_t* dst, int count) {
#if defined(__x86_64__)
    constexpr int kLinePixels = 16;
    int x = 0;
    while (x < count && reinterpret_cast<uintptr_t>(dst + x) % 64 != 0) {
        dst[x] = src[x];
        ++x;
    }
    for (; x + kLinePixels <= count; x += kLinePixels)
        for (int i = x; i < x + kLinePixels; i += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    for (; x < count; ++x) dst[x] = src[x];
#else
    std::memcpy(dst, src, static_cast<size_t>(count) * sizeof(uint32_t));
#endif
}

void RgbLookup::prepareHostRow(const uint32_t* dst, int count) {
    if (count <= 0) return;
#if defined(__x86_64__)
    // In asm so that the compiler keeps it: a prefetch has no effect it
    // can see.
    asm volatile("prefetchw (%0)" : : "r"(dst));
    asm volatile("prefetchw (%0)" : : "r"(dst + count - 1));
#else
    __builtin_prefetch(dst, 1);
    __builtin_prefetch(dst + count - 1, 1);
#endif
}

void RgbLookup::finishHostWrites() {
#if defined(__x86_64__)
    _mm_sfence();  // the non-temporal stores are seen before what follows
#endif
}

}  // namespace platform::gdi
