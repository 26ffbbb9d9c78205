// Host keys become the platform's virtual-key codes; keys it has no code
// for give nothing.
#include "display/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform.h"

namespace {

using platform::display::virtualKeyOf;

SDL_Keysym key(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = code;
    return k;
}

TEST(SdlKeys, HostKeysMapToVirtualKeys) {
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
    EXPECT_EQ(virtualKeyOf(key(SDLK_AMPERSAND, SDL_SCANCODE_1)), '1');  // the top row of AZERTY
    EXPECT_EQ(virtualKeyOf(key(SDLK_QUOTEDBL, SDL_SCANCODE_3)), '3');
    EXPECT_EQ(virtualKeyOf(key(SDLK_AMPERSAND, SDL_SCANCODE_0)), '0');
    EXPECT_EQ(virtualKeyOf(key(0x00E9, SDL_SCANCODE_2)), '2');  // é
    EXPECT_EQ(virtualKeyOf(key(SDLK_z, SDL_SCANCODE_W)), 'Z');  // the symbol wins when it is one
}

}  // namespace
