// The classes every program can make windows of without registering them:
// BUTTON, EDIT and STATIC.
#pragma once

#include "platform.h"
#include "user/state.h"

namespace platform::user::controls {

// The system class of that name (compared case-insensitively), or null.
WindowClass* systemClass(LPCSTR name);
bool isSystemClass(const WindowClass* windowClass);

}  // namespace platform::user::controls
