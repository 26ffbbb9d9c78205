// SDL's keyboard, mouse and focus events in the platform's terms
// (InputEvent), handed to the backend's sink.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>

#include "display/backend.h"
#include "display/host_input.h"
#include "display/sdl_keymap.h"

namespace platform::display {

class SdlInput {
public:
    // Each platform pixel shows as `scale` x `scale` host pixels.
    SdlInput(const InputSink& sink, int scale) : input_(sink), scale_(scale) {}
    void readKeysWith(std::unique_ptr<KeymapSource> keymap) { keymap_ = std::move(keymap); }

    // Delivers what a keyboard, mouse or focus event says; true when it gave
    // the program input. Other events are passed over.
    bool translate(const SDL_Event& e);
    void deliver(const InputEvent& e) { input_.deliver(e); }
    void deliver(InputEvent::Kind kind) { input_.deliver(kind); }

    // The program put the host cursor at (x, y): the motion that reports it
    // is not the user's.
    void warpedTo(int x, int y) { input_.warpedTo(x, y); }
    void forgetWarps() { input_.forgetWarps(); }
    // The input method is off (WINNLSEnableIME): the host composes nothing
    // and the characters come from the keys themselves.
    void takeTextFromKeys(bool fromKeys) { textFromKeys_ = fromKeys; }
    bool textFromKeys() const { return textFromKeys_; }

private:
    bool handleKey(const SDL_KeyboardEvent& e);
    bool handleText(const SDL_TextInputEvent& e);
    bool handleButton(const SDL_MouseButtonEvent& e);
    bool handleWheel(const SDL_MouseWheelEvent& e);

    HostInput input_;
    int scale_;
    bool textFromKeys_ = false;
    std::unique_ptr<KeymapSource> keymap_;  // the user's keyboard layout, where it can be had
};

}  // namespace platform::display
