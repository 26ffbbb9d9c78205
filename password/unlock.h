// The unlock check the saver makes before it closes.
#pragma once

#include "platform.h"

// Nonzero when the saver may close; 0 when it must stay.
int16_t VerifyUnlock(HWND window);
