#include "controls/spin_arrow.h"

#include "host/entry.h"

namespace {

constexpr UINT kSpinClassStyle = CS_HREDRAW | CS_VREDRAW;
constexpr UINT kFirstRepeatMs = 200;
constexpr UINT kRepeatMs = 50;

// The arrows are drawn in a 15 x 15 logical space stretched over the client
// area.
constexpr int16_t kLogicalSize = 15;
constexpr int16_t kDividerY = 7;
const POINT upTriangle[3] = {{7, 1}, {3, 5}, {11, 5}};
const POINT downTriangle[3] = {{7, 13}, {3, 9}, {11, 9}};

// The press state, one for every "cpArrow" control of the program: one press
// at a time. pressedControl is the control the press began in; the press's
// feedback, timer and end all belong to it, and destroying it ends the press.
UINT pressMessage = 0;
HWND pressedControl{};
HWND notifyWindow{};
RECT upperHalf;
RECT lowerHalf;
SpinHalf shownHalf = SpinHalf::None;
FARPROC repeatProc = nullptr;

WPARAM CodeOf(SpinHalf half) {
    return static_cast<WPARAM>(half);
}

bool IsRightPress(UINT message) {
    return message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK;
}

void SendScrollCode(HWND control, WPARAM code) {
    const WORD id = GetWindowWord(control, GWW_ID);
    SendMessage(notifyWindow, WM_VSCROLL, code, MAKELPARAM(id, static_cast<WORD>(control)));
}

// Whether the press that `message` started in `control` still runs: a
// parent handling a scroll code may run a modal loop in which the press ends,
// or destroy the control.
bool PressStillRuns(HWND control, UINT message) {
    return pressMessage == message && pressedControl == control;
}

void TakeHalves(HWND control) {
    RECT window;
    GetWindowRect(control, &window);
    CopyRect(&upperHalf, &window);
    CopyRect(&lowerHalf, &window);
    const auto mid = static_cast<int16_t>((window.top + window.bottom) / 2);
    upperHalf.bottom = mid;
    lowerHalf.top = static_cast<int16_t>(mid + 1);
}

void ToClient(HWND control, RECT* r) {
    POINT topLeft{r->left, r->top};
    POINT bottomRight{r->right, r->bottom};
    ScreenToClient(control, &topLeft);
    ScreenToClient(control, &bottomRight);
    *r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void ToScreen(HWND control, RECT* r) {
    POINT topLeft{r->left, r->top};
    POINT bottomRight{r->right, r->bottom};
    ClientToScreen(control, &topLeft);
    ClientToScreen(control, &bottomRight);
    *r = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// The jump codes of a double-click (and of a Shift-press), then the end.
void SendJumpCodes(HWND control, bool rightButton) {
    const SpinHalf half = SpinHalfUnderCursor();
    if (half != SpinHalf::None)
        SendScrollCode(control, CodeOf(half) + (rightButton ? SB_THUMBPOSITION : SB_TOP));
    SendScrollCode(control, SB_ENDSCROLL);
}

void ShowOnly(SpinHalf half) {
    if (shownHalf != SpinHalf::None && shownHalf != half) FlipSpinHalf(pressedControl, shownHalf);
    if (half != SpinHalf::None && shownHalf != half) FlipSpinHalf(pressedControl, half);
    shownHalf = half;
}

// Ends the press in progress: the inversion goes, and a running auto-repeat
// is stopped. `sendEnd` says whether the parent hears SB_ENDSCROLL for it.
void EndPress(bool sendEnd) {
    const HWND control = pressedControl;
    pressMessage = 0;
    pressedControl = HWND{};
    if (GetCapture() == control) ReleaseCapture();
    if (shownHalf != SpinHalf::None && IsWindow(control)) FlipSpinHalf(control, shownHalf);
    shownHalf = SpinHalf::None;
    if (!repeatProc) return;
    if (sendEnd) SendScrollCode(control, SB_ENDSCROLL);
    KillTimer(control, GetWindowWord(control, GWW_ID));
    FreeProcInstance(repeatProc);
    repeatProc = nullptr;
}

LRESULT OnPaint(HWND control) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(control, &paint);
    RECT rc;
    GetClientRect(control, &rc);

    const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    if (face != HBRUSH{}) {
        FillRect(dc, &rc, face);
        DeleteObject(face);
    }
    const HBRUSH textBrush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ oldBrush = SelectObject(dc, textBrush);

    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrg(dc, rc.left, rc.top);
    SetViewportExt(dc, static_cast<int16_t>(rc.right - rc.left),
                   static_cast<int16_t>(rc.bottom - rc.top));
    SetWindowOrg(dc, 0, 0);
    SetWindowExt(dc, kLogicalSize, kLogicalSize);

    MoveTo(dc, 0, kDividerY);  // with the context's own pen, solid black
    LineTo(dc, kLogicalSize, kDividerY);

    const HPEN textPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    const HGDIOBJ oldPen = SelectObject(dc, textPen);
    Polygon(dc, upTriangle, 3);
    Polygon(dc, downTriangle, 3);

    if (oldBrush) SelectObject(dc, oldBrush);
    if (oldPen) SelectObject(dc, oldPen);
    DeleteObject(textPen);
    DeleteObject(textBrush);
    EndPaint(control, &paint);
    return 0;
}

LRESULT OnButtonDown(HWND control, UINT message, WPARAM wParam) {
    if (pressMessage != 0) return 0;
    pressMessage = message;
    pressedControl = control;
    SetCapture(control);
    notifyWindow = GetParent(control);
    TakeHalves(control);

    const SpinHalf half = SpinHalfUnderCursor();
    if (half != SpinHalf::None) FlipSpinHalf(control, half);
    shownHalf = half;

    const bool right = message == WM_RBUTTONDOWN;
    if (wParam & MK_SHIFT) {
        SendJumpCodes(control, right);
        return 0;
    }
    if (half != SpinHalf::None) {
        SendScrollCode(control, CodeOf(half) + (right ? SB_PAGEUP : SB_LINEUP));
        if (!PressStillRuns(control, message)) return 0;
    }
    // Without a procedure instance there is no repeat to run, and no timer
    // is started that nothing would stop.
    repeatProc = MakeProcInstance(AsFarProc(&SpinAutoRepeatProc), appInstance);
    if (repeatProc)
        SetTimer(control, GetWindowWord(control, GWW_ID), kFirstRepeatMs,
                 FromFarProc<TIMERPROC>(repeatProc));
    return 0;
}

LRESULT OnMouseMove() {
    if (pressMessage == 0) return 0;
    ShowOnly(SpinHalfUnderCursor());
    return 0;
}

LRESULT OnButtonUp(UINT message) {
    if (pressMessage == 0 || message != pressMessage + 1) return 0;
    EndPress(true);
    return 0;
}

LRESULT OnDoubleClick(HWND control, UINT message) {
    SendJumpCodes(control, IsRightPress(message));
    return 0;
}

// A control that goes while its press runs takes the press with it: its
// timer stops and the next press anywhere is taken. Its parent is going too,
// as a rule, so it is not told SB_ENDSCROLL.
LRESULT OnDestroy(HWND control, WPARAM wParam, LPARAM lParam) {
    if (pressMessage != 0 && pressedControl == control) EndPress(false);
    return DefWindowProc(control, WM_DESTROY, wParam, lParam);
}

}  // namespace

ATOM RegisterSpinControlClass(HINSTANCE instance) {
    WNDCLASS spinClass;
    spinClass.style = kSpinClassStyle;
    spinClass.lpfnWndProc = &ARROWCONTROLPROC;
    spinClass.cbClsExtra = 0;
    spinClass.cbWndExtra = 0;
    spinClass.hInstance = instance;
    spinClass.hIcon = HICON{};
    spinClass.hCursor = LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW));
    spinClass.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    spinClass.lpszMenuName = nullptr;
    spinClass.lpszClassName = "cpArrow";
    return RegisterClass(&spinClass);
}

LRESULT ARROWCONTROLPROC(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return OnPaint(control);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            return OnButtonDown(control, message, wParam);
        case WM_MOUSEMOVE:
            return OnMouseMove();
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            return OnButtonUp(message);
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
            return OnDoubleClick(control, message);
        case WM_DESTROY:
            return OnDestroy(control, wParam, lParam);
        default:
            return DefWindowProc(control, message, wParam, lParam);
    }
}
TALMIR_EXPORT(ARROWCONTROLPROC);

WORD WidenToOddWidth(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    const auto width = static_cast<int16_t>(r.right - r.left);
    if (width % 2 == 1) return 1;
    r.right = static_cast<int16_t>(r.right + 1);
    const HWND parent = GetParent(control);
    ToClient(parent, &r);
    MoveWindow(control, r.left, r.top, static_cast<int16_t>(r.right - r.left),
               static_cast<int16_t>(r.bottom - r.top), FALSE);
    return 0;
}

// Sums wrap as 16-bit values do. A code the table does not know keeps the
// value, which is then held to the range like any other.
int16_t ApplySpinCode(WPARAM code, int16_t value, SpinRange* range) {
    int16_t candidate = value;
    switch (code) {
        case SB_LINEUP:
            candidate = static_cast<int16_t>(value + range->lineUpStep);
            break;
        case SB_LINEDOWN:
            candidate = static_cast<int16_t>(value + range->lineDownStep);
            break;
        case SB_PAGEUP:
            candidate = static_cast<int16_t>(value + range->pageUpStep);
            break;
        case SB_PAGEDOWN:
            candidate = static_cast<int16_t>(value + range->pageDownStep);
            break;
        case SB_THUMBPOSITION:
            candidate = range->thumbPositionValue;
            break;
        case SB_THUMBTRACK:
            candidate = range->thumbTrackValue;
            break;
        case SB_TOP:
            candidate = range->maxValue;
            break;
        case SB_BOTTOM:
            candidate = range->minValue;
            break;
        default:  // SB_ENDSCROLL and unknown codes
            break;
    }
    // The upper bound is tested first, so with the bounds the wrong way round
    // a candidate above maxValue still gives maxValue.
    if (candidate > range->maxValue) {
        range->status = 2;
        return range->maxValue;
    }
    if (candidate < range->minValue) {
        range->status = 4;
        return range->minValue;
    }
    range->status = 0;
    return candidate;
}

SpinHalf SpinHalfUnderCursor() {
    const DWORD position = GetMessagePos();
    const POINT cursor{static_cast<int16_t>(LOWORD(position)),
                       static_cast<int16_t>(HIWORD(position))};
    if (PtInRect(&upperHalf, cursor)) return SpinHalf::Upper;
    if (PtInRect(&lowerHalf, cursor)) return SpinHalf::Lower;
    return SpinHalf::None;
}

// The halves are kept in screen coordinates; the inversion works on the
// control's client area and is not repainted over (ValidateRect).
void FlipSpinHalf(HWND control, SpinHalf half) {
    if (half == SpinHalf::None) return;
    RECT* r = half == SpinHalf::Upper ? &upperHalf : &lowerHalf;
    const HDC dc = GetDC(control);
    ToClient(control, r);
    InvertRect(dc, r);
    ValidateRect(control, r);
    ToScreen(control, r);
    ReleaseDC(control, dc);
}

// Follows the cursor: the code of the half under it, nothing elsewhere; from
// the first tick on the timer runs every kRepeatMs.
void SpinAutoRepeatProc(HWND control, UINT, UINT timerId, DWORD) {
    const UINT message = pressMessage;
    const SpinHalf half = SpinHalfUnderCursor();
    if (half != SpinHalf::None)
        SendScrollCode(control, CodeOf(half) + (message == WM_RBUTTONDOWN ? SB_PAGEUP : SB_LINEUP));
    // The press may have ended while the parent handled the code; the timer
    // is then gone and must not come back.
    if (!repeatProc || !PressStillRuns(control, message)) return;
    SetTimer(control, timerId, kRepeatMs, FromFarProc<TIMERPROC>(repeatProc));
}
