// System metrics and the input-method switch.
#include "core/trace.h"
#include "display/backend.h"
#include "gdi/screen.h"
#include "user/state.h"

namespace {

// Returns a reference into USER's state, so an assignment through it changes the setting that
// reset() later puts back to enabled.
bool& imeEnabled() {
    return platform::user::state().imeEnabled;
}

}  // namespace

using namespace platform;

int16_t GetSystemMetrics(int16_t index) {
    switch (index) {
        case SM_CXSCREEN:
            return static_cast<int16_t>(gdi::screen().width());
        case SM_CYSCREEN:
            return static_cast<int16_t>(gdi::screen().height());
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            return 32;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_PENWINDOWS:
            return 0;  // no Pen Windows here
        default:
            return 0;
    }
}

BOOL WINNLSEnableIME(HWND, BOOL enable) {
    const bool previous = imeEnabled();
    const bool next = enable != FALSE;
    // Only a real change is traced and passed to the display backend; repeating the current
    // setting does neither.
    if (next != previous) {
        imeEnabled() = next;
        trace::Event("ime").word(next ? "on" : "off");
        display::backend().textInputChanged(next);
    }
    // The earlier setting lets a caller restore it: FALSE passed while enabled returns TRUE.
    return previous ? TRUE : FALSE;
}
