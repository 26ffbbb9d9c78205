/*
 * Takes the program from its command line to its exit code, as a saver window with a message loop
 * or as the configuration dialog. Around either mode it registers with Pen Windows when that is
 * present and keeps a message-filter hook installed. The hook turns F1 into a registered message,
 * which the dialog procedures compare with helpMessage.
 */
#include "host/entry.h"

#include "host/configure.h"
#include "host/initial_state.h"
#include "host/saver_window.h"
#include "host/settings.h"

HINSTANCE appInstance{};
UINT helpMessage = 0;

namespace {

using RegisterPenAppProc = void (*)(WORD flags, BOOL registering);

FARPROC hookProcInstance = nullptr;
HHOOK previousHook = 0;

const saver_state::Initial initial(appInstance, helpMessage, hookProcInstance, previousHook);

enum class RunMode { Saver, Configure, ConfigureWithoutOwner };

bool matchesAny(LPCSTR text, LPCSTR a, LPCSTR b, LPCSTR c) {
    return lstrcmpi(text, a) == 0 || lstrcmpi(text, b) == 0 || lstrcmpi(text, c) == 0;
}

// The whole command line is compared, ignoring case: "/S" selects the saver, while an empty line
// or "/s" followed by anything more falls through to configuration without an owner.
RunMode ChooseRunMode(LPCSTR commandLine) {
    if (matchesAny(commandLine, "/s", "-s", "s")) return RunMode::Saver;
    if (matchesAny(commandLine, "/c", "-c", "c")) return RunMode::Configure;
    return RunMode::ConfigureWithoutOwner;
}

// This metric is the Pen Windows library's module handle, not a size; it is zero when the library
// is absent.
FARPROC FindPenRegistration() {
    const auto penModule = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
    return GetProcAddress(penModule, "RegisterPenApp");
}

int16_t RunSaverLoop() {
    MSG msg;
    while (GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage returns 0 on WM_QUIT, whose wParam carries the exit code.
    return static_cast<int16_t>(msg.wParam);
}

}  // namespace

void InstallHelpHook() {
    helpMessage = RegisterWindowMessage(saverSection);
    if (helpMessage == 0) return;
    hookProcInstance = MakeProcInstance(AsFarProc(&HELPMESSAGEFILTERHOOKFUNCTION), appInstance);
    previousHook = SetWindowsHook(WH_MSGFILTER, hookProcInstance);
}

void RemoveHelpHook() {
    // The same test as at installation, so the hook is removed only if it was set.
    if (helpMessage == 0) return;
    UnhookWindowsHook(WH_MSGFILTER, hookProcInstance);
    FreeProcInstance(hookProcInstance);
}

int16_t SaverWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine,
                     int16_t nCmdShow) {
    appInstance = hInstance;
    const FARPROC penRegister = FindPenRegistration();
    if (penRegister) FromFarProc<RegisterPenAppProc>(penRegister)(RPA_DEFAULT, TRUE);
    // Must precede InstallHelpHook, which registers the help message under this text.
    LoadString(hInstance, IDS_SAVER_SECTION, saverSection, 40);
    InstallHelpHook();

    int16_t result = 0;
    switch (ChooseRunMode(lpCmdLine)) {
        case RunMode::Saver:
            if (CreateSaverWindow(hInstance, hPrevInstance, nCmdShow, lpCmdLine))
                result = RunSaverLoop();
            break;
        case RunMode::Configure:
            result = RunConfigureDialog(hInstance, 1);
            break;
        case RunMode::ConfigureWithoutOwner:
            result = RunConfigureDialog(hInstance, 0);
            break;
    }

    if (penRegister) FromFarProc<RegisterPenAppProc>(penRegister)(RPA_DEFAULT, FALSE);
    RemoveHelpHook();
    return result;
}

// F1 in any dialog box of the program becomes helpMessage, posted to the
// dialog itself (the first window up from the focus that is not a child).
LRESULT HELPMESSAGEFILTERHOOKFUNCTION(int16_t nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode < 0) return DefHookProc(nCode, wParam, lParam, &previousHook);
    // Code 0 is a dialog box's message; for others, such as a menu's, returning 0 lets the message
    // through.
    if (nCode > 0) return 0;
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_F1)
        return DefHookProc(nCode, wParam, lParam, &previousHook);

    HWND current = msg->hwnd;
    // Trails current, so the last real window is kept if the parent chain ends in null.
    HWND target = current;
    while (current != HWND{}) {
        target = current;
        if (!(static_cast<DWORD>(GetWindowLong(current, GWL_STYLE)) & WS_CHILD)) break;
        current = static_cast<HWND>(GetWindowWord(current, GWW_HWNDPARENT));
    }
    // An F1 without a window has no dialog to go to; it is consumed all the same.
    if (target != HWND{}) PostMessage(target, helpMessage, 0, 0);
    // Nonzero marks the key as handled, so the focused control never receives it.
    return 1;
}
TALMIR_EXPORT(HELPMESSAGEFILTERHOOKFUNCTION);
