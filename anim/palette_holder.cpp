#include "anim/palette_holder.h"

#include <algorithm>
#include <array>

namespace {

constexpr WORD kPaletteVersion = 0x300;
constexpr int kMaxPaletteEntries = 256;

// A display context of the active window for one operation.
class ActiveWindowDc {
public:
    ActiveWindowDc() : window_(GetActiveWindow()), dc_(GetDC(window_)) {}
    ~ActiveWindowDc() { ReleaseDC(window_, dc_); }
    ActiveWindowDc(const ActiveWindowDc&) = delete;
    ActiveWindowDc& operator=(const ActiveWindowDc&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Flags for the identity palette: the reserved colours at both ends keep flags
// 0 so that they stay the system's; all others must not be collapsed onto
// them when realized.
void MarkReservedEntries(PALETTEENTRY* entries, int size, int reserved) {
    for (int i = 0; i < size; ++i) {
        bool atAnEnd = i < reserved || i >= size - reserved;
        entries[i].peFlags = atAnEnd ? 0 : PC_NOCOLLAPSE;
    }
}

}  // namespace

void PaletteHolder::InitPaletteHolder() {
    palette = HPALETTE{};
}

void PaletteHolder::ReleasePalette() {
    if (palette == HPALETTE{}) return;
    DeleteObject(palette);
    palette = HPALETTE{};
}

uint16_t PaletteHolder::CreateDibPalette(const DibImage& image) {
    ReleasePalette();
    BlockLock header(image.headerBlock);
    if (!header) return 0;
    const auto* info = reinterpret_cast<const BITMAPINFO*>(header.bytes());
    uint32_t count = std::min<uint32_t>(DibColorCount(info->bmiHeader), kMaxPaletteEntries);
    if (count == 0) return 0;
    HLOCAL block = LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, static_cast<UINT>(4 * (count + 2)));
    if (block == HLOCAL{}) return 0;
    auto* description = static_cast<LOGPALETTE*>(LocalLock(block));
    if (description) {
        description->palVersion = kPaletteVersion;
        description->palNumEntries = static_cast<WORD>(count);
        const RGBQUAD* table = info->bmiColors;
        for (uint32_t i = 0; i < count; ++i)
            description->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        palette = CreatePalette(description);
        LocalUnlock(block);
    }
    LocalFree(block);
    return palette != HPALETTE{} ? 1 : 0;
}

uint16_t PaletteHolder::MakeIdentityPalette() {
    if (palette == HPALETTE{}) return 0;
    ActiveWindowDc dc;
    if ((GetDeviceCaps(dc.get(), RASTERCAPS) & RC_PALETTE) == 0) return 0;
    auto reservedColours = static_cast<uint16_t>(GetDeviceCaps(dc.get(), NUMCOLORS));
    if (reservedColours > kMaxPaletteEntries) return 0;
    // The work buffer holds 256 entries; a larger system palette is taken
    // as its first 256.
    int size = std::min<int>(GetDeviceCaps(dc.get(), SIZEPALETTE), kMaxPaletteEntries);
    if (size < 1) return 0;

    // Resetting the system palette frees every non-static entry, so the
    // realization below lays the palette's colours out from the first one.
    SetSystemPaletteUse(dc.get(), SYSPAL_NOSTATIC);
    SetSystemPaletteUse(dc.get(), SYSPAL_STATIC);
    HPALETTE previous = SelectPalette(dc.get(), palette, FALSE);
    RealizePalette(dc.get());
    SelectPalette(dc.get(), previous, FALSE);

    std::array<PALETTEENTRY, kMaxPaletteEntries> entries{};
    GetSystemPaletteEntries(dc.get(), 0, static_cast<UINT>(size), entries.data());
    MarkReservedEntries(entries.data(), size, reservedColours / 2);
    ResizePalette(palette, static_cast<UINT>(size));
    SetPaletteEntries(palette, 0, static_cast<UINT>(size), entries.data());
    return 1;
}

uint16_t MapDibToPalette(DibImage& image, HPALETTE palette) {
    if (palette == HPALETTE{}) return 1;
    // Values the colour table does not count become the background.
    std::array<uint8_t, 256> translation{};
    uint32_t size = 0;
    {
        BlockLock header(image.headerBlock);
        if (!header) return 1;
        auto* info = reinterpret_cast<BITMAPINFO*>(header.bytes());
        RGBQUAD* table = info->bmiColors;
        uint32_t count = std::min<uint32_t>(DibColorCount(info->bmiHeader), 256);
        for (uint32_t i = 0; i < count; ++i) {
            COLORREF colour = RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
            translation[i] = static_cast<uint8_t>(GetNearestPaletteIndex(palette, colour));
        }
        int32_t width = info->bmiHeader.biWidth;
        int32_t height = info->bmiHeader.biHeight;
        // Entries past the end of a shorter palette read as black.
        std::array<PALETTEENTRY, 256> entries{};
        GetPaletteEntries(palette, 0, 256, entries.data());
        for (int j = 0; j < 256; ++j) {
            table[j].rgbRed = entries[j].peRed;
            table[j].rgbGreen = entries[j].peGreen;
            table[j].rgbBlue = entries[j].peBlue;
        }
        if (width > 0 && height > 0) size = DibStride(width) * static_cast<uint32_t>(height);
    }
    BlockLock pixels(image.bitsBlock);
    if (!pixels) return 1;
    uint8_t* bytes = pixels.bytes();
    for (uint32_t i = 0; i < size; ++i) bytes[i] = translation[bytes[i]];
    return 1;
}
