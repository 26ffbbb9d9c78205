// Configuration mode: the settings dialog.
#pragma once

#include "platform.h"

// Runs the configuration dialog, owned by the active window when ownerFlag is
// nonzero. Returns 1, or 0 when the dialog could not be made.
int16_t RunConfigureDialog(HINSTANCE hInstance, int16_t ownerFlag);
