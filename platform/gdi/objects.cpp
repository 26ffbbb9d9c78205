/*
 * Keeps brushes, pens, fonts and palettes in one table in the shared state and hands out handles
 * that are slot numbers plus a base. stockObjects() builds the starting table, creators fill in a
 * GdiObject and pass it to addObject(), and findObject() turns a handle back into a pointer after
 * checking its range and kind. A slot of kind None is free, so deleting clears the slot in place
 * and the other handles keep their meaning.
 */
#include "gdi/objects.h"

#include <array>
#include <utility>

#include "gdi/device_context.h"
#include "gdi/state.h"
#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

// Handle values: the stock objects first, at kFirstHandle + their stock
// index, then the created ones.
constexpr uint16_t kFirstHandle = 0x2000;
constexpr int kStockSlots = DEFAULT_PALETTE + 1;
// With the base of 0x2000 the highest handle is 0x2000 + 0x3FFF = 0x5FFF, which fits the 16-bit
// value.
constexpr int kMaxObjects = 0x4000;

GdiObject solid(ObjectKind kind, BYTE grey) {
    GdiObject o;
    o.kind = kind;
    o.stock = true;
    o.colour = RGB(grey, grey, grey);
    return o;
}

GdiObject hollow(ObjectKind kind) {
    GdiObject o;
    o.kind = kind;
    o.stock = true;
    o.hollow = true;
    return o;
}

// Takes kStaticLow colours from each end of the system palette and closes the gap between them:
// system index kSystemPaletteSize - kStaticLow becomes entry kStaticLow here.
GdiObject defaultPalette() {
    GdiObject o;
    o.kind = ObjectKind::Palette;
    o.stock = true;
    for (int i = 0; i < kSystemPaletteSize; ++i)
        if (i < kStaticLow || i >= kSystemPaletteSize - kStaticLow)
            o.entries.push_back(staticColour(i));
    return o;
}

}  // namespace

std::vector<GdiObject> stockObjects() {
    std::vector<GdiObject> table(kStockSlots);
    table[WHITE_BRUSH] = solid(ObjectKind::Brush, 255);
    table[LTGRAY_BRUSH] = solid(ObjectKind::Brush, 192);
    table[GRAY_BRUSH] = solid(ObjectKind::Brush, 128);
    table[DKGRAY_BRUSH] = solid(ObjectKind::Brush, 64);
    table[BLACK_BRUSH] = solid(ObjectKind::Brush, 0);
    table[NULL_BRUSH] = hollow(ObjectKind::Brush);
    table[WHITE_PEN] = solid(ObjectKind::Pen, 255);
    table[BLACK_PEN] = solid(ObjectKind::Pen, 0);
    table[NULL_PEN] = hollow(ObjectKind::Pen);
    table[SYSTEM_FONT] = solid(ObjectKind::Font, 0);
    table[DEFAULT_PALETTE] = defaultPalette();
    return table;
}

namespace {

std::vector<GdiObject>& table() {
    return state().objects;
}

HGDIOBJ handleOf(size_t slot) {
    return HGDIOBJ{static_cast<uint16_t>(kFirstHandle + slot)};
}

}  // namespace

// The pointer goes straight into the vector, so it must not be kept across addObject(), which may
// move the elements when the table grows.
GdiObject* findObject(HGDIOBJ handle, ObjectKind kind) {
    if (handle.value < kFirstHandle) return nullptr;
    const size_t slot = handle.value - kFirstHandle;
    std::vector<GdiObject>& objects = table();
    if (slot >= objects.size() || objects[slot].kind == ObjectKind::None) return nullptr;
    if (kind != ObjectKind::None && objects[slot].kind != kind) return nullptr;
    return &objects[slot];
}

HGDIOBJ addObject(GdiObject object) {
    std::vector<GdiObject>& objects = table();
    // The search begins after the stock slots, so a stock index without an object is not given
    // away. The lowest free slot wins, so the handle value of a deleted object can come back
    // naming a new one.
    for (size_t slot = kStockSlots; slot < objects.size(); ++slot) {
        if (objects[slot].kind == ObjectKind::None) {
            objects[slot] = std::move(object);
            return handleOf(slot);
        }
    }
    if (objects.size() >= kMaxObjects) return HGDIOBJ{};
    objects.push_back(std::move(object));
    return handleOf(objects.size() - 1);
}

HGDIOBJ defaultObject(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Brush:
            return handleOf(WHITE_BRUSH);
        case ObjectKind::Pen:
            return handleOf(BLACK_PEN);
        case ObjectKind::Font:
            return handleOf(SYSTEM_FONT);
        case ObjectKind::Palette:
            return handleOf(DEFAULT_PALETTE);
        case ObjectKind::None:
            break;
    }
    return HGDIOBJ{};
}

}  // namespace platform::gdi

HGDIOBJ GetStockObject(int16_t object) {
    using namespace platform::gdi;
    if (object < 0 || object >= kStockSlots) return HGDIOBJ{};
    const HGDIOBJ handle = handleOf(static_cast<size_t>(object));
    // An index in range whose slot stockObjects() left at kind None gives a null handle.
    return findObject(handle) ? handle : HGDIOBJ{};
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    using namespace platform::gdi;
    GdiObject brush;
    brush.kind = ObjectKind::Brush;
    brush.colour = colour & 0x00FFFFFF;
    return addObject(std::move(brush));
}

BOOL DeleteObject(HGDIOBJ object) {
    using namespace platform::gdi;
    GdiObject* found = findObject(object);
    if (!found) return FALSE;
    // Stock objects report success but stay in place, since defaultObject() hands out their
    // handles.
    if (found->stock) return TRUE;
    // A context that still holds the object goes back to its stock default,
    // so no context is left pointing at a dead handle.
    releaseObjectFromContexts(object, defaultObject(found->kind));
    *found = GdiObject{};
    return TRUE;
}
