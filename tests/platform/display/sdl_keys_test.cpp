// Host keys become the platform's virtual-key codes (every key one), and the
// characters keys type come from the user's keyboard layout.
#include "display/sdl_keys.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <string>

#include "display/keyboard_layout.h"
#include "platform.h"

namespace {

using platform::display::characterOfKey;
using platform::display::KeyboardLayout;
using platform::display::virtualKeyOf;

SDL_Keysym key(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = code;
    k.mod = mod;
    return k;
}

// A key known by its place, with the symbol SDL gives keys that type nothing.
SDL_Keysym at(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    return key(SDL_SCANCODE_TO_KEYCODE(code), code, mod);
}

// A layout as a compositor hands it over: the keymap's text.
std::unique_ptr<KeyboardLayout> layoutOf(const char* name) {
    xkb_context* context = KeyboardLayout::context();
    const xkb_rule_names names{"evdev", "pc105", name, "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) return nullptr;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    xkb_keymap_unref(keymap);
    auto layout = KeyboardLayout::fromText(std::string(text) + '\0');
    std::free(text);
    return layout;
}

TEST(SdlKeys, HostKeysMapToVirtualKeys) {
    const struct {
        SDL_Keysym key;
        uint16_t vk;
    } cases[] = {
        {key(SDLK_a), 'A'},
        {key(SDLK_z), 'Z'},
        {key(SDLK_0), '0'},
        {key(SDLK_9), '9'},
        {key(SDLK_F1), VK_F1},
        {key(SDLK_F12), VK_F12},
        {key(SDLK_RETURN), VK_RETURN},
        {key(SDLK_KP_ENTER), VK_RETURN},
        {key(SDLK_ESCAPE), VK_ESCAPE},
        {key(SDLK_BACKSPACE), VK_BACK},
        {key(SDLK_PAGEUP), VK_PRIOR},
        {key(SDLK_PAGEDOWN), VK_NEXT},
        {key(SDLK_RSHIFT), VK_SHIFT},
        {key(SDLK_RCTRL), VK_CONTROL},
        {key(SDLK_RALT), VK_MENU},
        // The punctuation keys by their place, with the US keyboard's codes.
        {at(SDL_SCANCODE_MINUS), VK_OEM_MINUS},
        {at(SDL_SCANCODE_EQUALS), VK_OEM_PLUS},
        {at(SDL_SCANCODE_LEFTBRACKET), VK_OEM_4},
        {at(SDL_SCANCODE_RIGHTBRACKET), VK_OEM_6},
        {at(SDL_SCANCODE_BACKSLASH), VK_OEM_5},
        {at(SDL_SCANCODE_SEMICOLON), VK_OEM_1},
        {at(SDL_SCANCODE_APOSTROPHE), VK_OEM_7},
        {at(SDL_SCANCODE_GRAVE), VK_OEM_3},
        {at(SDL_SCANCODE_COMMA), VK_OEM_COMMA},
        {at(SDL_SCANCODE_PERIOD), VK_OEM_PERIOD},
        {at(SDL_SCANCODE_SLASH), VK_OEM_2},
        {at(SDL_SCANCODE_NONUSBACKSLASH), VK_OEM_102},
        {key(SDLK_SEMICOLON), VK_OEM_1},  // a symbol without a place
        // The keypad keeps its codes whatever Num Lock says.
        {at(SDL_SCANCODE_KP_0), VK_NUMPAD0},
        {at(SDL_SCANCODE_KP_9), VK_NUMPAD0 + 9},
        {at(SDL_SCANCODE_KP_MULTIPLY), VK_MULTIPLY},
        {at(SDL_SCANCODE_KP_PLUS), VK_ADD},
        {at(SDL_SCANCODE_KP_MINUS), VK_SUBTRACT},
        {at(SDL_SCANCODE_KP_PERIOD), VK_DECIMAL},
        {at(SDL_SCANCODE_KP_DIVIDE), VK_DIVIDE},
        {at(SDL_SCANCODE_KP_COMMA), VK_SEPARATOR},
        {at(SDL_SCANCODE_CAPSLOCK), VK_CAPITAL},
        {at(SDL_SCANCODE_NUMLOCKCLEAR), VK_NUMLOCK},
        {at(SDL_SCANCODE_SCROLLLOCK), VK_SCROLL},
        {at(SDL_SCANCODE_PRINTSCREEN), VK_SNAPSHOT},
        {at(SDL_SCANCODE_PAUSE), VK_PAUSE},
        {at(SDL_SCANCODE_LGUI), VK_LWIN},
        {at(SDL_SCANCODE_RGUI), VK_RWIN},
        {at(SDL_SCANCODE_APPLICATION), VK_APPS},
        {at(SDL_SCANCODE_F13), VK_F13},
        {at(SDL_SCANCODE_F24), VK_F24},
        {at(SDL_SCANCODE_MUTE), VK_VOLUME_MUTE},
        {at(SDL_SCANCODE_AUDIOPLAY), VK_MEDIA_PLAY_PAUSE},
        {at(SDL_SCANCODE_AC_BACK), VK_BROWSER_BACK},
        // The Japanese keyboard's own keys.
        {at(SDL_SCANCODE_LANG5), VK_KANJI},
        {at(SDL_SCANCODE_INTERNATIONAL4), VK_CONVERT},
        {at(SDL_SCANCODE_INTERNATIONAL5), VK_NONCONVERT},
        {at(SDL_SCANCODE_INTERNATIONAL2), VK_KANA},
        {at(SDL_SCANCODE_INTERNATIONAL1), VK_OEM_102},
        {at(SDL_SCANCODE_INTERNATIONAL3), VK_OEM_5},
        // Keys the platform names nothing for.
        {at(SDL_SCANCODE_POWER), VK_UNASSIGNED},
        {key(SDLK_UNKNOWN), VK_UNASSIGNED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyOf(c.key), c.vk)
            << SDL_GetScancodeName(c.key.scancode) << " / " << SDL_GetKeyName(c.key.sym);
}

// A key without a code would make no key message, and the saver would not
// close on it.
TEST(SdlKeys, EveryHostKeyHasACode) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        EXPECT_NE(virtualKeyOf(at(static_cast<SDL_Scancode>(code))), 0) << code;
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

TEST(SdlKeys, WithNoLayoutKeysTypeAsOnAUsKeyboard) {
    const struct {
        SDL_Keysym key;
        uint16_t ch;
    } cases[] = {
        {key(SDLK_a), 'a'},
        {key(SDLK_a, SDL_SCANCODE_UNKNOWN, KMOD_LSHIFT), 'A'},
        {key(SDLK_a, SDL_SCANCODE_UNKNOWN, KMOD_CAPS), 'A'},
        {key(SDLK_a, SDL_SCANCODE_UNKNOWN, KMOD_CAPS | KMOD_RSHIFT), 'a'},
        {key(SDLK_1, SDL_SCANCODE_UNKNOWN, KMOD_LSHIFT), '!'},
        {key(SDLK_1, SDL_SCANCODE_UNKNOWN, KMOD_CAPS), '1'},  // Caps Lock is for letters only
        {key(SDLK_2, SDL_SCANCODE_UNKNOWN, KMOD_LSHIFT), '@'},
        {key(SDLK_QUOTE, SDL_SCANCODE_UNKNOWN, KMOD_LSHIFT), '"'},
        {key(SDLK_SPACE), ' '},
        {key(SDLK_KP_7, SDL_SCANCODE_UNKNOWN, KMOD_NUM), '7'},
        {key(SDLK_KP_7), 0},  // without Num Lock it is Home
        {key(SDLK_KP_PLUS), '+'},
        {key(SDLK_a, SDL_SCANCODE_UNKNOWN, KMOD_LCTRL), 0},
        {key(SDLK_a, SDL_SCANCODE_UNKNOWN, KMOD_LALT), 0},
        {key(SDLK_RETURN), 0},  // control characters come from the keys' messages
        {key(SDLK_F1), 0},
        {key(0x00E9), 0},  // é has no single-byte code page 932 form
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterOfKey(c.key), c.ch) << SDL_GetKeyName(c.key.sym) << " mod " << c.key.mod;
}

// The user's layout decides: the same keys type other characters on a
// Japanese keyboard, and its own keys have their own codes there.
TEST(SdlKeys, WithALayoutKeysTypeWhatItPrintsOnThem) {
    const auto us = layoutOf("us");
    const auto jp = layoutOf("jp");
    ASSERT_TRUE(us && jp) << "no keymaps (package xkb-data)";
    const struct {
        SDL_Keysym key;
        uint16_t onUs;
        uint16_t onJp;
    } cases[] = {
        {at(SDL_SCANCODE_2, KMOD_LSHIFT), '@', '"'},
        {at(SDL_SCANCODE_2), '2', '2'},
        {at(SDL_SCANCODE_6, KMOD_RSHIFT), '^', '&'},
        {at(SDL_SCANCODE_LEFTBRACKET), '[', '@'},
        {at(SDL_SCANCODE_EQUALS), '=', '^'},
        {at(SDL_SCANCODE_APOSTROPHE, KMOD_LSHIFT), '"', '*'},
        {at(SDL_SCANCODE_INTERNATIONAL1, KMOD_LSHIFT), 0, '_'},  // ろ: on jp only
        {at(SDL_SCANCODE_Q), 'q', 'q'},
        {at(SDL_SCANCODE_Q, KMOD_LSHIFT), 'Q', 'Q'},
        {at(SDL_SCANCODE_Q, KMOD_CAPS), 'Q', 'Q'},
        {at(SDL_SCANCODE_KP_7, KMOD_NUM), '7', '7'},
        {at(SDL_SCANCODE_KP_7), 0, 0},
        {at(SDL_SCANCODE_KP_MULTIPLY), '*', '*'},
        {at(SDL_SCANCODE_SPACE), ' ', ' '},
        {at(SDL_SCANCODE_RETURN), 0, 0},
        {at(SDL_SCANCODE_2, KMOD_LCTRL | KMOD_LSHIFT), 0, 0},
        {at(SDL_SCANCODE_GRAVE), '`', 0},  // 半角/全角 types nothing
    };
    for (const auto& c : cases) {
        const std::string what = SDL_GetScancodeName(c.key.scancode);
        EXPECT_EQ(characterOfKey(c.key, us.get()), c.onUs) << what << " on us, mod " << c.key.mod;
        EXPECT_EQ(characterOfKey(c.key, jp.get()), c.onJp) << what << " on jp, mod " << c.key.mod;
    }
    EXPECT_EQ(virtualKeyOf(at(SDL_SCANCODE_GRAVE), jp.get()), VK_KANJI);
    EXPECT_EQ(virtualKeyOf(at(SDL_SCANCODE_GRAVE), us.get()), VK_OEM_3);
    EXPECT_EQ(virtualKeyOf(at(SDL_SCANCODE_INTERNATIONAL4), jp.get()), VK_CONVERT);
    EXPECT_EQ(virtualKeyOf(at(SDL_SCANCODE_2, KMOD_LSHIFT), jp.get()), '2');
}

TEST(SdlKeys, TextThatIsNoKeymapGivesNoLayout) {
    EXPECT_EQ(KeyboardLayout::fromText(""), nullptr);
    EXPECT_EQ(KeyboardLayout::fromText("xkb_keymap { nonsense"), nullptr);
}

}  // namespace
