/*
 * Finds the pixel values that stand for a DIB's colours on a surface, searching a small cache in
 * the shared GDI state first. On a miss the next slot in rotation is overwritten: its key is
 * recorded, then the table is computed into it.
 */
#include "gdi/translation.h"

#include <array>
#include <cstring>

#include "gdi/state.h"
#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

bool matches(const CachedTranslation& c, const Surface& s, const RGBQUAD* colours, int count) {
    if (!c.valid || c.format != s.format() || c.count != count) return false;
    // The same table pointer may hold other colours by now, so its generation has to agree too.
    if (s.hasPalette() &&
        (c.surfaceColours != s.colours() || c.generation != s.colours()->generation))
        return false;
    // Only count entries are compared, since a reused slot may keep colours of a longer table
    // behind them.
    return std::memcmp(c.colours, colours, static_cast<size_t>(count) * sizeof(RGBQUAD)) == 0;
}

// A colour that the surface's colours hold at its own index keeps that
// index, so a table equal to the system palette translates as the identity even
// where the palette holds a colour twice.
uint8_t indexFor(const PALETTEENTRY* palette, int index, const RGBQUAD& c) {
    const PALETTEENTRY& same = palette[index];
    if (same.peRed == c.rgbRed && same.peGreen == c.rgbGreen && same.peBlue == c.rgbBlue)
        return static_cast<uint8_t>(index);
    return static_cast<uint8_t>(nearestEntry(palette, 256, c.rgbRed, c.rgbGreen, c.rgbBlue));
}

void build(Translation& t, const Surface& s, const RGBQUAD* colours, int count) {
    const RGBQUAD black{0, 0, 0, 0};
    uint32_t pixels[256];
    t.identity = s.hasPalette();
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = i < count ? colours[i] : black;
        if (s.hasPalette()) {
            t.toIndex[i] = indexFor(s.colours()->entries, i, c);
            // One entry that lands elsewhere, say 7 mapped to 9, clears the flag for good.
            t.identity = t.identity && t.toIndex[i] == i;
        } else {
            // Packs 0x00RRGGBB: red 255, green 128, blue 0 gives 0x00FF8000.
            pixels[i] = (static_cast<uint32_t>(c.rgbRed) << 16) |
                        (static_cast<uint32_t>(c.rgbGreen) << 8) | c.rgbBlue;
        }
    }
    if (!s.hasPalette()) t.toRgb.assign(pixels);
}

}  // namespace

const Translation& translationFor(const Surface& s, const RGBQUAD* colours, int count) {
    TranslationCache& c = state().translations;
    for (CachedTranslation& entry : c.entries)
        if (matches(entry, s, colours, count)) return entry.translation;
    CachedTranslation& entry = c.entries[c.nextVictim];
    // Slots are replaced in the order 0, 1, 2, 3, 0; a hit does not postpone a slot's turn.
    c.nextVictim = (c.nextVictim + 1) % c.entries.size();
    entry.valid = true;
    entry.format = s.format();
    entry.surfaceColours = s.hasPalette() ? s.colours() : nullptr;
    entry.generation = s.hasPalette() ? s.colours()->generation : 0;
    entry.count = count;
    std::memcpy(entry.colours, colours, static_cast<size_t>(count) * sizeof(RGBQUAD));
    build(entry.translation, s, colours, count);
    return entry.translation;
}

}  // namespace platform::gdi
