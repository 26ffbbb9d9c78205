// The program's entry, its run modes and the F1 help hook.
#pragma once

#include "platform.h"

// The program's instance handle, saved first at entry.
extern HINSTANCE appInstance;
// The registered help message; 0 when registration failed.
extern UINT helpMessage;

// Registers helpMessage under the name in saverSection and, when that
// worked, installs the F1 message-filter hook.
void InstallHelpHook();
// Removes the hook again (nothing when no help message was registered).
void RemoveHelpHook();

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t nCode, WPARAM wParam, LPARAM lParam);
