/*
 * Puts up a black full-screen popup and decides when user input may close it. SCREENSAVERPROC
 * hands creation, painting and timer messages to the scene, then passes them to
 * SaverBaseWindowProc. That one sorts the input: keys and buttons go straight to RunClosePath,
 * mouse movement and loss of activation first through RunMovementTest. RunClosePath asks
 * VerifyUnlock and posts WM_CLOSE when it agrees. baselineSet, mouseBaseline and closing carry the
 * state from one message to the next.
 */
#include "host/saver_window.h"

#include "anim/scene.h"
#include "host/initial_state.h"
#include "host/settings.h"
#include "password/unlock.h"

HWND saverWindow{};

namespace {

constexpr UINT kSaverClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_SAVEBITS;
constexpr WORD kSaverIcon = 100;
constexpr int16_t kCloseDistance = 4;  // |dx| + |dy| from the baseline

WORD baselineSet = 0;
POINT mouseBaseline;
// Stays 1 after an accepted unlock, so further input is ignored while the posted WM_CLOSE is on
// its way.
WORD closing = 0;
BOOL imeWasEnabled = FALSE;

const saver_state::Initial initial(saverWindow, baselineSet, mouseBaseline, closing, imeWasEnabled);

LRESULT DefaultHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT RunClosePath(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The unlock dialog runs its own message loop, so more messages can reach this window while
    // VerifyUnlock is still waiting. Without this test they could open a second prompt.
    if (closing == 1) return 0;
    closing = 1;
    if (VerifyUnlock(saverWindow)) {
        PostMessage(hwnd, WM_CLOSE, 0, 0);
    } else {
        closing = 0;
        SetFocus(hwnd);
        // A refused unlock started by a movement measures the next one afresh.
        if (message == WM_MOUSEMOVE) baselineSet = 0;
    }
    return DefaultHandling(hwnd, message, wParam, lParam);
}

// The first call after baselineSet was cleared just records the cursor, since Windows can send
// WM_MOUSEMOVE without a real movement. Later small steps do not move the baseline, so a slow
// drift adds up.
LRESULT RunMovementTest(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (baselineSet == 0) {
        GetCursorPos(&mouseBaseline);
        baselineSet = 1;
        return DefaultHandling(hwnd, message, wParam, lParam);
    }
    POINT p;
    GetCursorPos(&p);
    int16_t dx = static_cast<int16_t>(p.x - mouseBaseline.x);
    int16_t dy = static_cast<int16_t>(p.y - mouseBaseline.y);
    if (dx < 0) dx = static_cast<int16_t>(-dx);
    if (dy < 0) dy = static_cast<int16_t>(-dy);
    // With the baseline at (100,100), a cursor at (102,99) gives 2 + 1 = 3 and the saver stays;
    // (103,99) gives 4 and starts the close path.
    if (dx + dy < kCloseDistance) return DefaultHandling(hwnd, message, wParam, lParam);
    return RunClosePath(hwnd, message, wParam, lParam);
}

// Moves the cursor one pixel right and up, or left and up where the screen
// edge stops the move to the right and down on both axes.
void NudgeCursor() {
    POINT p;
    GetCursorPos(&p);
    p.x = static_cast<int16_t>(p.x + 1);
    p.y = static_cast<int16_t>(p.y + 1);
    SetCursorPos(p.x, p.y);
    POINT q;
    GetCursorPos(&q);
    // From (100,100) the trial move reaches (101,101) and the final position is (101,99). In the
    // bottom right corner of a 640x480 screen, (639,479), both axes are stopped, so the target
    // (640,480) becomes (638,478).
    if (q.x != p.x && q.y != p.y) p.x = static_cast<int16_t>(p.x - 2);
    p.y = static_cast<int16_t>(p.y - 2);
    SetCursorPos(p.x, p.y);
}

}  // namespace

int16_t CreateSaverWindow(HINSTANCE hInstance, HINSTANCE hPrevInstance, int16_t, LPSTR) {
    if (hPrevInstance != HINSTANCE{}) return 0;

    WNDCLASS saverClass;
    saverClass.style = kSaverClassStyle;
    saverClass.lpfnWndProc = &SCREENSAVERPROC;
    saverClass.cbClsExtra = 0;
    saverClass.cbWndExtra = 0;
    saverClass.hInstance = hInstance;
    saverClass.hIcon = LoadIcon(hInstance, MAKEINTRESOURCE(kSaverIcon));
    saverClass.hCursor = HCURSOR{};
    saverClass.hbrBackground = GetStockObject(BLACK_BRUSH);
    saverClass.lpszMenuName = nullptr;
    saverClass.lpszClassName = "WindowsScreenSaverClass";
    if (!RegisterClass(&saverClass)) return 0;

    // WM_CREATE is handled inside this call, before saverWindow is assigned, so creation code has
    // to use the hwnd it is passed.
    saverWindow =
        CreateWindowEx(WS_EX_TOPMOST, "WindowsScreenSaverClass", "", WS_POPUP | WS_VISIBLE, 0, 0,
                       GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), HWND{},
                       HMENU{}, hInstance, nullptr);
    return saverWindow != HWND{} ? 1 : 0;
}

LRESULT SCREENSAVERPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // The texts come first: LoadProtectFlag looks up protectKey in iniFileName, and both
            // are empty until LoadSaverTexts has run.
            LoadSaverTexts();
            LoadProtectFlag();
            SceneOnCreate(hwnd, message, wParam, lParam);
            break;
        case WM_DESTROY:
            SceneOnDestroy(hwnd, message, wParam, lParam);
            break;
        case WM_PAINT:
            SceneOnPaint(hwnd, message, wParam, lParam);
            break;
        case WM_ERASEBKGND:
            return SceneOnEraseBackground(hwnd, message, wParam, lParam);
        case WM_TIMER:
            SceneOnTimer(hwnd, message, wParam, lParam);
            break;
        default:
            break;
    }
    return SaverBaseWindowProc(hwnd, message, wParam, lParam);
}
TALMIR_EXPORT(SCREENSAVERPROC);

LRESULT SaverBaseWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            imeWasEnabled = WINNLSEnableIME(HWND{}, FALSE);
            break;
        case WM_DESTROY:
            if (imeWasEnabled) WINNLSEnableIME(HWND{}, TRUE);
            PostQuitMessage(0);
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            if (wParam == 0) return RunMovementTest(hwnd, message, wParam, lParam);
            break;
        case WM_SETCURSOR:
            SetCursor(HCURSOR{});
            break;
        case WM_NCACTIVATE:
            // Refusing the deactivation keeps the saver in front; once the close
            // path runs, the unlock prompt must be able to take the activation.
            if (wParam == 0 && closing == 0) return FALSE;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return RunClosePath(hwnd, message, wParam, lParam);
        case WM_SYSCOMMAND:
            // DefWindowProc would turn SC_CLOSE into WM_CLOSE and so end the saver without
            // VerifyUnlock.
            if (wParam == SC_SCREENSAVE || wParam == SC_CLOSE) return 0;
            break;
        case WM_MOUSEMOVE:
            return RunMovementTest(hwnd, message, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            NudgeCursor();
            return RunClosePath(hwnd, message, wParam, lParam);
        default:
            break;
    }
    return DefaultHandling(hwnd, message, wParam, lParam);
}
