// SDL's keyboard, mouse and focus events in the platform's terms
// (InputEvent), handed to the backend's sink.
#pragma once

#include <SDL.h>

#include <memory>
#include <utility>

#include "display/backend.h"
#include "display/pointer_echoes.h"
#include "display/sdl_keymap.h"

namespace platform::display {

class SdlInput {
public:
    // Each platform pixel shows as `scale` x `scale` host pixels.
    SdlInput(InputSink sink, int scale) : sink_(std::move(sink)), scale_(scale) {}
    void readKeysWith(std::unique_ptr<KeymapSource> keymap) { keymap_ = std::move(keymap); }

    // Delivers what a keyboard, mouse or focus event says; true when it gave
    // the program input. Other events are passed over.
    bool translate(const SDL_Event& e);
    void deliver(const InputEvent& e) { sink_.deliver(e); }
    void deliver(InputEvent::Kind kind);

    // The program put the host cursor at (x, y): the motion that reports it
    // is not the user's.
    void warpedTo(int x, int y);
    void forgetWarps() { echoes_.forget(); }
    // The input method is off (WINNLSEnableIME): the host composes nothing
    // and the characters come from the keys themselves.
    void takeTextFromKeys(bool fromKeys) { textFromKeys_ = fromKeys; }
    bool textFromKeys() const { return textFromKeys_; }

private:
    bool handleKey(const SDL_KeyboardEvent& e);
    bool handleText(const SDL_TextInputEvent& e);
    bool handleMotion(int x, int y);
    bool handleButton(const SDL_MouseButtonEvent& e);
    bool handleWheel(const SDL_MouseWheelEvent& e);

    InputSink sink_;
    int scale_;
    bool textFromKeys_ = false;
    std::unique_ptr<KeymapSource> keymap_;  // the user's keyboard layout, where it can be had
    PointerEchoes echoes_;
};

}  // namespace platform::display
