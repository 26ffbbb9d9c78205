#include "display/sdl_input.h"

#include "display/characters.h"
#include "display/sdl_keys.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

InputEvent event(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

void SdlInput::deliver(InputEvent::Kind kind) {
    deliver(event(kind));
}

bool SdlInput::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                deliver(Kind::FocusLost);
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                deliver(Kind::FocusGained);
                return true;
            }
            return false;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return handleKey(e.key);
        case SDL_TEXTINPUT:
            return handleText(e.text);
        case SDL_MOUSEMOTION:
            return handleMotion(e.motion.x / scale_, e.motion.y / scale_);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return handleButton(e.button);
        case SDL_MOUSEWHEEL:
            return handleWheel(e.wheel);
        default:
            return false;
    }
}

void SdlInput::warpedTo(int x, int y) {
    echoes_.warpedTo(x, y);
}

// Every key makes a key message, so that every key press reaches the
// program (and closes the saver).
bool SdlInput::handleKey(const SDL_KeyboardEvent& e) {
    const KeyboardLayout* layout = keymap_ ? keymap_->current() : nullptr;
    InputEvent k = event(e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp);
    k.vk = virtualKeyOf(e.keysym, layout);
    k.shift = (e.keysym.mod & KMOD_SHIFT) != 0;
    k.ctrl = (e.keysym.mod & KMOD_CTRL) != 0;
    k.alt = (e.keysym.mod & KMOD_ALT) != 0;
    deliver(k);
    // The character follows its key, as the host's text would.
    const uint16_t typed =
        textFromKeys_ && e.type == SDL_KEYDOWN ? characterOfKey(e.keysym, layout) : uint16_t{0};
    if (typed) {
        InputEvent c = event(Kind::Char);
        c.ch = typed;
        c.fromKey = true;
        deliver(c);
    }
    return true;
}

bool SdlInput::handleText(const SDL_TextInputEvent& e) {
    // Text still queued from before the input method went off.
    if (textFromKeys_) return false;
    // With the left Alt held the platform makes the system character from
    // the key itself; the host's text for it would come twice.
    const SDL_Keymod mod = SDL_GetModState();
    if ((mod & KMOD_LALT) && !(mod & (KMOD_RALT | KMOD_MODE))) return false;
    bool any = false;
    for (uint16_t ch : cp932Characters(utf8ToCp932Dropping(e.text))) {
        InputEvent c = event(Kind::Char);
        c.ch = ch;
        deliver(c);
        any = true;
    }
    return any;
}

bool SdlInput::handleMotion(int x, int y) {
    if (echoes_.echoes(x, y)) return false;
    const POINT at = sink_.cursor();
    if (at.x == x && at.y == y) return false;
    InputEvent m = event(Kind::MouseMove);
    m.x = x;
    m.y = y;
    deliver(m);
    return true;
}

bool SdlInput::handleButton(const SDL_MouseButtonEvent& e) {
    MouseButton button;
    switch (e.button) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            break;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            break;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            break;
        default:
            return false;
    }
    handleMotion(e.x / scale_, e.y / scale_);  // the press happens where the host cursor is
    InputEvent b = event(e.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp);
    b.button = button;
    const SDL_Keymod mod = SDL_GetModState();
    b.shift = (mod & KMOD_SHIFT) != 0;
    b.ctrl = (mod & KMOD_CTRL) != 0;
    deliver(b);
    return true;
}

// The platform knows no wheel. A turn of it is taken as a click of the
// middle button, so that it closes the saver as any button does.
bool SdlInput::handleWheel(const SDL_MouseWheelEvent& e) {
    if (e.x == 0 && e.y == 0) return false;
    const SDL_Keymod mod = SDL_GetModState();
    for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp}) {
        InputEvent b = event(kind);
        b.button = MouseButton::Middle;
        b.shift = (mod & KMOD_SHIFT) != 0;
        b.ctrl = (mod & KMOD_CTRL) != 0;
        deliver(b);
    }
    return true;
}

}  // namespace platform::display
