/*
 * Runs three small window procedures whose answers and side effects a dialog test can watch. A
 * message reaches the procedure of its class, which may change the button state kept by window
 * handle, add an entry to the shared log, or send WM_COMMAND to the parent. Both the state map and
 * the log last as long as the process, so registerTestControls empties them, and it has to run
 * before a window of these classes is made.
 */
#include "test_controls.h"

#include <map>

namespace dialog_test {

namespace {

struct ButtonState {
    DWORD kind = 0;  // the BS_ value in the low bits of the style
    bool checked = false;
    bool spaceDown = false;
};

// Looking up a handle that has no entry adds one with kind 0, a plain push button. WM_NCCREATE
// overwrites the entry, so a reused handle does not inherit old state.
std::map<HWND, ButtonState>& buttons() {
    static std::map<HWND, ButtonState> all;
    return all;
}

WORD idOf(HWND control) {
    return static_cast<WORD>(GetDlgCtrlID(control));
}

void log(HWND control, std::string what) {
    controlLog().push_back({idOf(control), std::move(what)});
}

// Sent, not posted: the parent has handled the notification by the time this returns.
void notify(HWND control, WORD code) {
    SendMessage(GetParent(control), WM_COMMAND, idOf(control),
                MAKELPARAM(static_cast<WORD>(control), code));
}

// The default and non-default codes follow the current kind, so a BM_SETSTYLE changes the next
// WM_GETDLGCODE answer.
UINT buttonCode(DWORD kind) {
    switch (kind) {
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
    }
}

void click(HWND control, ButtonState& b) {
    // Toggled before the parent is told, so a BM_GETCHECK from its handler sees the new state.
    if (b.kind == BS_AUTOCHECKBOX) b.checked = !b.checked;
    log(control, "clicked");
    notify(control, BN_CLICKED);
}

LRESULT TestButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            buttons()[window] = ButtonState{
                reinterpret_cast<const CREATESTRUCT*>(lParam)->style & 0x0Fu, false, false};
            // Goes on to DefWindowProc, since returning 0 from WM_NCCREATE would stop the
            // creation.
            break;
        case WM_GETDLGCODE:
            return buttonCode(buttons()[window].kind);
        case BM_SETSTYLE:
            buttons()[window].kind = wParam;
            log(window, "style=" + std::to_string(wParam));
            return 0;
        case BM_SETCHECK:
            buttons()[window].checked = wParam != 0;
            return 0;
        case BM_GETCHECK:
            return buttons()[window].checked ? 1 : 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) buttons()[window].spaceDown = true;
            return 0;
        case WM_KEYUP:
            // A release counts only if the press came here too, so a space pressed in another
            // control does not click this one.
            if (wParam == VK_SPACE && buttons()[window].spaceDown) {
                buttons()[window].spaceDown = false;
                click(window, buttons()[window]);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

LRESULT TestEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Tab is not asked for, so it stays with the dialog's navigation.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_SETFOCUS:
            notify(window, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            notify(window, EN_KILLFOCUS);
            return 0;
        case EM_SETSEL:
            log(window, "setsel");
            return 0;
        case WM_CHAR:
            // Logs the character's number: 'a' gives "char=97".
            log(window, "char=" + std::to_string(wParam));
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

LRESULT TestStaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return DLGC_STATIC;
    return DefWindowProc(window, message, wParam, lParam);
}

void registerOne(const char* name, WNDPROC procedure) {
    WNDCLASS wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = HINSTANCE{1};
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

// Found by GoogleTest to print an event in failure messages, such as "3:clicked".
void PrintTo(const ControlEvent& e, std::ostream* out) {
    *out << e.id << ":" << e.what;
}

std::vector<ControlEvent>& controlLog() {
    static std::vector<ControlEvent> all;
    return all;
}

void registerTestControls() {
    registerOne("TestButton", TestButtonProc);
    registerOne("TestEdit", TestEditProc);
    registerOne("TestStatic", TestStaticProc);
    controlLog().clear();
    buttons().clear();
}

}  // namespace dialog_test
