/*
 * Pumps messages for one window until that window is gone, the caller's finished step says stop,
 * or WM_QUIT arrives. Disabling and re-enabling the owner is left to separate calls around run().
 */
#include "user/modal_loop.h"

namespace platform::user {

void ModalLoop::disableOwner(HWND owner) {
    if (ownerDisabled_ || !IsWindow(owner) || !IsWindowEnabled(owner)) return;
    owner_ = owner;
    ownerDisabled_ = true;
    EnableWindow(owner, FALSE);
}

void ModalLoop::restoreOwner() {
    if (!ownerDisabled_) return;
    // Cleared before EnableWindow, which sends messages synchronously, so a nested call returns at
    // once.
    ownerDisabled_ = false;
    if (IsWindow(owner_)) EnableWindow(owner_, TRUE);
}

void ModalLoop::run(const Steps& steps) {
    MSG msg;
    while (IsWindow(window_) && !(steps.finished && steps.finished())) {
        if (!GetMessage(&msg, HWND{}, 0, 0)) {
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            return;
        }
        if (CallMsgFilter(&msg, filterCode_)) continue;
        if (steps.preprocess && steps.preprocess(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (steps.afterDispatch) steps.afterDispatch();
    }
}

}  // namespace platform::user
