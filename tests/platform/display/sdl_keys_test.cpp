// Host keys become the platform's virtual-key codes; keys it has no code
// for give nothing.
#include "display/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform.h"

namespace {

using platform::display::virtualKeyOf;

// Value-initialising leaves `mod` at KMOD_NONE. With the default scancode the key's position is
// unknown, so a result can come only from the symbol.
SDL_Keysym key(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = code;
    return k;
}

TEST(SdlKeys, HostKeysMapToVirtualKeys) {
    // Letters and digits have virtual-key codes equal to their upper-case ASCII values, so SDLK_a
    // (0x61) must become 'A' (0x41). Left and right Shift, Ctrl and Alt each fold into one code,
    // as do the two Enter keys. The last three rows expect 0, the value for a key without a code.
    const struct {
        SDL_Keycode sym;
        uint16_t vk;
    } cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F4, VK_F4},
        {SDLK_F12, VK_F12},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},
        {SDLK_SPACE, VK_SPACE},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_UP, VK_UP},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_RIGHT, VK_RIGHT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_INSERT, VK_INSERT},
        {SDLK_HOME, VK_HOME},
        {SDLK_END, VK_END},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_LSHIFT, VK_SHIFT},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RCTRL, VK_CONTROL},
        {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
        {SDLK_F13, 0},
        {SDLK_CAPSLOCK, 0},
        {SDLK_SEMICOLON, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(virtualKeyOf(key(c.sym)), c.vk) << SDL_GetKeyName(c.sym);
}

TEST(SdlKeys, LettersAndDigitsOfOtherLayoutsFollowTheKeyPosition) {
    // The symbol here is neither a letter nor a digit, so the scancode decides. The 0 key has a
    // row of its own because SDL numbers its scancode after 9, not before 1, and arithmetic
    // starting from SDL_SCANCODE_1 would get it wrong.
    EXPECT_EQ(virtualKeyOf(key(SDLK_AMPERSAND, SDL_SCANCODE_1)), '1');  // the top row of AZERTY
    EXPECT_EQ(virtualKeyOf(key(SDLK_QUOTEDBL, SDL_SCANCODE_3)), '3');
    EXPECT_EQ(virtualKeyOf(key(SDLK_AMPERSAND, SDL_SCANCODE_0)), '0');
    EXPECT_EQ(virtualKeyOf(key(0x00E9, SDL_SCANCODE_2)), '2');  // é
    EXPECT_EQ(virtualKeyOf(key(SDLK_z, SDL_SCANCODE_W)), 'Z');  // the symbol wins when it is one
}

TEST(SdlKeys, WithTheInputMethodBypassedKeysTypeTheirOwnCharacters) {
    using platform::display::characterOfKey;
    // Leaves the scancode unknown, so the expected characters have to follow from the symbol and
    // the modifiers alone.
    const auto with = [](SDL_Keycode sym, Uint16 mod) {
        SDL_Keysym k = key(sym);
        k.mod = mod;
        return k;
    };
    // An expected 0 means that the key types nothing. For letters Shift and Caps Lock cancel out:
    // either one alone gives 'A', both together give 'a'. Symbols with Shift follow the US layout,
    // such as '!' on 1. Ctrl or Alt held suppresses the character.
    const struct {
        SDL_Keysym key;
        uint8_t ch;
    } cases[] = {
        {with(SDLK_a, KMOD_NONE), 'a'},
        {with(SDLK_a, KMOD_LSHIFT), 'A'},
        {with(SDLK_a, KMOD_CAPS), 'A'},
        {with(SDLK_a, KMOD_CAPS | KMOD_RSHIFT), 'a'},
        {with(SDLK_1, KMOD_NONE), '1'},
        {with(SDLK_1, KMOD_LSHIFT), '!'},
        {with(SDLK_1, KMOD_CAPS), '1'},  // Caps Lock is for letters only
        {with(SDLK_SLASH, KMOD_LSHIFT), '?'},
        {with(SDLK_BACKSLASH, KMOD_LSHIFT), '|'},
        {with(SDLK_QUOTE, KMOD_LSHIFT), '"'},
        {with(SDLK_SPACE, KMOD_NONE), ' '},
        {with(SDLK_KP_7, KMOD_NUM), '7'},
        {with(SDLK_KP_7, KMOD_NONE), 0},  // without Num Lock it is Home
        {with(SDLK_KP_PLUS, KMOD_NONE), '+'},
        {with(SDLK_a, KMOD_LCTRL), 0},
        {with(SDLK_a, KMOD_LALT), 0},
        {with(SDLK_RETURN, KMOD_NONE), 0},  // control characters come from the keys' messages
        {with(SDLK_BACKSPACE, KMOD_NONE), 0},
        {with(SDLK_F1, KMOD_NONE), 0},
        {with(0x00E9, KMOD_NONE), 0},  // é has no single-byte code page 932 form
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterOfKey(c.key), c.ch) << SDL_GetKeyName(c.key.sym) << " mod " << c.key.mod;
}

}  // namespace
