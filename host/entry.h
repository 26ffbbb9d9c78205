// The program's entry and its process-wide state.
#pragma once

#include "platform.h"

// The program's instance handle, saved first at entry.
extern HINSTANCE appInstance;
// The registered help message; 0 when registration failed.
extern UINT helpMessage;

LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t nCode, WPARAM wParam, LPARAM lParam);
