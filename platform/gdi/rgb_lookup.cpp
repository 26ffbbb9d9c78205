#include "gdi/rgb_lookup.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform::gdi {

namespace {

#if defined(__x86_64__)
bool canTranslateWide() {
    static const bool can = __builtin_cpu_supports("avx512f") &&
                            __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return can;
}
#endif

}  // namespace

void RgbLookup::assign(const uint32_t* colours) {
    std::memcpy(single_, colours, sizeof single_);
    for (int v = 0; v < 256; ++v)
        for (int k = 0; k < 4; ++k) planes_[k][v] = static_cast<uint8_t>(colours[v] >> (8 * k));
    assigned_ = true;
    pairsMade_ = false;
}

bool RgbLookup::sameAs(const uint32_t* colours) const {
    return assigned_ && std::memcmp(single_, colours, sizeof single_) == 0;
}

void RgbLookup::makePairs() const {
    pairs_.resize(256 * 256);
    for (uint32_t second = 0; second < 256; ++second)
        for (uint32_t first = 0; first < 256; ++first)
            pairs_[second << 8 | first] =
                single_[first] | (static_cast<uint64_t>(single_[second]) << 32);
    pairsMade_ = true;
}

void RgbLookup::translate(const uint8_t* src, uint32_t* dst, int count) const {
    if (!pairsMade_) makePairs();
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

#if defined(__x86_64__)
// Each byte plane is looked up as two 128-byte halves, the value's top bit
// choosing between them; the four planes' bytes are then interleaved into
// pixels. Within each 128-bit lane the interleaving gives four pixels from
// each quarter of the 64, so the lanes are put back in order at the end.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void RgbLookup::translateWide(
    const uint8_t* src, uint32_t* dst, int count) const {
    __m512i low[4];
    __m512i high[4];
    __m512i low2[4];
    __m512i high2[4];
    for (int k = 0; k < 4; ++k) {
        low[k] = _mm512_load_si512(planes_[k]);
        high[k] = _mm512_load_si512(planes_[k] + 64);
        low2[k] = _mm512_load_si512(planes_[k] + 128);
        high2[k] = _mm512_load_si512(planes_[k] + 192);
    }
    // Lane j of q0..q3 holds pixels 16j + 4i to 16j + 4i + 3 of q_i: lanes
    // 0 and 1 (2 and 3) of q0 and q1 and of q2 and q3 are brought together
    // first, then each output's four lanes in pixel order.
    const __m512i lanes01 = _mm512_set_epi64(11, 10, 3, 2, 9, 8, 1, 0);
    const __m512i lanes23 = _mm512_set_epi64(15, 14, 7, 6, 13, 12, 5, 4);
    const __m512i firstLane = _mm512_set_epi64(11, 10, 9, 8, 3, 2, 1, 0);
    const __m512i secondLane = _mm512_set_epi64(15, 14, 13, 12, 7, 6, 5, 4);
    for (int x = 0; x + 64 <= count; x += 64) {
        const __m512i values = _mm512_loadu_si512(src + x);
        const __mmask64 upper = _mm512_movepi8_mask(values);
        __m512i b[4];
        for (int k = 0; k < 4; ++k)
            b[k] = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(low[k], values, high[k]),
                                          _mm512_permutex2var_epi8(low2[k], values, high2[k]));
        const __m512i b01Low = _mm512_unpacklo_epi8(b[0], b[1]);
        const __m512i b01High = _mm512_unpackhi_epi8(b[0], b[1]);
        const __m512i b23Low = _mm512_unpacklo_epi8(b[2], b[3]);
        const __m512i b23High = _mm512_unpackhi_epi8(b[2], b[3]);
        const __m512i q0 = _mm512_unpacklo_epi16(b01Low, b23Low);
        const __m512i q1 = _mm512_unpackhi_epi16(b01Low, b23Low);
        const __m512i q2 = _mm512_unpacklo_epi16(b01High, b23High);
        const __m512i q3 = _mm512_unpackhi_epi16(b01High, b23High);
        const __m512i front01 = _mm512_permutex2var_epi64(q0, lanes01, q1);
        const __m512i front23 = _mm512_permutex2var_epi64(q2, lanes01, q3);
        const __m512i back01 = _mm512_permutex2var_epi64(q0, lanes23, q1);
        const __m512i back23 = _mm512_permutex2var_epi64(q2, lanes23, q3);
        auto* out = reinterpret_cast<__m512i*>(dst + x);
        _mm512_stream_si512(out, _mm512_permutex2var_epi64(front01, firstLane, front23));
        _mm512_stream_si512(out + 1, _mm512_permutex2var_epi64(front01, secondLane, front23));
        _mm512_stream_si512(out + 2, _mm512_permutex2var_epi64(back01, firstLane, back23));
        _mm512_stream_si512(out + 3, _mm512_permutex2var_epi64(back01, secondLane, back23));
    }
}
#endif

void RgbLookup::translateForHost(const uint8_t* src, uint32_t* dst, int count) const {
#if defined(__x86_64__)
    // A partly written line would cost the memory a read of it anyway.
    constexpr int kLinePixels = 16;
    int x = 0;
    while (x < count && reinterpret_cast<uintptr_t>(dst + x) % 64 != 0) {
        dst[x] = single_[src[x]];
        ++x;
    }
    if (count - x >= 64 && canTranslateWide()) {
        const int wide = (count - x) / 64 * 64;
        translateWide(src + x, dst + x, wide);
        x += wide;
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
    // An empty row has no last pixel, and dst + count - 1 would point before it.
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
