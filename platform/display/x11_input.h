// An X server's keyboard, mouse and focus events for the saver's own window
// in the platform's terms (InputEvent), handed to the backend's sink: the
// X backend's counterpart of SdlInput, by the same rules.
#pragma once

#include <memory>
#include <string>

#include "display/backend.h"
#include "display/host_input.h"
#include "display/keyboard_layout.h"

union _XEvent;

namespace platform::display {

class X11Input {
public:
    // Each platform pixel shows as `scale` x `scale` host pixels; the user's
    // layout is read from the display named `display` at the first key.
    X11Input(const InputSink& sink, int scale, std::string display)
        : input_(sink), scale_(scale), display_(std::move(display)) {}

    // Delivers what a key, button, motion or focus event says; true when it
    // gave the program input. Other events are passed over.
    bool translate(_XEvent& e);
    void deliver(const InputEvent& e) { input_.deliver(e); }

    // The program put the host cursor at (x, y): the motion that reports it
    // is not the user's.
    void warpedTo(int x, int y) { input_.warpedTo(x, y); }
    void forgetWarps() { input_.forgetWarps(); }
    // A new window: its focus is yet to come.
    void forgetFocus() { focused_ = false; }

private:
    bool handleKey(_XEvent& e);
    bool handleButton(const _XEvent& e);
    bool handleFocus(const _XEvent& e);
    const KeyboardLayout* layout();

    HostInput input_;
    int scale_;
    std::string display_;
    bool focused_ = false;
    // The user's keyboard layout: looked for at the first key, which the
    // start of the run then does not wait for.
    bool keymapTried_ = false;
    bool repeatsDetected_ = false;
    std::unique_ptr<KeymapSource> keymap_;
};

}  // namespace platform::display
