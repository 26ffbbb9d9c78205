// A dialog that shows the spin-arrow control at work: a number from 0 to
// 100 that a small pair of arrows steps by 1 and a large pair by 10 (the
// right button pages by 10 on both; Shift jumps to an end). The argument
// text, when it is a number, is the starting value.
#include "controls/spin_arrow.h"
#include "platform.h"

HINSTANCE appInstance{};

namespace {

constexpr int16_t kValueText = 100;
constexpr int16_t kSmallArrows = 101;
constexpr int16_t kLargeArrows = 102;
// The dialog's client area starts here on the screen, whatever its frame,
// so that an input script can point at the arrows.
constexpr POINT kClientCorner{40, 40};

SpinRange smallSteps{1, -1, 10, -10, 100, 0, 100, 0, 0};
SpinRange largeSteps{10, -10, 10, -10, 100, 0, 100, 0, 0};
int16_t value = 50;

void ShowValue(HWND dialog) {
    char text[8];
    wsprintf(text, "%d", value);
    SetDlgItemText(dialog, kValueText, text);
}

void PlaceDialog(HWND dialog) {
    RECT frame;
    GetWindowRect(dialog, &frame);
    POINT corner{0, 0};
    ClientToScreen(dialog, &corner);
    MoveWindow(dialog, static_cast<int16_t>(frame.left + kClientCorner.x - corner.x),
               static_cast<int16_t>(frame.top + kClientCorner.y - corner.y),
               static_cast<int16_t>(frame.right - frame.left),
               static_cast<int16_t>(frame.bottom - frame.top), TRUE);
}

int16_t StartingValue(LPCSTR text) {
    int parsed = 0;
    if (!text || !*text) return 50;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9' || parsed > 1000) return 50;
        parsed = parsed * 10 + (*c - '0');
    }
    SpinRange range = smallSteps;
    return ApplySpinCode(SB_ENDSCROLL, static_cast<int16_t>(parsed), &range);
}

}  // namespace

BOOL SPINDEMODIALOG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            WidenToOddWidth(GetDlgItem(dialog, kSmallArrows));
            WidenToOddWidth(GetDlgItem(dialog, kLargeArrows));
            PlaceDialog(dialog);
            ShowValue(dialog);
            return TRUE;
        case WM_VSCROLL: {
            const auto id = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
            SpinRange* range = id == kLargeArrows ? &largeSteps : &smallSteps;
            value = ApplySpinCode(wParam, value, range);
            ShowValue(dialog);
            return TRUE;
        }
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL) {
                EndDialog(dialog, static_cast<int16_t>(wParam));
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}
TALMIR_EXPORT(SPINDEMODIALOG);

int16_t SaverWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int16_t) {
    appInstance = hInstance;
    value = StartingValue(lpCmdLine);
    if (!RegisterSpinControlClass(hInstance)) return 1;
    const FARPROC procedure = MakeProcInstance(AsFarProc(&SPINDEMODIALOG), hInstance);
    const int16_t result = DialogBox(hInstance, MAKEINTRESOURCE(1), HWND{}, procedure);
    FreeProcInstance(procedure);
    return result == -1 ? 1 : 0;
}
