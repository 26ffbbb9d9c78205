// The classes USER itself provides, all made here and nowhere else: the
// controls every program can make windows of without registering them
// (BUTTON, EDIT, STATIC), the dialog class and the menu's popup. They never
// go through RegisterClass, so they never meet that call's faults, a program
// cannot register or unregister a class of their names, and they outlive
// every reset of USER's state.
#pragma once

#include "platform.h"
#include "user/state.h"

namespace platform::user::controls {

// The system class of that name (compared case-insensitively), or null.
WindowClass* systemClass(LPCSTR name);
bool isSystemClass(const WindowClass* windowClass);

}  // namespace platform::user::controls
