/*
 * Builds and fills the two memory blocks of a picture: header and colour table in one, pixel rows
 * in the other. InitDib must have made the header block before a picture can be stored, as both
 * the blank and the loaded route write into it and replace just the pixel block. A load checks the
 * whole resource first and turns to a blank picture if it is unusable. A null handle marks an
 * absent block.
 */
#include "anim/dib_image.h"

#include <cstring>

namespace {

constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr int16_t kFallbackSide = 100;
// Pictures are addressed with signed 16-bit coordinates.
constexpr int32_t kMaxSide = 0x7FFF;

BITMAPINFOHEADER* HeaderOf(const BlockLock& lock) {
    return reinterpret_cast<BITMAPINFOHEADER*>(lock.bytes());
}

RGBQUAD* ColourTableOf(const BlockLock& lock) {
    return reinterpret_cast<RGBQUAD*>(lock.bytes() + sizeof(BITMAPINFOHEADER));
}

// Clears the caller's handle too, so a repeated call finds null and does nothing.
void FreeBlock(HGLOBAL& block) {
    if (block != HGLOBAL{}) GlobalFree(block);
    block = HGLOBAL{};
}

// A resource's bytes for the length of one load; given back on every path.
class LockedResource {
public:
    // Each early return leaves bytes_ null and size_ 0, which IsUsablePicture takes as no picture.
    LockedResource(HINSTANCE instance, uint16_t id) {
        HRSRC found = FindResource(instance, MAKEINTRESOURCE(id), RT_BITMAP);
        if (found == HRSRC{}) return;
        loaded_ = LoadResource(instance, found);
        if (loaded_ == HGLOBAL{}) return;
        bytes_ = static_cast<const uint8_t*>(LockResource(loaded_));
        if (bytes_) size_ = SizeofResource(instance, found);
    }
    ~LockedResource() {
        if (loaded_ == HGLOBAL{}) return;
        if (bytes_) GlobalUnlock(loaded_);
        FreeResource(loaded_);
    }
    LockedResource(const LockedResource&) = delete;
    LockedResource& operator=(const LockedResource&) = delete;

    const uint8_t* bytes() const { return bytes_; }
    DWORD size() const { return size_; }

private:
    HGLOBAL loaded_{};
    const uint8_t* bytes_ = nullptr;
    DWORD size_ = 0;
};

// Whether the resource holds an 8-bit-style packed picture that the image can
// take whole: a 40-byte header, a colour table that fits, positive 16-bit
// geometry, and every byte that header, table and pixels need.
bool IsUsablePicture(const LockedResource& resource) {
    if (!resource.bytes() || resource.size() < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, resource.bytes(), sizeof header);
    uint32_t count = DibColorCount(header);
    // LoadDibResource copies this many entries without a further check, and the header block has
    // room for 256.
    if (header.biSize != sizeof(BITMAPINFOHEADER) || count > 256) return false;
    if (header.biWidth < 1 || header.biWidth > kMaxSide) return false;
    if (header.biHeight < 1 || header.biHeight > kMaxSide) return false;
    // A 102 x 116 picture with 256 colours needs 40 + 1024 + 104 * 116 = 13128 bytes, its rows
    // padded from 102 to 104.
    uint64_t needed = sizeof(BITMAPINFOHEADER) + uint64_t{4} * count +
                      uint64_t{DibStride(header.biWidth)} * uint64_t(header.biHeight);
    return needed <= resource.size();
}

}  // namespace

// A nonzero biClrUsed wins over the bit depth; zero stands for the full table of that depth.
uint32_t DibColorCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) return header.biClrUsed;
    switch (header.biBitCount) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

DibSize ReadDibSize(const DibImage& image) {
    BlockLock lock(image.headerBlock);
    if (!lock) return {};
    return {HeaderOf(lock)->biWidth, HeaderOf(lock)->biHeight};
}

// Overwrites both handles without freeing them, so an image that holds blocks must go through
// FreeDib first. The zeroed header reads as 0 x 0 until a picture is stored.
void DibImage::InitDib() {
    headerBlock = GlobalAlloc(kBlockFlags, kDibHeaderBlockBytes);
    bitsBlock = HGLOBAL{};
    colorUse = DIB_RGB_COLORS;
}

void DibImage::FreeDib() {
    FreeBlock(headerBlock);
    FreeBlock(bitsBlock);
}

void DibImage::CreateBlankDib(int16_t width, int16_t height) {
    {
        BlockLock lock(headerBlock);
        if (!lock) return;
        BITMAPINFOHEADER* header = HeaderOf(lock);
        *header = BITMAPINFOHEADER{};
        header->biSize = sizeof(BITMAPINFOHEADER);
        // Read as unsigned, so -1 becomes 65535 and the height cannot turn negative, which would
        // declare the rows top-down.
        header->biWidth = static_cast<uint16_t>(width);
        header->biHeight = static_cast<uint16_t>(height);
        header->biPlanes = 1;
        header->biBitCount = 8;
        RGBQUAD* table = ColourTableOf(lock);
        for (int i = 0; i < 256; ++i) {
            table[i].rgbBlue = 0;
            table[i].rgbGreen = 0;
            table[i].rgbRed = static_cast<BYTE>(i);
        }
    }
    DWORD size = DibStride(static_cast<uint16_t>(width)) * static_cast<uint16_t>(height);
    // The old pixels go before new ones are requested; if that request fails, the handle stays
    // null and BlitDib and FillDibMask skip the image.
    FreeBlock(bitsBlock);
    bitsBlock = GlobalAlloc(kBlockFlags, size);
    if (bitsBlock == HGLOBAL{}) return;
    colorUse = DIB_RGB_COLORS;
}

uint16_t DibImage::LoadDibResource(HINSTANCE instance, uint16_t resourceId) {
    LockedResource resource(instance, resourceId);
    if (!IsUsablePicture(resource)) {
        CreateBlankDib(kFallbackSide, kFallbackSide);
        return 0;
    }
    DWORD size = 0;
    const uint8_t* pixels = nullptr;
    {
        BlockLock lock(headerBlock);
        if (!lock) return 0;
        std::memcpy(lock.bytes(), resource.bytes(), sizeof(BITMAPINFOHEADER));
        const BITMAPINFOHEADER* header = HeaderOf(lock);
        uint32_t count = DibColorCount(*header);
        std::memcpy(ColourTableOf(lock), resource.bytes() + sizeof(BITMAPINFOHEADER),
                    count * sizeof(RGBQUAD));
        // Points into the resource, which stays locked until the function returns.
        pixels = resource.bytes() + sizeof(BITMAPINFOHEADER) + count * sizeof(RGBQUAD);
        FreeBlock(bitsBlock);
        size = DibStride(header->biWidth) * static_cast<uint32_t>(header->biHeight);
    }
    bitsBlock = GlobalAlloc(kBlockFlags, size);
    BlockLock lock(bitsBlock);
    // On failure the header already describes the new picture, but there are no pixels.
    if (!lock) return 0;
    std::memcpy(lock.bytes(), pixels, size);
    colorUse = DIB_RGB_COLORS;
    return 1;
}
