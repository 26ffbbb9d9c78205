/*
 * Decides which system palette entries a logical palette may write and puts the resulting colours
 * on the screen. Slot states live in the shared GDI state, while the colours live in the screen's
 * table, so a change prepares a local copy of the colours, updates the slots, and then passes the
 * copy to commit. Setting the palette use decides which slots are fixed; realizing then hands out
 * the free ones, lowest index first. nearestEntry searches whatever table it is given, without
 * regard to slot states.
 */
#include "gdi/system_palette.h"

#include <cstring>

#include "gdi/screen.h"
#include "gdi/state.h"

namespace platform::gdi {

namespace {

// The colours of the reserved entries 0-9 and 246-255, red, green, blue.
constexpr BYTE kStaticRgb[kStaticCount][3] = {
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

bool isStaticIndex(int index) {
    return index < kStaticLow || index >= kSystemPaletteSize - kStaticLow;
}

void markStaticSlots(SystemPaletteBook& s) {
    for (int i = 0; i < kSystemPaletteSize; ++i)
        s.slots[i] = isStaticIndex(i) ? PaletteSlot::Fixed : PaletteSlot::Free;
}

SystemPaletteBook& book() {
    return state().systemPalette;
}

bool sameColour(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Writes `wanted` to the screen's system palette, but only when a colour
// changes: a new generation re-translates every image and repaints the screen.
void commit(const PALETTEENTRY* wanted) {
    Screen& s = screen();
    const PALETTEENTRY* current = s.systemPalette();
    bool changed = false;
    for (int i = 0; i < kSystemPaletteSize && !changed; ++i)
        changed = !sameColour(current[i], wanted[i]);
    // Flags are not compared, so a difference in flags alone causes no update.
    if (!changed) return;
    PALETTEENTRY* target = s.systemPaletteForUpdate();
    for (int i = 0; i < kSystemPaletteSize; ++i) {
        target[i] = wanted[i];
        target[i].peFlags = 0;
    }
}

// An entry of the given kind holding exactly this colour, lowest index first.
int findExact(const SystemPaletteBook& s, const PALETTEENTRY* colours, PaletteSlot kind,
              const PALETTEENTRY& wanted) {
    // The slot state is checked too, because a freed slot still holds its old colour and must not
    // count as a match.
    for (int i = 0; i < kSystemPaletteSize; ++i)
        if (s.slots[i] == kind && sameColour(colours[i], wanted)) return i;
    return -1;
}

int lowestFree(const SystemPaletteBook& s) {
    for (int i = 0; i < kSystemPaletteSize; ++i)
        if (s.slots[i] == PaletteSlot::Free) return i;
    return -1;
}

}  // namespace

PALETTEENTRY staticColour(int index) {
    int row = -1;
    if (index >= 0 && index < kStaticLow) row = index;
    // The upper block follows the lower one in the table: index 246 gives row 246 - 236 = 10.
    if (index >= kSystemPaletteSize - kStaticLow && index < kSystemPaletteSize)
        row = index - (kSystemPaletteSize - kStaticCount);
    if (row < 0) return PALETTEENTRY{0, 0, 0, 0};
    return PALETTEENTRY{kStaticRgb[row][0], kStaticRgb[row][1], kStaticRgb[row][2], 0};
}

void fillStartingPalette(PALETTEENTRY* entries) {
    for (int i = 0; i < kSystemPaletteSize; ++i) entries[i] = staticColour(i);
}

int nearestEntry(const PALETTEENTRY* entries, int count, BYTE red, BYTE green, BYTE blue) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long dr = static_cast<long>(entries[i].peRed) - red;
        const long dg = static_cast<long>(entries[i].peGreen) - green;
        const long db = static_cast<long>(entries[i].peBlue) - blue;
        const long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie; -1 marks that nothing has been
        // compared yet. With count 0 the result is still 0.
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

UINT setSystemPaletteUse(UINT use) {
    if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC) return 0;
    SystemPaletteBook& s = book();
    const UINT previous = s.use;
    s.use = use;
    PALETTEENTRY wanted[kSystemPaletteSize];
    std::memcpy(wanted, screen().systemPalette(), sizeof wanted);
    if (use == SYSPAL_STATIC) {
        // This also frees slots that a realization had taken.
        markStaticSlots(s);
        for (int i = 0; i < kSystemPaletteSize; ++i)
            if (isStaticIndex(i)) wanted[i] = staticColour(i);
    } else {
        // Only black and white stay; the freed entries keep their colours
        // until a realization writes over them.
        for (int i = 0; i < kSystemPaletteSize; ++i) s.slots[i] = PaletteSlot::Free;
        const int last = kSystemPaletteSize - 1;
        s.slots[0] = s.slots[last] = PaletteSlot::Fixed;
        wanted[0] = staticColour(0);
        wanted[last] = staticColour(last);
    }
    commit(wanted);
    return previous;
}

UINT realizeForeground(const PALETTEENTRY* entries, int count) {
    SystemPaletteBook& s = book();
    for (PaletteSlot& slot : s.slots)
        if (slot == PaletteSlot::Taken) slot = PaletteSlot::Free;
    // Working on a copy lets later entries match colours placed earlier in this loop, and lets
    // commit compare the finished palette once.
    PALETTEENTRY colours[kSystemPaletteSize];
    std::memcpy(colours, screen().systemPalette(), sizeof colours);
    UINT taken = 0;
    for (int i = 0; i < count; ++i) {
        const PALETTEENTRY& e = entries[i];
        // With the static colours fixed, (255, 0, 0) collapses onto entry 249, while a leading
        // (10, 20, 30) takes slot 10 and a repeat of it collapses there unless it has
        // PC_NOCOLLAPSE.
        if (!(e.peFlags & PC_NOCOLLAPSE) && (findExact(s, colours, PaletteSlot::Fixed, e) >= 0 ||
                                             findExact(s, colours, PaletteSlot::Taken, e) >= 0))
            continue;
        const int slot = lowestFree(s);
        if (slot < 0) continue;  // mapped to the nearest colour: nothing to write
        s.slots[slot] = PaletteSlot::Taken;
        colours[slot] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
        ++taken;
    }
    commit(colours);
    return taken;
}

SystemPaletteBook startingSystemPaletteBook() {
    SystemPaletteBook s;
    // PaletteSlot's zero value is Fixed, so without this step every slot would count as fixed and
    // no realization could take one.
    markStaticSlots(s);
    return s;
}

}  // namespace platform::gdi
