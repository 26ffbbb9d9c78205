/*
 * Turns SDL events into calls on a HostInput, which hands them to the sink. translate sorts them
 * by type, and its result says whether the program got input. Characters have two sources, and
 * textFromKeys_ picks one: either a key press carries its own character, or it carries 0 and the
 * characters come with SDL's text events. Mouse positions are divided by scale_, from host pixels
 * to platform pixels.
 */
#include "display/sdl_input.h"

#include "display/characters.h"
#include "display/sdl_keys.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// Each of these masks covers the left and the right key, so either one counts as held.
HeldKeys heldOf(Uint16 mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

constexpr ButtonCodes kButtons{SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT};

}  // namespace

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
            // Whole-number division: at scale 2, host x 6 and 7 both give 3.
            return input_.moveTo(e.motion.x / scale_, e.motion.y / scale_);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return handleButton(e.button);
        case SDL_MOUSEWHEEL:
            return handleWheel(e.wheel);
        default:
            return false;
    }
}

bool SdlInput::handleKey(const SDL_KeyboardEvent& e) {
    // Asked anew for every key, since the user may switch layouts between two of them.
    const KeyboardLayout* layout = keymap_ ? keymap_->current() : nullptr;
    const uint16_t vk = virtualKeyOf(e.keysym, layout);
    const HeldKeys held = heldOf(e.keysym.mod);
    if (e.type == SDL_KEYUP) {
        input_.keyUp(vk, held);
        return true;
    }
    input_.keyDown(vk, held, textFromKeys_ ? characterOfKey(e.keysym, layout) : uint16_t{0});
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
    // One event may hold several characters, each delivered on its own. Text of which nothing is
    // left in code page 932 counts as no input.
    for (uint16_t ch : cp932Characters(utf8ToCp932Dropping(e.text))) {
        InputEvent c = inputEvent(Kind::Char);
        c.ch = ch;
        deliver(c);
        any = true;
    }
    return any;
}

bool SdlInput::handleButton(const SDL_MouseButtonEvent& e) {
    const std::optional<MouseButton> button = kButtons.of(e.button);
    if (!button) return false;
    // The press happens where the host cursor is.
    input_.button(*button, e.type == SDL_MOUSEBUTTONDOWN ? Press::Down : Press::Up, e.x / scale_,
                  e.y / scale_, heldOf(static_cast<Uint16>(SDL_GetModState())));
    return true;
}

bool SdlInput::handleWheel(const SDL_MouseWheelEvent& e) {
    if (e.x == 0 && e.y == 0) return false;
    input_.wheelTurned(heldOf(static_cast<Uint16>(SDL_GetModState())));
    return true;
}

}  // namespace platform::display
