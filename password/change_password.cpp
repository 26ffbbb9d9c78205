/*
 * Runs the dialog that sets or replaces the screen-saver password. OnInitDialog reads
 * storedPassword and picks one of two modes: with a password stored, the new fields wait for text
 * in the old one; without, the old field is off and OK waits for a new text. OnCommand keeps the
 * controls in step with the typing. OnOk collects the texts for CheckAndStore, which compares them
 * and writes the new password in encoded form. LoadSaverTexts must have run before the dialog
 * opens.
 */
#include "password/change_password.h"

#include <initializer_list>

#include "host/entry.h"
#include "host/initial_state.h"
#include "host/settings.h"
#include "password/encoding.h"

char storedPassword[21] = "";
WORD changeImeWasEnabled = 0;
WORD helpShown = 0;

namespace {

constexpr int16_t kOldField = 104;
constexpr int16_t kNewField = 105;
constexpr int16_t kAgainField = 106;
constexpr int16_t kOldLabel = 100;
constexpr int16_t kNewLabel = 101;
constexpr int16_t kAgainLabel = 102;
// 20 + 1 = 21 bytes, the terminator included. storedPassword has the same size, and OnInitDialog
// uses this count for reading into it.
constexpr int16_t kFieldBuffer = kPasswordLimit + 1;
constexpr DWORD kHelpTopic = 9000;

HWND oldField{}, newField{}, againField{}, okControl{};
HWND oldLabel{}, newLabel{}, againLabel{};

const saver_state::Initial initial(storedPassword, changeImeWasEnabled, helpShown, oldField,
                                   newField, againField, okControl, oldLabel, newLabel, againLabel);

bool PasswordIsStored() {
    // An empty new password is encoded to an empty text and stored as such, so it reads here as no
    // password at the next opening.
    return storedPassword[0] != '\0';
}

void EnableNewFields(BOOL enable) {
    EnableWindow(newField, enable);
    EnableWindow(newLabel, enable);
    EnableWindow(againField, enable);
    EnableWindow(againLabel, enable);
}

void OnInitDialog(HWND hDlg) {
    oldField = GetDlgItem(hDlg, kOldField);
    newField = GetDlgItem(hDlg, kNewField);
    againField = GetDlgItem(hDlg, kAgainField);
    okControl = GetDlgItem(hDlg, IDOK);
    oldLabel = GetDlgItem(hDlg, kOldLabel);
    newLabel = GetDlgItem(hDlg, kNewLabel);
    againLabel = GetDlgItem(hDlg, kAgainLabel);
    for (HWND field : {oldField, newField, againField})
        PostMessage(field, EM_LIMITTEXT, kPasswordLimit, 0);
    GetPrivateProfileString(passwordSection, passwordKey, "", storedPassword, kFieldBuffer,
                            iniFileName);
    if (PasswordIsStored()) {
        EnableNewFields(FALSE);
        SetFocus(oldField);
    } else {
        EnableWindow(oldField, FALSE);
        EnableWindow(oldLabel, FALSE);
        // While OK is disabled, Cancel is the default button, so Enter does not point at a button
        // that cannot be pressed.
        SendMessage(hDlg, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(okControl, FALSE);
        SetFocus(newField);
    }
}

// One saved state serves all three fields: the input method is off while
// any of them has the focus.
void FollowInputMethod(WORD notification) {
    if (notification == EN_SETFOCUS) {
        // Moving between fields brings EN_KILLFOCUS first, which restores the input method, so the
        // value saved here is the user's setting and not the FALSE set for the previous field.
        changeImeWasEnabled = static_cast<WORD>(WINNLSEnableIME(HWND{}, FALSE));
    } else if (notification == EN_KILLFOCUS) {
        if (changeImeWasEnabled) WINNLSEnableIME(HWND{}, TRUE);
    }
}

bool FieldHasText(HWND hDlg, int16_t id) {
    char text[kFieldBuffer];
    GetDlgItemText(hDlg, id, text, kFieldBuffer);
    const bool hasText = text[0] != '\0';
    WipeText(text, sizeof text);
    return hasText;
}

void OnOldFieldNotified(HWND hDlg) {
    EnableNewFields(FieldHasText(hDlg, kOldField) ? TRUE : FALSE);
}

void OnNewFieldNotified(HWND hDlg) {
    const bool hasText = FieldHasText(hDlg, kNewField);
    if (PasswordIsStored()) {
        EnableWindow(okControl, TRUE);
    } else if (hasText) {
        SendMessage(hDlg, DM_SETDEFID, IDOK, 0);
        EnableWindow(okControl, TRUE);
    } else {
        SendMessage(hDlg, DM_SETDEFID, IDCANCEL, 0);
        EnableWindow(okControl, FALSE);
    }
}

void CloseHelpIfShown(HWND hDlg) {
    if (helpShown) WinHelp(hDlg, helpFileName, HELP_QUIT, 0);
}

// oldText arrives encoded, the other two as typed. The comparison of the new texts ignores case,
// which fits EncodePassword's upper-casing: "Abc" and "aBC" are stored alike.
BOOL CheckAndStore(HWND hDlg, const char* oldText, char* newText, const char* againText) {
    if (PasswordIsStored() && lstrcmpi(oldText, storedPassword) != 0) {
        MessageBox(hDlg, oldWrongText, changeCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(hDlg, kNewField, "");
        SetDlgItemText(hDlg, kAgainField, "");
        SetDlgItemText(hDlg, kOldField, "");
        // The focus change leads to OnOldFieldNotified, which finds the field empty and disables
        // the new fields again until the user types.
        SetFocus(oldField);
        return FALSE;
    }
    if (lstrcmpi(newText, againText) != 0) {
        MessageBox(hDlg, mismatchText, changeCaption, MB_OK | MB_ICONHAND);
        SetDlgItemText(hDlg, kNewField, "");
        SetDlgItemText(hDlg, kAgainField, "");
        SetFocus(newField);
        return FALSE;
    }
    // EndDialog just marks the dialog for closing, so hDlg still serves the help call below.
    // EncodePassword rewrites newText in place and must therefore come after the comparison.
    EndDialog(hDlg, 1);
    EncodePassword(newText);
    WritePrivateProfileString(passwordSection, passwordKey, newText, iniFileName);
    CloseHelpIfShown(hDlg);
    return TRUE;
}

// The typed passwords do not outlive the check.
BOOL OnOk(HWND hDlg) {
    char oldText[kFieldBuffer];
    char newText[kFieldBuffer];
    char againText[kFieldBuffer];
    GetDlgItemText(hDlg, kOldField, oldText, kFieldBuffer);
    EncodePassword(oldText);
    GetDlgItemText(hDlg, kNewField, newText, kFieldBuffer);
    GetDlgItemText(hDlg, kAgainField, againText, kFieldBuffer);
    const BOOL stored = CheckAndStore(hDlg, oldText, newText, againText);
    for (char* text : {oldText, newText, againText}) WipeText(text, kFieldBuffer);
    return stored;
}

BOOL OnCommand(HWND hDlg, WPARAM id, LPARAM lParam) {
    // The 16-bit message layout: wParam is the control id alone, and the notification code sits in
    // the high word of lParam.
    const WORD notification = HIWORD(static_cast<DWORD>(lParam));
    switch (id) {
        case kOldField:
            FollowInputMethod(notification);
            OnOldFieldNotified(hDlg);
            return FALSE;
        case kNewField:
            FollowInputMethod(notification);
            OnNewFieldNotified(hDlg);
            return FALSE;
        case kAgainField:
            FollowInputMethod(notification);
            return FALSE;
        case IDOK:
            return OnOk(hDlg);
        case IDCANCEL:
            EndDialog(hDlg, 0);
            CloseHelpIfShown(hDlg);
            return FALSE;
        default:
            return FALSE;
    }
}

void OnHelpRequest(HWND hDlg) {
    helpShown = static_cast<WORD>(WinHelp(hDlg, helpFileName, HELP_CONTEXT, kHelpTopic));
    if (!helpShown) MessageBox(hDlg, helpMemoryText, productTitle, MB_OK);
}

}  // namespace

BOOL DLGCHANGEPASSWORD(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(hDlg);
        return FALSE;  // the focus is set
    }
    if (message == WM_COMMAND) return OnCommand(hDlg, wParam, lParam);
    // A failed registration leaves helpMessage 0, the value of WM_NULL, which must not open the
    // help.
    if (helpMessage != 0 && message == helpMessage) OnHelpRequest(hDlg);
    return FALSE;
}
TALMIR_EXPORT(DLGCHANGEPASSWORD);
