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

// Clips once, then hands each row of the region to `row(source, dest, count)`,
// from the region's bottom row up.
template <typename RowOperation>
void ForEachRegionRow(const DibImage& source, DibImage& dest, const RegionRequest& request,
                      RowOperation row) {
    std::optional<ClippedRegion> region =
        ClipRegion(request, ReadPictureSize(source), ReadPictureSize(dest));
    if (!region) return;
    BlockLock sourceBits(source.bitsBlock);
    BlockLock destBits(dest.bitsBlock);
    if (!sourceBits || !destBits) return;
    const uint8_t* s = sourceBits.bytes() + region->sourceStart;
    uint8_t* d = destBits.bytes() + region->destStart;
    for (int32_t y = 0; y < region->rows; ++y) {
        row(s, d, region->columns);
        s += region->sourceSkip;
        d += region->destSkip;
    }
}

void CopyRow(const uint8_t* source, uint8_t* dest, int32_t count) {
    std::copy_n(source, count, dest);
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
// into vector code; the row's last block may overlap the one before, which
// is harmless because both rules give the same result when applied twice.
constexpr int32_t kBlockBytes = 16;

template <typename Rule>
void ApplyToBlock(const uint8_t* __restrict source, uint8_t* __restrict dest, Rule rule) {
    for (int32_t i = 0; i < kBlockBytes; ++i) dest[i] = rule(source[i], dest[i]);
}

template <typename Rule>
void ApplyToRow(const uint8_t* source, uint8_t* dest, int32_t count, Rule rule) {
    if (count < kBlockBytes) {
        for (int32_t i = 0; i < count; ++i) dest[i] = rule(source[i], dest[i]);
        return;
    }
    for (int32_t i = 0; i + kBlockBytes <= count; i += kBlockBytes)
        ApplyToBlock(source + i, dest + i, rule);
    ApplyToBlock(source + count - kBlockBytes, dest + count - kBlockBytes, rule);
}

}  // namespace

void BlitDib(const DibImage& source, DibImage& destination, int16_t destX, int16_t destY,
             int16_t sourceX, int16_t sourceY, int16_t width, int16_t height, int16_t key) {
    RegionRequest request{destX, destY, sourceX, sourceY, width, height};
    if (key < 0) {
        ForEachRegionRow(source, destination, request, CopyRow);
        return;
    }
    KeyedCopy rule{static_cast<uint8_t>(key)};
    ForEachRegionRow(
        source, destination, request,
        [rule](const uint8_t* s, uint8_t* d, int32_t count) { ApplyToRow(s, d, count, rule); });
}

void FillDibMask(const DibImage& mask, DibImage& destination, int16_t destX, int16_t destY,
                 int16_t fillValue, int16_t key, int16_t sourceX, int16_t sourceY, int16_t width,
                 int16_t height) {
    RegionRequest request{destX, destY, sourceX, sourceY, width, height};
    MaskedFill rule{static_cast<uint8_t>(key), static_cast<uint8_t>(fillValue)};
    ForEachRegionRow(
        mask, destination, request,
        [rule](const uint8_t* m, uint8_t* d, int32_t count) { ApplyToRow(m, d, count, rule); });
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
