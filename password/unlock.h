// The unlock prompt (dialog 2001) that stands between qualifying input and
// the saver's close, and the wrong-password notice (dialog 2002) over it.
#pragma once

#include "platform.h"

constexpr WORD kUnlockPromptDialog = 2001;
constexpr WORD kWrongPasswordDialog = 2002;
constexpr int16_t kPasswordField = 107;
constexpr int16_t kDialogIcon = 108;

// Module state of the prompt and the notice, 0 at program start.
extern WORD noticeOpen;           // 1 while the notice is up over the prompt
extern WORD noticeEnding;         // 1 once the notice has taken its command
extern BOOL promptImeWasEnabled;  // what WINNLSEnableIME said when the field took the focus

// Nonzero when the saver may close; 0 when it must stay. Reads the
// protection flag from control.ini at every call and, when it is on, asks
// for the password.
int16_t VerifyUnlock(HWND window);

// The dialog procedures of the prompt and of the notice.
BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
