#include "password/unlock.h"

// The password prompt comes with its own change; until then every close
// request is granted.
int16_t VerifyUnlock(HWND) {
    return 1;
}
