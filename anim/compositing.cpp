#include "anim/compositing.h"

#include <algorithm>
#include <optional>

namespace {

// Where a clipped region lies in both pixel blocks: the bottom row of each
// rectangle, its size, and the bytes from the end of one row to the start of
// the next (one picture row up).
struct ClippedRegion {
    uint32_t sourceStart;
    uint32_t destStart;
    int32_t columns;
    int32_t rows;
    uint32_t sourceSkip;
    uint32_t destSkip;
};

struct RegionRequest {
    int32_t destX, destY;
    int32_t sourceX, sourceY;
    int32_t width, height;
};

std::optional<ClippedRegion> ClipRegion(RegionRequest r, DibSize source, DibSize dest) {
    int32_t w = r.width >= 1 ? r.width : source.width;
    int32_t h = r.height >= 1 ? r.height : source.height;
    if (r.destY < 0) {
        h += r.destY;
        r.sourceY -= r.destY;
        r.destY = 0;
    }
    if (dest.height - r.destY - h < 0) h = dest.height - r.destY;
    if (r.destX < 0) {
        w += r.destX;
        r.sourceX -= r.destX;
        r.destX = 0;
    }
    if (dest.width - r.destX - w < 0) w = dest.width - r.destX;
    // Callers keep the source rectangle inside the source; a request that
    // does not is cut to it rather than read past the picture.
    if (r.sourceX < 0 || r.sourceY < 0) return std::nullopt;
    w = std::min(w, source.width - r.sourceX);
    h = std::min(h, source.height - r.sourceY);
    if (h < 1 || w < 1) return std::nullopt;

    uint32_t sourceStride = DibStride(source.width);
    uint32_t destStride = DibStride(dest.width);
    return ClippedRegion{
        sourceStride * uint32_t(source.height - r.sourceY - h) + uint32_t(r.sourceX),
        destStride * uint32_t(dest.height - r.destY - h) + uint32_t(r.destX),
        w,
        h,
        sourceStride,
        destStride,
    };
}

// The 16-bit geometry of a picture, as the pixel operations address it.
DibSize ReadPictureSize(const DibImage& image) {
    DibSize size = ReadDibSize(image);
    return {static_cast<int16_t>(size.width), static_cast<int16_t>(size.height)};
}

// Clips once, then hands the region to `operation(source, dest, region)`.
template <typename Operation>
void WithClippedRegion(const DibImage& source, DibImage& dest, const RegionRequest& request,
                       Operation operation) {
    std::optional<ClippedRegion> region =
        ClipRegion(request, ReadPictureSize(source), ReadPictureSize(dest));
    if (!region) return;
    BlockLock sourceBits(source.bitsBlock);
    BlockLock destBits(dest.bitsBlock);
    if (!sourceBits || !destBits) return;
    operation(sourceBits.bytes() + region->sourceStart, destBits.bytes() + region->destStart,
              *region);
}

// The per-byte rules of the keyed copy and the mask fill, written as selects
// so that the compiler can run them on many bytes at once.
struct KeyedCopy {
    uint8_t key;
    uint8_t operator()(uint8_t source, uint8_t dest) const { return source != key ? source : dest; }
};

struct MaskedFill {
    uint8_t key;
    uint8_t fill;
    uint8_t operator()(uint8_t mask, uint8_t dest) const { return mask != key ? fill : dest; }
};

// Runs a rule over a row in blocks of a fixed size, which the compiler turns
// into vector code.
constexpr int32_t kBlockBytes = 32;

template <typename Rule>
[[gnu::always_inline]] inline void ApplyToBlock(const uint8_t* __restrict source,
                                                uint8_t* __restrict dest, Rule rule) {
    for (int32_t i = 0; i < kBlockBytes; ++i) dest[i] = rule(source[i], dest[i]);
}

template <typename Rule>
[[gnu::always_inline]] inline void ApplyToBlockCopy(const uint8_t* __restrict source,
                                                    const uint8_t* __restrict dest,
                                                    uint8_t* __restrict out, Rule rule) {
    for (int32_t i = 0; i < kBlockBytes; ++i) out[i] = rule(source[i], dest[i]);
}

// The row's last block may overlap the one before it. It is worked out from
// the row as it was and stored after all others, so the overlap gets the
// same bytes either way and no read waits for a store still in flight.
template <typename Rule>
[[gnu::always_inline]] inline void ApplyToRow(const uint8_t* source, uint8_t* dest, int32_t count,
                                              Rule rule) {
    if (count < kBlockBytes) {
        for (int32_t i = 0; i < count; ++i) dest[i] = rule(source[i], dest[i]);
        return;
    }
    const int32_t last = count - kBlockBytes;
    uint8_t lastBlock[kBlockBytes];
    ApplyToBlockCopy(source + last, dest + last, lastBlock, rule);
    for (int32_t i = 0; i < last; i += kBlockBytes) ApplyToBlock(source + i, dest + i, rule);
    std::copy_n(lastBlock, kBlockBytes, dest + last);
}

// The keyed loops are compiled three times, and the loader picks one once:
// with byte-masked stores (x86-64-v4), where the keyed copy writes only the
// bytes it changes and never reads the destination; with 32-byte vectors
// (AVX2); and for any x86-64. The row and block helpers are inlined into
// each, so that they take on its instructions.
#if defined(__x86_64__) && defined(__GNUC__)
#define WIDE_VECTOR_CLONES [[gnu::target_clones("arch=x86-64-v4", "avx2", "default")]]
#else
#define WIDE_VECTOR_CLONES
#endif

void CopyRegion(const uint8_t* source, uint8_t* dest, const ClippedRegion& region) {
    for (int32_t y = 0; y < region.rows; ++y) {
        std::copy_n(source, region.columns, dest);
        source += region.sourceSkip;
        dest += region.destSkip;
    }
}

WIDE_VECTOR_CLONES
void CopyKeyedRegion(const uint8_t* source, uint8_t* dest, const ClippedRegion& region,
                     uint8_t key) {
    for (int32_t y = 0; y < region.rows; ++y) {
        ApplyToRow(source, dest, region.columns, KeyedCopy{key});
        source += region.sourceSkip;
        dest += region.destSkip;
    }
}

WIDE_VECTOR_CLONES
void FillMaskedRegion(const uint8_t* mask, uint8_t* dest, const ClippedRegion& region, uint8_t key,
                      uint8_t fill) {
    for (int32_t y = 0; y < region.rows; ++y) {
        ApplyToRow(mask, dest, region.columns, MaskedFill{key, fill});
        mask += region.sourceSkip;
        dest += region.destSkip;
    }
}

}  // namespace

void BlitDib(const DibImage& source, DibImage& destination, int16_t destX, int16_t destY,
             int16_t sourceX, int16_t sourceY, int16_t width, int16_t height, int16_t key) {
    RegionRequest request{destX, destY, sourceX, sourceY, width, height};
    if (key < 0) {
        WithClippedRegion(source, destination, request, CopyRegion);
        return;
    }
    auto transparent = static_cast<uint8_t>(key);
    WithClippedRegion(source, destination, request,
                      [transparent](const uint8_t* s, uint8_t* d, const ClippedRegion& region) {
                          CopyKeyedRegion(s, d, region, transparent);
                      });
}

void FillDibMask(const DibImage& mask, DibImage& destination, int16_t destX, int16_t destY,
                 int16_t fillValue, int16_t key, int16_t sourceX, int16_t sourceY, int16_t width,
                 int16_t height) {
    RegionRequest request{destX, destY, sourceX, sourceY, width, height};
    auto transparent = static_cast<uint8_t>(key);
    auto fill = static_cast<uint8_t>(fillValue);
    WithClippedRegion(
        mask, destination, request,
        [transparent, fill](const uint8_t* m, uint8_t* d, const ClippedRegion& region) {
            FillMaskedRegion(m, d, region, transparent, fill);
        });
}

void PresentDib(const DibImage& image, HDC dc, int16_t destX, int16_t destY, int16_t destWidth,
                int16_t destHeight, int16_t sourceX, int16_t sourceY, int16_t sourceWidth,
                int16_t sourceHeight) {
    BlockLock header(image.headerBlock);
    BlockLock bits(image.bitsBlock);
    if (!header || !bits) return;
    StretchDIBits(dc, destX, destY, destWidth, destHeight, sourceX, sourceY, sourceWidth,
                  sourceHeight, bits.bytes(), reinterpret_cast<const BITMAPINFO*>(header.bytes()),
                  image.colorUse, SRCCOPY);
}
