// The full-screen saver window and its watch over keyboard and mouse.
#pragma once

#include "platform.h"

// The saver window's handle; 0 when none exists.
extern HWND saverWindow;

// Registers the class and creates the window. Nonzero when the window
// exists; 0 for a second instance or when registration or creation failed.
int16_t CreateSaverWindow(HINSTANCE hInstance, HINSTANCE hPrevInstance, int16_t nCmdShow,
                          LPSTR lpCmdLine);

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SaverBaseWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
