#include "testing/gdi.h"

#include "gdi/state.h"

namespace platform::testing {

void overrideDeviceCaps(int16_t index, int16_t value) {
    if (index < 0 || index >= gdi::kDeviceCapsIndices) return;
    gdi::screen();  // the capabilities are those of the screen, made with it
    gdi::state().caps.values[static_cast<size_t>(index)] = value;
}

}  // namespace platform::testing
