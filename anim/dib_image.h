// The animation's one picture type: an 8-bit device-independent bitmap kept
// in two movable global blocks, laid out so that it can go to StretchDIBits
// unchanged.
#pragma once

#include <cstdint>

#include "platform.h"

// 40-byte header followed by a 256-entry colour table.
constexpr DWORD kDibHeaderBlockBytes = sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD);

struct DibImage {
    HGLOBAL headerBlock{};
    HGLOBAL bitsBlock{};
    uint16_t colorUse = DIB_RGB_COLORS;

    DibImage() { InitDib(); }
    ~DibImage() { FreeDib(); }
    DibImage(const DibImage&) = delete;
    DibImage& operator=(const DibImage&) = delete;

    void InitDib();
    void FreeDib();
    // A blank width x height picture: red-ramp colour table, every pixel 0.
    void CreateBlankDib(int16_t width, int16_t height);
    // 1 when the bitmap resource was loaded; 0 otherwise, leaving a 100 x 100
    // blank picture (or, when only the pixel block could not be had, none).
    uint16_t LoadDibResource(HINSTANCE instance, uint16_t resourceId);
};

// Colour-table entries that a header calls for.
uint32_t DibColorCount(const BITMAPINFOHEADER& header);

// Bytes in one pixel row: the width brought up to a multiple of 4.
constexpr uint32_t DibStride(int32_t width) {
    return (static_cast<uint32_t>(width) + 3u) & ~3u;
}

// Width and height as the image's header holds them; 0 x 0 without a header.
struct DibSize {
    int32_t width = 0;
    int32_t height = 0;
};
DibSize ReadDibSize(const DibImage& image);

// Holds a global block locked for one scope.
class BlockLock {
public:
    explicit BlockLock(HGLOBAL block)
        : block_(block), address_(block != HGLOBAL{} ? GlobalLock(block) : nullptr) {}
    ~BlockLock() {
        if (address_) GlobalUnlock(block_);
    }
    BlockLock(const BlockLock&) = delete;
    BlockLock& operator=(const BlockLock&) = delete;

    uint8_t* bytes() const { return static_cast<uint8_t*>(address_); }
    explicit operator bool() const { return address_ != nullptr; }

private:
    HGLOBAL block_;
    void* address_;
};
