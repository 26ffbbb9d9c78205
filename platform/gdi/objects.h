// The GDI object table: brushes, pens, fonts and logical palettes behind
// 16-bit handles. Stock objects occupy fixed slots and are never deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform.h"

namespace platform::gdi {

enum class ObjectKind : uint8_t { None, Brush, Pen, Font, Palette };

struct GdiObject {
    ObjectKind kind = ObjectKind::None;
    bool stock = false;
    bool hollow = false;                // NULL_BRUSH, NULL_PEN: draws nothing
    COLORREF colour = 0;                // brushes and pens
    std::vector<PALETTEENTRY> entries;  // palettes: 1 to kMaxPaletteEntries
};

constexpr int kMaxPaletteEntries = 1024;

// The live object behind a handle, or null; `kind` None accepts any kind.
GdiObject* findObject(HGDIOBJ handle, ObjectKind kind = ObjectKind::None);

// A new object in the table; a null handle when the table is full.
HGDIOBJ addObject(GdiObject object);

// The stock object that a device context falls back to for each kind.
HGDIOBJ defaultObject(ObjectKind kind);

// The object table as it starts: the stock objects in their slots.
std::vector<GdiObject> stockObjects();

}  // namespace platform::gdi
