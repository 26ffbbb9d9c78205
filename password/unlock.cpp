/*
 * Asks for the password before the saver may close. VerifyUnlock rereads the protection flag and,
 * when it is set, runs DLGGETPASSWORD as a modal dialog whose result decides. OK compares the
 * typed text, encoded, with the stored value; a mismatch puts DLGINVALIDPASSWORD over the prompt
 * and then ends the prompt as refused. noticeOpen and noticeEnding pass the activation between the
 * two dialogs, which otherwise refuse to lose it.
 */
#include "password/unlock.h"

#include "host/initial_state.h"
#include "host/settings.h"
#include "password/encoding.h"

WORD noticeOpen = 0;
WORD noticeEnding = 0;
BOOL promptImeWasEnabled = FALSE;

namespace {

const saver_state::Initial initial(noticeOpen, noticeEnding, promptImeWasEnabled);

constexpr int16_t kPasswordBuffer = kPasswordLimit + 1;

void SetDialogIcon(HWND dialog, WORD stockIcon) {
    const HICON icon = LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(stockIcon));
    SendDlgItemMessage(dialog, kDialogIcon, STM_SETICON, static_cast<WPARAM>(icon), 0);
}

// Centres the window on the screen; the halves are signed 16-bit divisions
// that truncate toward zero.
void CentreOnScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // On a 640-pixel screen a 200-pixel window gets 320 + (-200)/2 = 220. With an odd height of
    // 101 on 480 pixels, -101/2 truncates to -50 and y is 240 - 50 = 190.
    const auto x = static_cast<int16_t>(GetSystemMetrics(SM_CXSCREEN) / 2 +
                                        static_cast<int16_t>(r.left - r.right) / 2);
    const auto y = static_cast<int16_t>(GetSystemMetrics(SM_CYSCREEN) / 2 +
                                        static_cast<int16_t>(r.top - r.bottom) / 2);
    MoveWindow(window, x, y, static_cast<int16_t>(r.right - r.left),
               static_cast<int16_t>(r.bottom - r.top), FALSE);
}

BOOL InitPrompt(HWND dialog) {
    SetDialogIcon(dialog, IDI_EXCLAMATION);
    SetWindowText(dialog, productTitle);
    CentreOnScreen(dialog);
    // Posted, so the limit takes effect when the dialog's loop reads it.
    PostMessage(GetDlgItem(dialog, kPasswordField), EM_LIMITTEXT, kPasswordLimit, 0);
    ShowWindow(dialog, SW_SHOWNORMAL);
    // This changes the dialog's own copy of the system menu; CancelPrompt drops that copy with
    // GetSystemMenu(dialog, TRUE).
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
    return 1;  // the focus goes to the first tab stop, the password field
}

BOOL OnPasswordFieldNotice(WORD code) {
    if (code == EN_SETFOCUS) {
        promptImeWasEnabled = WINNLSEnableIME(HWND{}, FALSE);
    } else if (code == EN_KILLFOCUS) {
        if (promptImeWasEnabled) WINNLSEnableIME(HWND{}, TRUE);
    }
    return 0;
}

bool TypedPasswordMatches(HWND dialog) {
    char typed[kPasswordBuffer];
    char stored[kPasswordBuffer];
    GetDlgItemText(dialog, kPasswordField, typed, kPasswordBuffer);
    GetPrivateProfileString(passwordSection, passwordKey, "", stored, kPasswordBuffer, iniFileName);
    EncodePassword(typed);
    // A missing key reads as an empty text, and EncodePassword leaves an empty entry empty, so
    // with no password stored the empty entry matches.
    const bool matches = lstrcmpi(stored, typed) == 0;
    WipeText(typed, sizeof typed);
    WipeText(stored, sizeof stored);
    return matches;
}

void ShowWrongPasswordNotice(HWND dialog) {
    // Set before the notice opens, because the prompt refuses to lose the activation while this is
    // 0 and the notice has to take it. It goes back to 0 even when no procedure instance could be
    // made and the notice was skipped.
    noticeOpen = 1;
    const auto instance = static_cast<HINSTANCE>(GetWindowWord(dialog, GWW_HINSTANCE));
    const FARPROC procedure = MakeProcInstance(AsFarProc(&DLGINVALIDPASSWORD), instance);
    if (procedure) {
        DialogBox(instance, MAKEINTRESOURCE(kWrongPasswordDialog), dialog, procedure);
        FreeProcInstance(procedure);
    }
    noticeOpen = 0;
}

BOOL CancelPrompt(HWND dialog) {
    GetSystemMenu(dialog, TRUE);
    EndDialog(dialog, 0);
    return 0;
}

BOOL OnPromptCommand(HWND dialog, WPARAM id, LPARAM lParam) {
    if (id == kPasswordField) return OnPasswordFieldNotice(HIWORD(static_cast<DWORD>(lParam)));
    if (id > kPasswordField) return 0;
    if (id == IDOK) {
        if (TypedPasswordMatches(dialog)) {
            EndDialog(dialog, 1);
            return 1;
        }
        // Each prompt allows one attempt: after the notice it ends with 0, and the next try needs
        // new input to the saver window.
        ShowWrongPasswordNotice(dialog);
        return CancelPrompt(dialog);
    }
    if (id == IDCANCEL) return CancelPrompt(dialog);
    return 0;
}

// Switching away is swallowed while the prompt stands alone; with the notice
// up it is the notice's to refuse.
BOOL OnPromptSystemCommand(HWND dialog, WPARAM command) {
    switch (command) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            return noticeOpen == 0 ? static_cast<BOOL>(dialog) : BOOL{0};
        case SC_CLOSE:
        case SC_TASKLIST:
        case SC_HOTKEY:
            return 1;
        default:
            return 0;
    }
}

// SC_CLOSE is left to the default handling here, unlike in the prompt. A nonzero return, the
// window handle included, marks the command as handled.
BOOL OnNoticeSystemCommand(HWND dialog, WPARAM command) {
    switch (command) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            return static_cast<BOOL>(dialog);
        case SC_TASKLIST:
        case SC_HOTKEY:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int16_t VerifyUnlock(HWND window) {
    const auto instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
    // Read afresh at every attempt: the in-memory protectFlag may be stale.
    if (GetPrivateProfileInt(saverSection, protectKey, 0, iniFileName) == 0) return 1;
    const FARPROC procedure = MakeProcInstance(AsFarProc(&DLGGETPASSWORD), instance);
    if (!procedure) return 0;
    const int16_t result =
        DialogBox(instance, MAKEINTRESOURCE(kUnlockPromptDialog), window, procedure);
    FreeProcInstance(procedure);
    // DialogBox gives -1 when the dialog cannot be created; anything but 1 counts as refused, so
    // the saver stays.
    return result == 1 ? 1 : 0;
}

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_NCACTIVATE:
            // Refusing to lose the activation keeps the prompt in front.
            return wParam == 0 && noticeOpen == 0 ? 1 : 0;
        case WM_INITDIALOG:
            return InitPrompt(dialog);
        case WM_COMMAND:
            return OnPromptCommand(dialog, wParam, lParam);
        case WM_SYSCOMMAND:
            return OnPromptSystemCommand(dialog, wParam);
        default:
            return 0;
    }
}
TALMIR_EXPORT(DLGGETPASSWORD);

BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_NCACTIVATE:
            return wParam == 0 && noticeEnding == 0 ? 1 : 0;
        case WM_INITDIALOG:
            // An earlier notice leaves this at 1; without the reset the new one would let its
            // activation go at once.
            noticeEnding = 0;
            SetDialogIcon(dialog, IDI_HAND);
            ShowWindow(dialog, SW_SHOWNORMAL);
            SetWindowText(dialog, productTitle);
            return 1;
        case WM_COMMAND:
            // Any command ends the notice, whatever its id. The flag is set before EndDialog so
            // that the activation can return to the prompt.
            noticeEnding = 1;
            EndDialog(dialog, 1);
            return 1;
        case WM_SYSCOMMAND:
            return OnNoticeSystemCommand(dialog, wParam);
        default:
            return 0;
    }
}
TALMIR_EXPORT(DLGINVALIDPASSWORD);
