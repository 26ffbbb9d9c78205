// Activation and the keyboard focus. Making a window active first asks the
// active one with WM_NCACTIVATE(FALSE); when it answers 0 the activation does
// not change, which is how a window keeps the focus against deactivation.
#include "user/state.h"

namespace platform::user {

namespace {

bool askToDeactivate(HWND current, bool byDestruction) {
    const Window* w = find(current);
    if (!w) return true;
    const LRESULT allowed = SendMessage(current, WM_NCACTIVATE, FALSE, 0);
    // A window on its way out cannot keep the activation.
    return allowed != 0 || byDestruction || w->destroying || !find(current);
}

}  // namespace

void activate(HWND window, bool byDestruction) {
    State& s = state();
    const HWND previous = s.active;
    if (window == previous) return;
    if (find(previous) && !askToDeactivate(previous, byDestruction)) return;
    if (find(previous))
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(window));
    s.active = find(window) ? window : HWND{};
    if (s.active == HWND{}) {
        if (find(s.focus) && topLevelOf(s.focus) == previous) {
            const HWND lost = s.focus;
            s.focus = HWND{};
            SendMessage(lost, WM_KILLFOCUS, 0, 0);
        }
        return;
    }
    bringToTop(window);
    if (!s.appActive) {
        s.appActive = true;
        SendMessage(window, WM_ACTIVATEAPP, TRUE, 0);
    }
    if (!find(window)) return;
    SendMessage(window, WM_NCACTIVATE, TRUE, 0);
    if (!find(window)) return;
    SendMessage(window, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(previous));
}

// The host took the keyboard away from the program.
void deactivateApp() {
    State& s = state();
    if (!s.appActive) return;
    const HWND current = s.active;
    if (find(current)) {
        if (!SendMessage(current, WM_NCACTIVATE, FALSE, 0)) return;
        SendMessage(current, WM_ACTIVATE, WA_INACTIVE, 0);
        if (find(current)) SendMessage(current, WM_ACTIVATEAPP, FALSE, 0);
    }
    s.appActive = false;
}

// ... and gave it back.
void activateApp() {
    State& s = state();
    if (s.appActive) return;
    s.appActive = true;
    const HWND current = s.active;
    if (!find(current)) return;
    SendMessage(current, WM_ACTIVATEAPP, TRUE, 0);
    if (find(current)) SendMessage(current, WM_NCACTIVATE, TRUE, 0);
    if (find(current)) SendMessage(current, WM_ACTIVATE, WA_ACTIVE, 0);
}

}  // namespace platform::user

using namespace platform::user;

HWND SetFocus(HWND window) {
    State& s = state();
    const HWND previous = s.focus;
    if (window != HWND{} && !find(window)) return previous;
    if (window == previous) return previous;
    if (window != HWND{}) {
        const HWND top = topLevelOf(window);
        if (s.active != top) {
            activate(top, false);
            if (s.active != top) return previous;  // the activation was refused
            if (s.focus == window) return previous;
        }
    }
    const HWND lost = s.focus;
    s.focus = window;
    if (find(lost)) SendMessage(lost, WM_KILLFOCUS, static_cast<WPARAM>(window), 0);
    if (find(window) && s.focus == window)
        SendMessage(window, WM_SETFOCUS, static_cast<WPARAM>(lost), 0);
    return previous;
}

HWND GetFocus() {
    return state().focus;
}

HWND GetActiveWindow() {
    return state().active;
}

HWND SetActiveWindow(HWND window) {
    const HWND previous = state().active;
    Window* w = find(window);
    if (!w || w->isChild()) return previous;
    activate(window, false);
    return previous;
}
