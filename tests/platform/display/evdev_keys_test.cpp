// Keys by the input layer's codes (as Wayland and X servers report them)
// become the platform's virtual-key codes, every key one, and type the
// characters of the user's layout.
#include "display/evdev_keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <set>
#include <string>

#include "display/key_places.h"
#include "platform.h"

namespace {

using platform::display::characterOfEvdevKey;
using platform::display::HeldModifiers;
using platform::display::KeyboardLayout;
using platform::display::KeyModifiers;
using platform::display::placeOfEvdevKey;
using platform::display::virtualKeyOfEvdevKey;

// Compiles an XKB keymap for the named layout with the evdev rules and a pc105 model. The result
// is null when the keymap does not compile, so a test has to check it before it takes get() for
// its table.
std::unique_ptr<KeyboardLayout> layoutOf(const char* name) {
    const xkb_rule_names names{"evdev", "pc105", name, "", ""};
    xkb_keymap* keymap =
        xkb_keymap_new_from_names(KeyboardLayout::context(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A failed compile gives a null keymap, which is stopped here and never reaches fromKeymap.
    // The keymap is not released in this function.
    return keymap ? KeyboardLayout::fromKeymap(keymap) : nullptr;
}

// The flags are positional: shift, Caps Lock, Num Lock. Reordering the fields of KeyModifiers
// would silently change what these constants hold.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCaps{false, true, false};
constexpr KeyModifiers kNumLock{false, false, true};

// The check runs one way: a name given to a key must be among the known places, but a known place
// that no key reaches does not fail.
TEST(EvdevKeys, EveryNamedPlaceIsAKnownPlace) {
    std::set<std::string> places;
    // The names are copied into owned strings, so the set does not depend on how long the views
    // passed to the callback stay valid.
    platform::display::forEachKeyPlace(
        [&](std::string_view name, uint16_t) { places.insert(std::string(name)); });
    for (uint32_t code = 0; code < KEY_MAX; ++code) {
        const std::string_view place = placeOfEvdevKey(code);
        // An empty name means the code has no place, which is allowed.
        if (place.empty()) continue;
        EXPECT_TRUE(places.count(std::string(place))) << code << " " << place;
    }
}

TEST(EvdevKeys, KeysMapToVirtualKeys) {
    const auto us = layoutOf("us");
    const auto fr = layoutOf("fr");
    const auto jp = layoutOf("jp");
    ASSERT_TRUE(us && fr && jp);
    const struct {
        uint32_t code;
        // Null asks for the mapping without any layout; otherwise the layout can change the
        // result, as KEY_Q gives 'A' under fr.
        const KeyboardLayout* layout;
        uint16_t vk;
    } cases[] = {
        {KEY_A, nullptr, 'A'},
        {KEY_M, nullptr, 'M'},
        {KEY_0, nullptr, '0'},
        {KEY_F1, nullptr, VK_F1},
        {KEY_F24, nullptr, VK_F24},
        {KEY_ENTER, nullptr, VK_RETURN},
        {KEY_KPENTER, nullptr, VK_RETURN},
        {KEY_KP1, nullptr, VK_NUMPAD0 + 1},
        {KEY_KPPLUS, nullptr, VK_ADD},
        {KEY_MINUS, nullptr, VK_OEM_MINUS},
        {KEY_CAPSLOCK, nullptr, VK_CAPITAL},
        {KEY_RIGHTCTRL, nullptr, VK_CONTROL},
        {KEY_PLAYPAUSE, nullptr, VK_MEDIA_PLAY_PAUSE},
        {KEY_HENKAN, nullptr, VK_CONVERT},
        {KEY_MUHENKAN, nullptr, VK_NONCONVERT},
        {KEY_KATAKANAHIRAGANA, nullptr, VK_KANA},
        {KEY_RO, nullptr, VK_OEM_102},
        {KEY_YEN, nullptr, VK_OEM_5},
        {KEY_PROG3, nullptr, VK_UNASSIGNED},  // a key the platform names nothing for
        {0x2ff, nullptr, VK_UNASSIGNED},
        // The layout's letter wins over the key's place...
        {KEY_Q, us.get(), 'Q'},
        {KEY_Q, fr.get(), 'A'},
        {KEY_SEMICOLON, fr.get(), 'M'},
        // ... but not over the digits of a row that types other symbols.
        {KEY_1, fr.get(), '1'},
        // The Japanese keyboard's 半角/全角 at the place of ` on others.
        {KEY_GRAVE, us.get(), VK_OEM_3},
        {KEY_GRAVE, jp.get(), VK_KANJI},
        {KEY_KP1, us.get(), VK_NUMPAD0 + 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(virtualKeyOfEvdevKey(c.code, c.layout), c.vk)
            << c.code << (c.layout ? " with a layout" : "");
}

TEST(EvdevKeys, KeysTypeTheLayoutsCharacters) {
    const auto us = layoutOf("us");
    const auto jp = layoutOf("jp");
    ASSERT_TRUE(us && jp);
    const struct {
        uint32_t code;
        // The locks matter as much as shift: without a layout KEY_KP7 types nothing with kNone but
        // '7' with kNumLock, and KEY_A types 'A' under kCaps alone.
        KeyModifiers held;
        const KeyboardLayout* layout;
        // 0 stands for no character, which is also what Enter, Escape and Backspace must give, not
        // their control codes.
        uint16_t ch;
    } cases[] = {
        {KEY_A, kNone, nullptr, 'a'},       {KEY_A, kShift, nullptr, 'A'},
        {KEY_A, kCaps, nullptr, 'A'},       {KEY_2, kShift, nullptr, '@'},
        {KEY_KP7, kNone, nullptr, 0},       {KEY_KP7, kNumLock, nullptr, '7'},
        {KEY_KPSLASH, kNone, nullptr, '/'}, {KEY_ENTER, kNone, nullptr, 0},
        {KEY_2, kShift, us.get(), '@'},     {KEY_2, kShift, jp.get(), '"'},
        {KEY_EQUAL, kShift, jp.get(), '~'}, {KEY_RO, kNone, jp.get(), '\\'},
        {KEY_ESC, kNone, jp.get(), 0},      {KEY_BACKSPACE, kNone, us.get(), 0},
    };
    // Only the first member of HeldModifiers is given, so the two flags after it are false for the
    // whole table.
    for (const auto& c : cases)
        EXPECT_EQ(characterOfEvdevKey(c.code, HeldModifiers{c.held}, c.layout), c.ch)
            << c.code << (c.layout ? " with a layout" : "");
    // Either of the two further flags, set alone, must keep a letter key from typing anything,
    // even with a layout present.
    EXPECT_EQ(characterOfEvdevKey(KEY_A, HeldModifiers{kNone, true, false}, us.get()), 0);
    EXPECT_EQ(characterOfEvdevKey(KEY_A, HeldModifiers{kNone, false, true}, us.get()), 0);
}

}  // namespace
