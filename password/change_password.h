// The change-password dialog (dialog 2000): sets the screen-saver password,
// asking for the old one first when one is stored.
#pragma once

#include "platform.h"

BOOL DLGCHANGEPASSWORD(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The stored, encoded password as read when the dialog opened; its first
// byte chose the dialog's mode.
extern char storedPassword[21];
// What WINNLSEnableIME returned when a password field last got the focus.
extern WORD changeImeWasEnabled;
// The result of the last help request; kept for the rest of the run, so a
// help window opened by an earlier dialog is still closed at the end.
extern WORD helpShown;
