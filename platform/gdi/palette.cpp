// Logical palettes and the system palette.
#include <algorithm>
#include <utility>

#include "core/faults.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "gdi/system_palette.h"

namespace {

using namespace platform::gdi;

// The only palVersion that CreatePalette accepts.
constexpr WORD kPaletteVersion = 0x300;

// Gives null both for a handle that names no palette and for a stock palette, so SetPaletteEntries
// and ResizePalette refuse the two alike and shared stock entries stay as they are.
GdiObject* writablePalette(HPALETTE palette) {
    GdiObject* p = findObject(palette, ObjectKind::Palette);
    return p && !p->stock ? p : nullptr;
}

// How many of `count` entries from `start` exist in a palette of `size`.
UINT entriesInRange(size_t size, UINT start, UINT count) {
    // Tested first because size - start is unsigned and would wrap. With size 256, start 250 and
    // count 10, the result is min(10, 6) = 6.
    if (start >= size) return 0;
    return static_cast<UINT>(std::min<size_t>(count, size - start));
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* description) {
    if (!description || description->palVersion != kPaletteVersion) return HPALETTE{};
    const int count = description->palNumEntries;
    // ResizePalette keeps the same bounds, so a palette made here never becomes empty.
    if (count < 1 || count > kMaxPaletteEntries) return HPALETTE{};
    // Asked only once the description has passed its checks, so a malformed one is refused without
    // consulting the fault switch.
    if (platform::faults::shouldFail(platform::faults::Kind::CreatePalette)) return HPALETTE{};
    GdiObject palette;
    palette.kind = ObjectKind::Palette;
    // The entries are copied, so the caller may release the description afterwards.
    palette.entries.assign(description->palPalEntry, description->palPalEntry + count);
    return addObject(std::move(palette));
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    const GdiObject* p = findObject(palette, ObjectKind::Palette);
    if (!p) return 0;
    // Without a buffer the call is a size query, and start and count are ignored.
    if (!entries) return static_cast<UINT>(p->entries.size());
    const UINT n = entriesInRange(p->entries.size(), start, count);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    GdiObject* p = writablePalette(palette);
    if (!p || !entries) return 0;
    const UINT n = entriesInRange(p->entries.size(), start, count);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

BOOL ResizePalette(HPALETTE palette, UINT entries) {
    GdiObject* p = writablePalette(palette);
    if (!p || entries < 1 || entries > kMaxPaletteEntries) return FALSE;
    // Growing appends black entries with no flags, shrinking drops entries from the end, and the
    // handle stays valid either way.
    p->entries.resize(entries, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
    const GdiObject* p = findObject(palette, ObjectKind::Palette);
    // Cannot be mistaken for an index, since a palette holds at most kMaxPaletteEntries (1024)
    // entries.
    if (!p) return 0xFFFF;
    return static_cast<UINT>(nearestEntry(p->entries.data(), static_cast<int>(p->entries.size()),
                                          GetRValue(colour), GetGValue(colour), GetBValue(colour)));
}

// Only records the handle and the background flag in the context; RealizePalette reads both later.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background) {
    DeviceContext* d = findDc(dc);
    if (!d || !findObject(palette, ObjectKind::Palette)) return HPALETTE{};
    DcAttributes& a = d->attributes;
    const HPALETTE previous = a.palette;
    a.palette = palette;
    a.paletteBackground = background != FALSE;
    return previous;
}

UINT RealizePalette(HDC dc) {
    const DeviceContext* d = findDc(dc);
    if (!d || !screen().hasPalette()) return 0;
    const GdiObject* p = findObject(d->attributes.palette, ObjectKind::Palette);
    // A background palette only maps onto the colours already there.
    if (!p || d->attributes.paletteBackground) return 0;
    // The entries go in as they stand now, so changes made since the palette was selected count
    // too.
    return realizeForeground(p->entries.data(), static_cast<int>(p->entries.size()));
}

UINT SetSystemPaletteUse(HDC dc, UINT use) {
    // The context only has to exist: the setting is not stored in it.
    if (!findDc(dc) || !screen().hasPalette()) return 0;
    return setSystemPaletteUse(use);
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
    if (!findDc(dc) || !screen().hasPalette()) return 0;
    if (!entries) return kSystemPaletteSize;
    const UINT n = entriesInRange(kSystemPaletteSize, start, count);
    const PALETTEENTRY* system = screen().systemPalette();
    for (UINT i = 0; i < n; ++i) {
        entries[i] = system[start + i];
        // Clears the flags in the caller's copy only; the system palette keeps its own.
        entries[i].peFlags = 0;
    }
    return n;
}
