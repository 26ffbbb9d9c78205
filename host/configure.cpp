#include "host/configure.h"

#include "host/entry.h"
#include "host/initial_state.h"
#include "host/saver_window.h"
#include "host/settings.h"
#include "password/change_password.h"

HWND passwordButton{};
HWND okButton{};

namespace {

const saver_state::Initial initial(passwordButton, okButton);

constexpr int16_t kConfigureDialog = 2003;
constexpr int16_t kChangePasswordDialog = 2000;
constexpr int16_t kProtectBox = 108;
constexpr int16_t kPasswordButtonId = 109;
constexpr WORD kHelpCommand = 110;  // answered though no control carries it

// "WinHelp()呼び出しをここに挿入してください。" in code page 932, the
// character set of every text the program shows.
const char kHelpPlaceholder[] =
    "WinHelp()"
    "\x8C\xC4\x82\xD1\x8F\x6F\x82\xB5\x82\xF0\x82\xB1\x82\xB1\x82\xC9\x91\x7D\x93\xFC\x82\xB5\x82"
    "\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42";

void ShowHelpPlaceholder(HWND hDlg) {
    MessageBox(hDlg, kHelpPlaceholder, productTitle, MB_OK);
}

void OnInitDialog(HWND hDlg) {
    LoadSaverTexts();
    LoadProtectFlag();
    SendDlgItemMessage(hDlg, kProtectBox, BM_SETCHECK, protectFlag, 0);
    passwordButton = GetDlgItem(hDlg, kPasswordButtonId);
    EnableWindow(passwordButton, protectFlag);
    okButton = GetDlgItem(hDlg, IDOK);
}

void RunChangePasswordDialog(HWND hDlg) {
    const FARPROC procedure = MakeProcInstance(AsFarProc(&DLGCHANGEPASSWORD), appInstance);
    if (!procedure) return;
    DialogBox(appInstance, MAKEINTRESOURCE(kChangePasswordDialog), hDlg, procedure);
    FreeProcInstance(procedure);
    // lParam 1: wParam is the control itself, not a direction.
    SendMessage(hDlg, WM_NEXTDLGCTL, static_cast<WPARAM>(okButton), 1);
}

// Dispatched on the control id alone: every notification of a control
// counts as its click.
BOOL OnCommand(HWND hDlg, WPARAM id) {
    switch (id) {
        case IDOK:
            protectFlag = static_cast<WORD>(IsDlgButtonChecked(hDlg, kProtectBox));
            WriteProfileUInt(saverSection, protectKey, protectFlag);
            EndDialog(hDlg, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(hDlg, 0);
            return TRUE;
        case kProtectBox:
            protectFlag ^= 1;
            CheckDlgButton(hDlg, kProtectBox, protectFlag);
            EnableWindow(passwordButton, protectFlag);
            return FALSE;
        case kPasswordButtonId:
            RunChangePasswordDialog(hDlg);
            return FALSE;
        case kHelpCommand:
            ShowHelpPlaceholder(hDlg);
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

int16_t RunConfigureDialog(HINSTANCE hInstance, int16_t ownerFlag) {
    const FARPROC procedure = MakeProcInstance(AsFarProc(&SCREENSAVERCONFIGUREDIALOG), hInstance);
    if (!procedure) return 0;
    const HWND owner = ownerFlag ? GetActiveWindow() : HWND{};
    if (PrepareConfigureDialog(hInstance)) {
        saverWindow = HWND{};
        DialogBox(hInstance, MAKEINTRESOURCE(kConfigureDialog), owner, procedure);
    }
    FreeProcInstance(procedure);
    return 1;
}

int16_t PrepareConfigureDialog(HINSTANCE) {
    return 1;
}

BOOL SCREENSAVERCONFIGUREDIALOG(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(hDlg);
        return TRUE;  // the dialog manager focuses the first tab stop, the check box
    }
    if (message == WM_COMMAND) return OnCommand(hDlg, wParam);
    // With no help message registered, no message (not even one numbered 0)
    // is taken for a help request.
    if (helpMessage != 0 && message == helpMessage) ShowHelpPlaceholder(hDlg);
    return FALSE;
}
TALMIR_EXPORT(SCREENSAVERCONFIGUREDIALOG);
