// Configuration mode: the settings dialog, in which protection is switched on
// or off and the change-password dialog is opened.
#pragma once

#include "platform.h"

// Runs the configuration dialog, owned by the active window when ownerFlag is
// nonzero. Returns 1, or 0 when the dialog could not be made.
int16_t RunConfigureDialog(HINSTANCE hInstance, int16_t ownerFlag);

// Nonzero when the dialog may be shown; this program has nothing to prepare.
int16_t PrepareConfigureDialog(HINSTANCE hInstance);

BOOL SCREENSAVERCONFIGUREDIALOG(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Handles of the password button (109) and OK, taken when the dialog opens.
extern HWND passwordButton;
extern HWND okButton;
