#include "gdi/translation.h"

#include <array>
#include <cstring>

#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

// A frame presents the same colour table many times; a handful of entries
// covers every table one screen shows at once.
constexpr size_t kCachedTables = 4;

struct CachedTranslation {
    bool valid = false;
    bool palette = false;
    uint32_t generation = 0;
    int count = 0;
    RGBQUAD colours[256] = {};
    Translation translation;
};

struct Cache {
    std::array<CachedTranslation, kCachedTables> entries;
    size_t nextVictim = 0;
};

Cache& cache() {
    static auto& instance = *new Cache;
    return instance;
}

bool matches(const CachedTranslation& c, const Screen& s, const RGBQUAD* colours, int count) {
    return c.valid && c.palette == s.hasPalette() && c.count == count &&
           (!c.palette || c.generation == s.paletteGeneration()) &&
           std::memcmp(c.colours, colours, static_cast<size_t>(count) * sizeof(RGBQUAD)) == 0;
}

// A colour that the system palette holds at its own index keeps that index,
// so a table equal to the system palette translates as the identity even
// where the palette holds a colour twice.
uint8_t screenIndexFor(const PALETTEENTRY* system, int index, const RGBQUAD& c) {
    const PALETTEENTRY& same = system[index];
    if (same.peRed == c.rgbRed && same.peGreen == c.rgbGreen && same.peBlue == c.rgbBlue)
        return static_cast<uint8_t>(index);
    return static_cast<uint8_t>(
        nearestEntry(system, kSystemPaletteSize, c.rgbRed, c.rgbGreen, c.rgbBlue));
}

void build(Translation& t, const Screen& s, const RGBQUAD* colours, int count) {
    const RGBQUAD black{0, 0, 0, 0};
    uint32_t pixels[256];
    t.identity = s.hasPalette();
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD& c = i < count ? colours[i] : black;
        if (s.hasPalette()) {
            t.toIndex[i] = screenIndexFor(s.systemPalette(), i, c);
            t.identity = t.identity && t.toIndex[i] == i;
        } else {
            pixels[i] = (static_cast<uint32_t>(c.rgbRed) << 16) |
                        (static_cast<uint32_t>(c.rgbGreen) << 8) | c.rgbBlue;
        }
    }
    if (!s.hasPalette()) t.toRgb.assign(pixels);
}

}  // namespace

const Translation& translationFor(const Screen& s, const RGBQUAD* colours, int count) {
    Cache& c = cache();
    for (CachedTranslation& entry : c.entries)
        if (matches(entry, s, colours, count)) return entry.translation;
    CachedTranslation& entry = c.entries[c.nextVictim];
    c.nextVictim = (c.nextVictim + 1) % kCachedTables;
    entry.valid = true;
    entry.palette = s.hasPalette();
    entry.generation = s.paletteGeneration();
    entry.count = count;
    std::memcpy(entry.colours, colours, static_cast<size_t>(count) * sizeof(RGBQUAD));
    build(entry.translation, s, colours, count);
    return entry.translation;
}

void clearTranslations() {
    for (CachedTranslation& entry : cache().entries) entry.valid = false;
}

}  // namespace platform::gdi
