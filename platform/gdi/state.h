// GDI's whole state, in one place: the screen, the device contexts, the
// object table, the system palette's bookkeeping, the cached colour
// translations and the device capabilities. Every GDI file reaches its part
// through state(); reset() puts all of it back as it starts.
//
// Not part of it: the window source that USER installs (gdi/window_source.h).
// That is how the layers are wired together, not something GDI keeps, and a
// reset leaves it in place.
#pragma once

#include <memory>
#include <vector>

#include "core/config.h"
#include "gdi/device_caps.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "gdi/system_palette.h"
#include "gdi/translation.h"

namespace platform::gdi {

struct State {
    std::unique_ptr<Screen> screen;
    std::vector<DeviceContext> contexts;  // slot k is handle kFirstDc + k
    std::vector<GdiObject> objects = stockObjects();
    SystemPaletteBook systemPalette = startingSystemPaletteBook();
    TranslationCache translations;
    DeviceCaps caps;  // of the screen
};

// Reachable during the program's static construction and destruction: the
// state is made on first use and never taken apart, since global objects
// delete their GDI objects after main.
State& state();

// The run's screen, of this size and kind, and what is worked out from it:
// the system palette's bookkeeping as it starts, no cached translations, the
// device's own capabilities. Objects stay (global objects may have made some
// before main); start-up calls this before anything draws.
void createScreen(int width, int height, DisplayKind kind);

// A fresh GDI with a new screen of this size and kind: no open device
// contexts, only the stock objects, the system palette as it starts, no
// cached translations, the device's own capabilities.
void reset(int width, int height, DisplayKind kind);

}  // namespace platform::gdi
