#include "host/configure.h"

#include "host/saver_window.h"

// The dialog itself comes with its own change; until then configuration
// mode ends at once, as after Cancel.
int16_t RunConfigureDialog(HINSTANCE, int16_t) {
    saverWindow = HWND{};
    return 1;
}
