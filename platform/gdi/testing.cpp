/*
 * Returns GDI to a fresh start for a test by resetting its parts one by one, with the new screen
 * in place before the system palette is reset.
 */
#include "gdi/testing.h"

#include "gdi/device_caps.h"
#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "gdi/system_palette.h"
#include "gdi/translation.h"

namespace platform::gdi {

void resetForTests(int width, int height, DisplayKind kind) {
    resetDcs();
    resetObjects();
    clearTranslations();
    clearDeviceCapsOverrides();
    replaceScreen(width, height, kind);
    resetSystemPalette();
}

void overrideDeviceCaps(int16_t index, int16_t value) {
    setDeviceCapsOverride(index, value);
}

}  // namespace platform::gdi
