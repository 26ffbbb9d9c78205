// The system palette's bookkeeping on the palette device: which entries are
// fixed (the static colours), which a realized palette has taken, and which
// are free for the next realization. The colours themselves live in the
// screen (Screen::systemPalette).
#pragma once

#include <cstdint>

#include "platform.h"

namespace platform::gdi {

// The 20 static colours: 10 at the start, 10 at the end of the palette.
constexpr int kStaticLow = 10;
constexpr int kStaticCount = 20;
constexpr int kSystemPaletteSize = 256;

enum class PaletteSlot : uint8_t { Fixed, Taken, Free };

// What the system palette's entries are used for, and the use set by
// SetSystemPaletteUse.
struct SystemPaletteBook {
    UINT use = SYSPAL_STATIC;
    PaletteSlot slots[256] = {};
};

// The standard colour of static entry `index` (0-9 or 246-255); black for
// any other index.
PALETTEENTRY staticColour(int index);

// A palette as the system palette starts: the static colours at both ends,
// black everywhere else.
void fillStartingPalette(PALETTEENTRY* entries);

// The index of the entry nearest to (red, green, blue) among `count`
// entries: an exact match first, else the least summed squared difference of
// red, green and blue; the lowest index wins a tie.
int nearestEntry(const PALETTEENTRY* entries, int count, BYTE red, BYTE green, BYTE blue);

// SetSystemPaletteUse on the screen's palette: returns the previous use, or
// 0 for a use other than SYSPAL_STATIC and SYSPAL_NOSTATIC.
UINT setSystemPaletteUse(UINT use);

// Realizes a logical palette in the foreground: the slots of the previous
// foreground realization are given back, then each entry in order either
// collapses onto a colour the palette already holds (a fixed entry first,
// then one taken earlier in this realization), or takes the lowest free
// slot; PC_NOCOLLAPSE entries always take a slot of their own. With no free
// slot left an entry maps to the nearest colour. Returns how many entries
// took a slot.
UINT realizeForeground(const PALETTEENTRY* entries, int count);

// As it starts: SYSPAL_STATIC, the static colours fixed, all else free.
SystemPaletteBook startingSystemPaletteBook();

}  // namespace platform::gdi
