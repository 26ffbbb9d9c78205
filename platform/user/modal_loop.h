// The one modal loop that dialogs, message boxes and menus run inside their
// caller: the owner is disabled for its time, every message goes to the
// message-filter hook first, and timers and paints of every window keep
// being dispatched, so the animation runs on behind a prompt.
#pragma once

#include <functional>

#include "platform.h"

namespace platform::user {

class ModalLoop {
public:
    // `window` is what the loop serves: it ends when that window is gone.
    // `filterCode` is what the message-filter hook is told (MSGF_DIALOGBOX,
    // MSGF_MENU).
    ModalLoop(HWND window, int16_t filterCode) : window_(window), filterCode_(filterCode) {}

    // Disables `owner` until restoreOwner(). An owner that is disabled
    // already (the owner of a nested loop's owner) is left as it is.
    void disableOwner(HWND owner);
    // Enables the owner again, once; safe to call when none was disabled.
    void restoreOwner();

    struct Steps {
        // True when the loop is to end, asked before each message.
        std::function<bool()> finished;
        // Handles a message the hook passed over; true when it was consumed
        // (the dialog keyboard, menu keys), else it is translated and
        // dispatched.
        std::function<bool(MSG&)> preprocess;
        // Called after each dispatched message.
        std::function<void()> afterDispatch;
    };
    // Runs until `finished` says so or the window is destroyed. A WM_QUIT
    // read inside is posted again, so the loop outside sees it too. A
    // stopped run unwinds through here untouched.
    void run(const Steps& steps);

private:
    HWND window_;
    int16_t filterCode_;
    HWND owner_{};
    bool ownerDisabled_ = false;
};

}  // namespace platform::user
