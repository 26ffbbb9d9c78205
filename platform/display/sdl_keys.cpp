/*
 * Translates one SDL key two ways, keeping no state between calls. The virtual-key path tries the
 * key's symbol first and falls back to its physical position, while the character path checks the
 * modifiers, then the keypad, then printable ASCII. Zero means no result in each helper, and the
 * callers rely on that to pass a key on to the next step.
 */
#include "display/sdl_keys.h"

#include <string_view>

#include "platform.h"

namespace platform::display {

namespace {

struct KeyPair {
    SDL_Keycode sym;
    uint16_t vk;
};

// Left and right modifiers share one code, as do Return and keypad Enter, so the result alone
// cannot tell which of the two was pressed.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_TAB, VK_TAB},       {SDLK_SPACE, VK_SPACE},     {SDLK_BACKSPACE, VK_BACK},
    {SDLK_UP, VK_UP},         {SDLK_DOWN, VK_DOWN},       {SDLK_LEFT, VK_LEFT},
    {SDLK_RIGHT, VK_RIGHT},   {SDLK_DELETE, VK_DELETE},   {SDLK_INSERT, VK_INSERT},
    {SDLK_HOME, VK_HOME},     {SDLK_END, VK_END},         {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
};

uint16_t fromSymbol(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint16_t>('0' + (sym - SDLK_0));
    // SDL numbers F1 to F12 consecutively, so F5 becomes VK_F1 + 4.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (sym - SDLK_F1));
    for (const KeyPair& k : kNamedKeys)
        if (k.sym == sym) return k.vk;
    return 0;
}

// Layouts whose letter and digit keys carry other symbols (the top row of
// some European layouts) still have the platform's letters and digits at
// those positions.
uint16_t fromPosition(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<uint16_t>('A' + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<uint16_t>('1' + (code - SDL_SCANCODE_1));
    // Scan codes run from 1 to 9 and then 0, so zero cannot join the range above.
    if (code == SDL_SCANCODE_0) return '0';
    return 0;
}

// What Shift makes of the keys that are not letters.
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
static_assert(kUnshifted.size() == kShifted.size());

uint8_t fromKeypad(SDL_Keycode sym, bool numLock) {
    switch (sym) {
        case SDLK_KP_DIVIDE:
            return '/';
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_PLUS:
            return '+';
        default:
            break;
    }
    if (!numLock) return 0;
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<uint8_t>('1' + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0) return '0';
    if (sym == SDLK_KP_PERIOD) return '.';
    return 0;
}

}  // namespace

uint8_t characterOfKey(const SDL_Keysym& key) {
    if (key.mod & (KMOD_CTRL | KMOD_ALT)) return 0;
    // Keypad symbols lie above 0x7E, so they must be tried before the range test below turns them
    // away.
    if (const uint8_t c = fromKeypad(key.sym, (key.mod & KMOD_NUM) != 0)) return c;
    if (key.sym < 0x20 || key.sym > 0x7E) return 0;
    const auto c = static_cast<char>(key.sym);
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if (c >= 'a' && c <= 'z') {
        // Shift and Caps Lock cancel out: with both on, 'a' stays 'a'.
        const bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
        return static_cast<uint8_t>(upper ? c - 'a' + 'A' : c);
    }
    if (!shift) return static_cast<uint8_t>(c);
    const size_t at = kUnshifted.find(c);
    // Shift with '2' finds index 1 and gives '@'; a space is not in the table and stays itself.
    return static_cast<uint8_t>(at == std::string_view::npos ? c : kShifted[at]);
}

uint16_t virtualKeyOf(const SDL_Keysym& key) {
    if (const uint16_t vk = fromSymbol(key.sym)) return vk;
    // Where the first top-row key yields '&', the symbol finds nothing and the position gives '1'.
    return fromPosition(key.scancode);
}

}  // namespace platform::display
