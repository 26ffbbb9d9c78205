/*
 * Translates Linux key codes into place names, virtual-key codes and typed characters. Both
 * virtualKeyOfEvdevKey and characterOfEvdevKey ask the user's layout, through layoutKey, what the
 * key carries. For a virtual key the symbol is tried first, then the key's place, then its
 * punctuation. For a character the layout's answer is final when it has the key, and a US keyboard
 * is assumed only when it does not or there is no layout. The tables are constant and nothing is
 * kept between calls.
 */
#include "display/evdev_keys.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <string>

#include "display/characters.h"
#include "display/key_places.h"
#include "platform.h"

namespace platform::display {

namespace {

struct CodePlace {
    uint32_t code;
    const char* place;
};

// Each key's place, by the input layer's code for it.
constexpr CodePlace kPlaces[] = {
    {KEY_ESC, "Escape"},
    {KEY_1, "Digit1"},
    {KEY_2, "Digit2"},
    {KEY_3, "Digit3"},
    {KEY_4, "Digit4"},
    {KEY_5, "Digit5"},
    {KEY_6, "Digit6"},
    {KEY_7, "Digit7"},
    {KEY_8, "Digit8"},
    {KEY_9, "Digit9"},
    {KEY_0, "Digit0"},
    {KEY_MINUS, "Minus"},
    {KEY_EQUAL, "Equal"},
    {KEY_BACKSPACE, "Backspace"},
    {KEY_TAB, "Tab"},
    {KEY_Q, "KeyQ"},
    {KEY_W, "KeyW"},
    {KEY_E, "KeyE"},
    {KEY_R, "KeyR"},
    {KEY_T, "KeyT"},
    {KEY_Y, "KeyY"},
    {KEY_U, "KeyU"},
    {KEY_I, "KeyI"},
    {KEY_O, "KeyO"},
    {KEY_P, "KeyP"},
    {KEY_LEFTBRACE, "BracketLeft"},
    {KEY_RIGHTBRACE, "BracketRight"},
    {KEY_ENTER, "Enter"},
    {KEY_LEFTCTRL, "ControlLeft"},
    {KEY_A, "KeyA"},
    {KEY_S, "KeyS"},
    {KEY_D, "KeyD"},
    {KEY_F, "KeyF"},
    {KEY_G, "KeyG"},
    {KEY_H, "KeyH"},
    {KEY_J, "KeyJ"},
    {KEY_K, "KeyK"},
    {KEY_L, "KeyL"},
    {KEY_SEMICOLON, "Semicolon"},
    {KEY_APOSTROPHE, "Quote"},
    {KEY_GRAVE, "Backquote"},
    {KEY_LEFTSHIFT, "ShiftLeft"},
    {KEY_BACKSLASH, "Backslash"},
    {KEY_Z, "KeyZ"},
    {KEY_X, "KeyX"},
    {KEY_C, "KeyC"},
    {KEY_V, "KeyV"},
    {KEY_B, "KeyB"},
    {KEY_N, "KeyN"},
    {KEY_M, "KeyM"},
    {KEY_COMMA, "Comma"},
    {KEY_DOT, "Period"},
    {KEY_SLASH, "Slash"},
    {KEY_RIGHTSHIFT, "ShiftRight"},
    {KEY_KPASTERISK, "NumpadMultiply"},
    {KEY_LEFTALT, "AltLeft"},
    {KEY_SPACE, "Space"},
    {KEY_CAPSLOCK, "CapsLock"},
    {KEY_F1, "F1"},
    {KEY_F2, "F2"},
    {KEY_F3, "F3"},
    {KEY_F4, "F4"},
    {KEY_F5, "F5"},
    {KEY_F6, "F6"},
    {KEY_F7, "F7"},
    {KEY_F8, "F8"},
    {KEY_F9, "F9"},
    {KEY_F10, "F10"},
    {KEY_NUMLOCK, "NumLock"},
    {KEY_SCROLLLOCK, "ScrollLock"},
    {KEY_KP7, "Numpad7"},
    {KEY_KP8, "Numpad8"},
    {KEY_KP9, "Numpad9"},
    {KEY_KPMINUS, "NumpadSubtract"},
    {KEY_KP4, "Numpad4"},
    {KEY_KP5, "Numpad5"},
    {KEY_KP6, "Numpad6"},
    {KEY_KPPLUS, "NumpadAdd"},
    {KEY_KP1, "Numpad1"},
    {KEY_KP2, "Numpad2"},
    {KEY_KP3, "Numpad3"},
    {KEY_KP0, "Numpad0"},
    {KEY_KPDOT, "NumpadDecimal"},
    {KEY_ZENKAKUHANKAKU, "Lang5"},  // 半角/全角
    {KEY_102ND, "IntlBackslash"},
    {KEY_F11, "F11"},
    {KEY_F12, "F12"},
    {KEY_RO, "IntlRo"},
    {KEY_KATAKANA, "Lang3"},
    {KEY_HIRAGANA, "Lang4"},
    {KEY_HENKAN, "Convert"},
    {KEY_KATAKANAHIRAGANA, "KanaMode"},
    {KEY_MUHENKAN, "NonConvert"},
    {KEY_KPJPCOMMA, "NumpadComma"},
    {KEY_KPENTER, "NumpadEnter"},
    {KEY_RIGHTCTRL, "ControlRight"},
    {KEY_KPSLASH, "NumpadDivide"},
    {KEY_SYSRQ, "PrintScreen"},
    {KEY_RIGHTALT, "AltRight"},
    {KEY_HOME, "Home"},
    {KEY_UP, "ArrowUp"},
    {KEY_PAGEUP, "PageUp"},
    {KEY_LEFT, "ArrowLeft"},
    {KEY_RIGHT, "ArrowRight"},
    {KEY_END, "End"},
    {KEY_DOWN, "ArrowDown"},
    {KEY_PAGEDOWN, "PageDown"},
    {KEY_INSERT, "Insert"},
    {KEY_DELETE, "Delete"},
    {KEY_MUTE, "AudioVolumeMute"},
    {KEY_VOLUMEDOWN, "AudioVolumeDown"},
    {KEY_VOLUMEUP, "AudioVolumeUp"},
    {KEY_KPEQUAL, "NumpadEqual"},
    {KEY_PAUSE, "Pause"},
    {KEY_KPCOMMA, "NumpadComma"},
    {KEY_YEN, "IntlYen"},
    {KEY_LEFTMETA, "MetaLeft"},
    {KEY_RIGHTMETA, "MetaRight"},
    {KEY_COMPOSE, "ContextMenu"},
    {KEY_STOP, "BrowserStop"},
    {KEY_HELP, "Help"},
    {KEY_MENU, "ContextMenu"},
    {KEY_CALC, "LaunchApp2"},
    {KEY_SLEEP, "Sleep"},
    {KEY_COMPUTER, "LaunchApp1"},
    {KEY_MAIL, "LaunchMail"},
    {KEY_BOOKMARKS, "BrowserFavorites"},
    {KEY_BACK, "BrowserBack"},
    {KEY_FORWARD, "BrowserForward"},
    {KEY_NEXTSONG, "MediaTrackNext"},
    {KEY_PLAYPAUSE, "MediaPlayPause"},
    {KEY_PREVIOUSSONG, "MediaTrackPrevious"},
    {KEY_STOPCD, "MediaStop"},
    {KEY_HOMEPAGE, "BrowserHome"},
    {KEY_REFRESH, "BrowserRefresh"},
    {KEY_F13, "F13"},
    {KEY_F14, "F14"},
    {KEY_F15, "F15"},
    {KEY_F16, "F16"},
    {KEY_F17, "F17"},
    {KEY_F18, "F18"},
    {KEY_F19, "F19"},
    {KEY_F20, "F20"},
    {KEY_F21, "F21"},
    {KEY_F22, "F22"},
    {KEY_F23, "F23"},
    {KEY_F24, "F24"},
    {KEY_SEARCH, "BrowserSearch"},
    {KEY_MEDIA, "MediaSelect"},
    {KEY_CANCEL, "Abort"},
    {KEY_SELECT, "Select"},
    {KEY_CLEAR, "Clear"},
};

// Keys known by what the layout puts on them rather than by their place.
struct SymbolKey {
    uint32_t symbol;
    uint16_t vk;
};

// Left and right Shift, Control and Alt share one side-neutral code each. Letters, digits and F1
// to F12 are absent because fromSymbol works them out by range.
constexpr SymbolKey kNamedSymbols[] = {
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
};

// Virtual-key codes of letters and digits equal their ASCII capitals and digits, so both a and A
// give 0x41 and 3 gives 0x33. Anything unmatched, including the 0 of a key without a layout
// symbol, gives 0 so that virtualKeyOfEvdevKey goes on to the key's place.
uint16_t fromSymbol(uint32_t symbol) {
    if (symbol >= XKB_KEY_a && symbol <= XKB_KEY_z)
        return static_cast<uint16_t>('A' + (symbol - XKB_KEY_a));
    if (symbol >= XKB_KEY_A && symbol <= XKB_KEY_Z)
        return static_cast<uint16_t>('A' + (symbol - XKB_KEY_A));
    if (symbol >= XKB_KEY_0 && symbol <= XKB_KEY_9)
        return static_cast<uint16_t>('0' + (symbol - XKB_KEY_0));
    if (symbol >= XKB_KEY_F1 && symbol <= XKB_KEY_F12)
        return static_cast<uint16_t>(VK_F1 + (symbol - XKB_KEY_F1));
    for (const SymbolKey& k : kNamedSymbols)
        if (k.symbol == symbol) return k.vk;
    return 0;
}

// The layout's name for the key and its symbol there without modifiers.
struct LayoutKey {
    // Null when there is no layout or it lacks the key, which is how characterOfEvdevKey knows to
    // use the US keyboard.
    const char* name = nullptr;
    uint32_t symbol = 0;
};

LayoutKey layoutKey(uint32_t code, const KeyboardLayout* layout) {
    if (!layout) return {};
    // The layout is asked by X keycode: KEY_A, 30, is looked up as 38.
    const char* name = layout->nameOfKeycode(code + kXKeycodeOffset);
    // A name alone is not enough: the layout must also have a key under it.
    if (!name || !layout->hasKey(name)) return {};
    return {name, layout->symbol(name, {})};
}

// What the keys that are not letters type without Shift on a US keyboard,
// by the keys' places.
struct UsKey {
    const char* place;
    char plain;
};

constexpr UsKey kUsKeys[] = {
    {"Digit1", '1'},      {"Digit2", '2'},       {"Digit3", '3'},     {"Digit4", '4'},
    {"Digit5", '5'},      {"Digit6", '6'},       {"Digit7", '7'},     {"Digit8", '8'},
    {"Digit9", '9'},      {"Digit0", '0'},       {"Minus", '-'},      {"Equal", '='},
    {"BracketLeft", '['}, {"BracketRight", ']'}, {"Backslash", '\\'}, {"Semicolon", ';'},
    {"Quote", '\''},      {"Comma", ','},        {"Period", '.'},     {"Slash", '/'},
    {"Backquote", '`'},   {"Space", ' '},
};

// The operator keys type with or without Num Lock, so they are tested before it; the digits and
// the decimal point need it. A result of 0 means no character, as for NumpadEnter.
uint8_t fromKeypad(std::string_view place, bool numLock) {
    if (place == "NumpadDivide") return '/';
    if (place == "NumpadMultiply") return '*';
    if (place == "NumpadSubtract") return '-';
    if (place == "NumpadAdd") return '+';
    if (!numLock) return 0;
    if (place == "NumpadDecimal") return '.';
    // Exactly seven characters with a digit last: Numpad7 passes, while NumpadAdd, with nine, does
    // not.
    if (place.size() == 7 && place.substr(0, 6) == "Numpad" && place[6] >= '0' && place[6] <= '9')
        return static_cast<uint8_t>(place[6]);
    return 0;
}

// The layout no keymap gave: a US keyboard.
uint8_t usCharacterOf(std::string_view place, const KeyModifiers& held) {
    // A keypad key that types nothing falls through: Numpad7 without Num Lock matches neither the
    // letters nor kUsKeys and ends at 0.
    if (const uint8_t c = fromKeypad(place, held.numLock)) return c;
    if (place.size() == 4 && place.substr(0, 3) == "Key") {
        const char letter = place[3];
        // Shift and Caps Lock cancel each other: KeyQ gives Q with one of them and q with both or
        // neither.
        const bool upper = held.shift != held.capsLock;
        return static_cast<uint8_t>(upper ? letter : letter - 'A' + 'a');
    }
    // Caps Lock is ignored here, so Digit2 with it alone still types 2, and only Shift makes it @.
    for (const UsKey& k : kUsKeys)
        if (place == k.place)
            return static_cast<uint8_t>(held.shift ? usShifted(k.plain) : k.plain);
    return 0;
}

}  // namespace

std::string_view placeOfEvdevKey(uint32_t code) {
    // The places are string literals, so the returned view stays valid for the whole run. Two
    // codes may share a place, as KEY_COMPOSE and KEY_MENU do.
    for (const CodePlace& p : kPlaces)
        if (p.code == code) return p.place;
    return {};
}

uint16_t virtualKeyOfJapaneseSymbol(uint32_t symbol) {
    switch (symbol) {
        case XKB_KEY_Zenkaku_Hankaku:
        case XKB_KEY_Zenkaku:
        case XKB_KEY_Hankaku:
        case XKB_KEY_Kanji:
            return VK_KANJI;
        case XKB_KEY_Henkan_Mode:
            return VK_CONVERT;
        case XKB_KEY_Muhenkan:
            return VK_NONCONVERT;
        case XKB_KEY_Hiragana_Katakana:
        case XKB_KEY_Hiragana:
        case XKB_KEY_Katakana:
            return VK_KANA;
        default:
            return 0;
    }
}

char usShifted(char plain) {
    constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";
    constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";
    static_assert(kUnshifted.size() == kShifted.size());
    // The two strings pair by position: 2 at index 1 gives @. A character outside them, such as
    // the space, comes back unchanged.
    const size_t at = kUnshifted.find(plain);
    return at == std::string_view::npos ? plain : kShifted[at];
}

uint16_t virtualKeyOfPunctuation(uint32_t symbol) {
    // Symbols and codes pair by position, so both must be edited together: [ at index 2 gives
    // VK_OEM_4. The static_assert catches a difference in length, not a wrong order.
    constexpr std::string_view kSymbols = "-=[]\\;'`,./";
    constexpr uint16_t kCodes[] = {VK_OEM_MINUS, VK_OEM_PLUS,   VK_OEM_4, VK_OEM_6,
                                   VK_OEM_5,     VK_OEM_1,      VK_OEM_7, VK_OEM_3,
                                   VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2};
    static_assert(kSymbols.size() == std::size(kCodes));
    // The range is checked before the cast to char, which would otherwise cut a symbol such as
    // 0x12D down to 0x2D and take it for a minus.
    if (symbol < 0x20 || symbol > 0x7E) return 0;
    const size_t at = kSymbols.find(static_cast<char>(symbol));
    return at == std::string_view::npos ? 0 : kCodes[at];
}

// The order decides conflicts. On a French layout the key at KeyQ carries a and gets the code of
// A, not that of its place; a Cyrillic letter matches no symbol rule, so the place decides.
// Punctuation comes after the place, so it counts only when the place is unknown or has no code.
// Without a layout the symbol is 0 and only the place can give a code before VK_UNASSIGNED.
uint16_t virtualKeyOfEvdevKey(uint32_t code, const KeyboardLayout* layout) {
    const LayoutKey key = layoutKey(code, layout);
    if (const uint16_t vk = virtualKeyOfJapaneseSymbol(key.symbol)) return vk;
    if (const uint16_t vk = fromSymbol(key.symbol)) return vk;
    const std::string_view place = placeOfEvdevKey(code);
    if (!place.empty())
        if (const uint16_t vk = virtualKeyAtPlace(place)) return vk;
    if (const uint16_t vk = virtualKeyOfPunctuation(key.symbol)) return vk;
    return VK_UNASSIGNED;
}

uint16_t characterOfEvdevKey(uint32_t code, const HeldModifiers& held,
                             const KeyboardLayout* layout) {
    if (held.ctrl || held.alt) return 0;
    const LayoutKey key = layoutKey(code, layout);
    // A name implies a layout, so the pointer is not null here. The layout's answer stands even
    // when it is 0, so a key it leaves silent types nothing rather than its US character.
    if (key.name) return cp932OfCharacter(layout->character(key.name, held.typing));
    return usCharacterOf(placeOfEvdevKey(code), held.typing);
}

}  // namespace platform::display
