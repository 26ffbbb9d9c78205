/*
 * Translates SDL keys into virtual-key codes and code page 932 characters. virtualKeyOf and
 * characterOfKey both name the key by its position and ask the user's layout about that name, then
 * fall back on what SDL alone reports. For codes, the first nonzero answer wins among Japanese
 * symbol, SDL symbol, position and punctuation. For characters, the US rules apply only where the
 * layout is missing or lacks the key. Apart from the table of row names, built on first use,
 * nothing is kept between calls.
 */
#include "display/sdl_keys.h"

#include <string>
#include <string_view>

#include "display/characters.h"
#include "display/evdev_keys.h"
#include "display/key_places.h"
#include "display/keyboard_layout.h"
#include "platform.h"

namespace platform::display {

namespace {

struct KeyPair {
    SDL_Keycode sym;
    uint16_t vk;
};

// Left and right modifiers share one code, and so do the two Enter keys: the side is lost here.
// Keypad digits are not listed, so they go on to fromPosition.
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

// Goes by what the key means in the host's layout, not by where it sits. SDL's letter symbols are
// lowercase ASCII while the codes are the capitals: SDLK_c is SDLK_a + 2 and gives 'C'. SDLK_F3
// gives VK_F1 + 2. The result 0 means that the next lookup should be tried.
uint16_t fromSymbol(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<uint16_t>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<uint16_t>('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (sym - SDLK_F1));
    for (const KeyPair& k : kNamedKeys)
        if (k.sym == sym) return k.vk;
    return 0;
}

// A key by its scancode, and a name of it.
struct ScancodeName {
    SDL_Scancode code;
    const char* name;
};

// The array comes by reference so that its length is part of the type and needs no end mark. Null
// when the scancode is not listed.
template <size_t N>
const char* nameIn(const ScancodeName (&keys)[N], SDL_Scancode code) {
    for (const ScancodeName& k : keys)
        if (k.code == code) return k.name;
    return nullptr;
}

// The names of the keys' places (see key_places.h) that are no run of
// letters, digits, function keys or keypad digits.
constexpr ScancodeName kPlaces[] = {
    {SDL_SCANCODE_RETURN, "Enter"},
    {SDL_SCANCODE_ESCAPE, "Escape"},
    {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"},
    {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_MINUS, "Minus"},
    {SDL_SCANCODE_EQUALS, "Equal"},
    {SDL_SCANCODE_LEFTBRACKET, "BracketLeft"},
    {SDL_SCANCODE_RIGHTBRACKET, "BracketRight"},
    {SDL_SCANCODE_BACKSLASH, "Backslash"},
    {SDL_SCANCODE_NONUSHASH, "Backslash"},
    {SDL_SCANCODE_SEMICOLON, "Semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "Quote"},
    {SDL_SCANCODE_GRAVE, "Backquote"},
    {SDL_SCANCODE_COMMA, "Comma"},
    {SDL_SCANCODE_PERIOD, "Period"},
    {SDL_SCANCODE_SLASH, "Slash"},
    {SDL_SCANCODE_NONUSBACKSLASH, "IntlBackslash"},
    {SDL_SCANCODE_INTERNATIONAL1, "IntlRo"},
    {SDL_SCANCODE_INTERNATIONAL3, "IntlYen"},
    {SDL_SCANCODE_INTERNATIONAL2, "KanaMode"},
    {SDL_SCANCODE_LANG3, "Lang3"},
    {SDL_SCANCODE_LANG4, "Lang4"},
    {SDL_SCANCODE_INTERNATIONAL4, "Convert"},
    {SDL_SCANCODE_INTERNATIONAL5, "NonConvert"},
    {SDL_SCANCODE_LANG5, "Lang5"},
    {SDL_SCANCODE_CAPSLOCK, "CapsLock"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "NumLock"},
    {SDL_SCANCODE_SCROLLLOCK, "ScrollLock"},
    {SDL_SCANCODE_PRINTSCREEN, "PrintScreen"},
    {SDL_SCANCODE_SYSREQ, "PrintScreen"},  // the same key, with Alt
    {SDL_SCANCODE_PAUSE, "Pause"},
    {SDL_SCANCODE_CANCEL, "Abort"},
    {SDL_SCANCODE_INSERT, "Insert"},
    {SDL_SCANCODE_DELETE, "Delete"},
    {SDL_SCANCODE_HOME, "Home"},
    {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PageUp"},
    {SDL_SCANCODE_PAGEDOWN, "PageDown"},
    {SDL_SCANCODE_UP, "ArrowUp"},
    {SDL_SCANCODE_DOWN, "ArrowDown"},
    {SDL_SCANCODE_LEFT, "ArrowLeft"},
    {SDL_SCANCODE_RIGHT, "ArrowRight"},
    {SDL_SCANCODE_LSHIFT, "ShiftLeft"},
    {SDL_SCANCODE_RSHIFT, "ShiftRight"},
    {SDL_SCANCODE_LCTRL, "ControlLeft"},
    {SDL_SCANCODE_RCTRL, "ControlRight"},
    {SDL_SCANCODE_LALT, "AltLeft"},
    {SDL_SCANCODE_RALT, "AltRight"},
    {SDL_SCANCODE_MODE, "AltRight"},  // AltGr where it is a key of its own
    {SDL_SCANCODE_LGUI, "MetaLeft"},
    {SDL_SCANCODE_RGUI, "MetaRight"},
    {SDL_SCANCODE_APPLICATION, "ContextMenu"},
    {SDL_SCANCODE_MENU, "ContextMenu"},
    {SDL_SCANCODE_HELP, "Help"},
    {SDL_SCANCODE_SELECT, "Select"},
    {SDL_SCANCODE_EXECUTE, "Execute"},
    {SDL_SCANCODE_SLEEP, "Sleep"},
    {SDL_SCANCODE_KP_DIVIDE, "NumpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "NumpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "NumpadSubtract"},
    {SDL_SCANCODE_KP_PLUS, "NumpadAdd"},
    {SDL_SCANCODE_KP_ENTER, "NumpadEnter"},
    {SDL_SCANCODE_KP_PERIOD, "NumpadDecimal"},
    {SDL_SCANCODE_KP_COMMA, "NumpadComma"},
    {SDL_SCANCODE_KP_DECIMAL, "NumpadDecimal"},
    {SDL_SCANCODE_KP_EQUALS, "NumpadEqual"},
    {SDL_SCANCODE_KP_CLEAR, "NumpadClear"},
    {SDL_SCANCODE_CLEAR, "Clear"},
    {SDL_SCANCODE_MUTE, "AudioVolumeMute"},
    {SDL_SCANCODE_VOLUMEDOWN, "AudioVolumeDown"},
    {SDL_SCANCODE_VOLUMEUP, "AudioVolumeUp"},
    {SDL_SCANCODE_AUDIONEXT, "MediaTrackNext"},
    {SDL_SCANCODE_AUDIOPREV, "MediaTrackPrevious"},
    {SDL_SCANCODE_AUDIOSTOP, "MediaStop"},
    {SDL_SCANCODE_AUDIOPLAY, "MediaPlayPause"},
    {SDL_SCANCODE_MAIL, "LaunchMail"},
    {SDL_SCANCODE_MEDIASELECT, "MediaSelect"},
    {SDL_SCANCODE_COMPUTER, "LaunchApp1"},
    {SDL_SCANCODE_CALCULATOR, "LaunchApp2"},
    {SDL_SCANCODE_AC_BACK, "BrowserBack"},
    {SDL_SCANCODE_AC_FORWARD, "BrowserForward"},
    {SDL_SCANCODE_AC_REFRESH, "BrowserRefresh"},
    {SDL_SCANCODE_AC_STOP, "BrowserStop"},
    {SDL_SCANCODE_AC_SEARCH, "BrowserSearch"},
    {SDL_SCANCODE_AC_BOOKMARKS, "BrowserFavorites"},
    {SDL_SCANCODE_AC_HOME, "BrowserHome"},
    {SDL_SCANCODE_WWW, "BrowserHome"},
};

// The name of a key's place, empty for a place no key has a code for.
std::string placeOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return std::string("Key") + static_cast<char>('A' + (code - SDL_SCANCODE_A));
    // SDL numbers the digit keys 1 to 9 and then 0, so 0 cannot be counted from 1 and has its own
    // line below. SDL_SCANCODE_3 gives '1' + 2, so "Digit3".
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return std::string("Digit") + static_cast<char>('1' + (code - SDL_SCANCODE_1));
    if (code == SDL_SCANCODE_0) return "Digit0";
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return "F" + std::to_string(1 + (code - SDL_SCANCODE_F1));
    // F13 does not follow F12 in SDL's numbering, so the upper function keys are a second run with
    // a base of its own.
    if (code >= SDL_SCANCODE_F13 && code <= SDL_SCANCODE_F24)
        return "F" + std::to_string(13 + (code - SDL_SCANCODE_F13));
    // The keypad has the same order as the digit row, 1 to 9 before 0: SDL_SCANCODE_KP_7 gives
    // "Numpad7".
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9)
        return std::string("Numpad") + static_cast<char>('1' + (code - SDL_SCANCODE_KP_1));
    if (code == SDL_SCANCODE_KP_0) return "Numpad0";
    if (const char* place = nameIn(kPlaces, code)) return place;
    return {};
}

// Layouts whose letter and digit keys carry other symbols (the top row of
// some European layouts) still have the platform's letters and digits at
// those positions.
uint16_t fromPosition(SDL_Scancode code) {
    return virtualKeyAtPlace(placeOf(code));
}

// The XKB names of the keys that may type something.
constexpr ScancodeName kKeyNames[] = {
    {SDL_SCANCODE_GRAVE, "TLDE"},
    {SDL_SCANCODE_MINUS, "AE11"},
    {SDL_SCANCODE_EQUALS, "AE12"},
    {SDL_SCANCODE_INTERNATIONAL3, "AE13"},
    {SDL_SCANCODE_LEFTBRACKET, "AD11"},
    {SDL_SCANCODE_RIGHTBRACKET, "AD12"},
    {SDL_SCANCODE_SEMICOLON, "AC10"},
    {SDL_SCANCODE_APOSTROPHE, "AC11"},
    {SDL_SCANCODE_BACKSLASH, "BKSL"},
    {SDL_SCANCODE_NONUSHASH, "BKSL"},
    {SDL_SCANCODE_COMMA, "AB08"},
    {SDL_SCANCODE_PERIOD, "AB09"},
    {SDL_SCANCODE_SLASH, "AB10"},
    {SDL_SCANCODE_INTERNATIONAL1, "AB11"},
    {SDL_SCANCODE_NONUSBACKSLASH, "LSGT"},
    {SDL_SCANCODE_SPACE, "SPCE"},
    {SDL_SCANCODE_INTERNATIONAL2, "HKTG"},
    {SDL_SCANCODE_INTERNATIONAL4, "HENK"},
    {SDL_SCANCODE_INTERNATIONAL5, "MUHE"},
    {SDL_SCANCODE_LANG3, "KATA"},
    {SDL_SCANCODE_LANG4, "HIRA"},
    {SDL_SCANCODE_KP_DIVIDE, "KPDV"},
    {SDL_SCANCODE_KP_MULTIPLY, "KPMU"},
    {SDL_SCANCODE_KP_MINUS, "KPSU"},
    {SDL_SCANCODE_KP_PLUS, "KPAD"},
    {SDL_SCANCODE_KP_ENTER, "KPEN"},
    {SDL_SCANCODE_KP_PERIOD, "KPDL"},
    {SDL_SCANCODE_KP_EQUALS, "KPEQ"},
    {SDL_SCANCODE_KP_0, "KP0"},
    {SDL_SCANCODE_KP_1, "KP1"},
    {SDL_SCANCODE_KP_2, "KP2"},
    {SDL_SCANCODE_KP_3, "KP3"},
    {SDL_SCANCODE_KP_4, "KP4"},
    {SDL_SCANCODE_KP_5, "KP5"},
    {SDL_SCANCODE_KP_6, "KP6"},
    {SDL_SCANCODE_KP_7, "KP7"},
    {SDL_SCANCODE_KP_8, "KP8"},
    {SDL_SCANCODE_KP_9, "KP9"},
};

// The rows of letters and digits, as XKB numbers their keys.
constexpr std::string_view kDigitRow = "1234567890";
// A key's place in its string is its number in the row: R is fourth here, so its name is "AD04".
// The letters stand for US positions, as SDL's scancodes do, whatever the user's layout types
// there.
constexpr std::string_view kUpperRow = "QWERTYUIOP";
constexpr std::string_view kMiddleRow = "ASDFGHJKL";
constexpr std::string_view kLowerRow = "ZXCVBNM";

// The table is made on the first call and lasts for the rest of the run, so the pointers handed
// out stay good. Null for a scancode out of range or outside the four rows.
const char* rowKeyName(SDL_Scancode code) {
    static const auto names = [] {
        struct Names {
            // Indexed by scancode; an empty string marks a key that is in none of the rows.
            std::string of[SDL_NUM_SCANCODES];
        } n;
        const auto row = [&](std::string_view keys, const char* prefix) {
            for (size_t i = 0; i < keys.size(); ++i) {
                const char key = keys[i];
                // Digits come before 'A' in ASCII, so the first test picks out the letters: 'E'
                // gives SDL_SCANCODE_A + 4. '0' is a case of its own because its scancode comes
                // after that of 9.
                const SDL_Scancode code =
                    key >= 'A'   ? static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'A'))
                    : key == '0' ? SDL_SCANCODE_0
                                 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1'));
                // Always two digits, counted from 1. In the digit row, i = 1 gives "02" and the
                // key of 2 becomes "AE02"; i = 9 gives "10", so the key of 0 is "AE10".
                char number[3] = {static_cast<char>('0' + (i + 1) / 10),
                                  static_cast<char>('0' + (i + 1) % 10), '\0'};
                n.of[code] = std::string(prefix) + number;
            }
        };
        row(kDigitRow, "AE");
        row(kUpperRow, "AD");
        row(kMiddleRow, "AC");
        row(kLowerRow, "AB");
        return n;
    }();
    if (code < 0 || code >= SDL_NUM_SCANCODES || names.of[code].empty()) return nullptr;
    return names.of[code].c_str();
}

// The four operators type the same with Num Lock on or off. Digits and the point type only with it
// on, as the keys move the cursor otherwise. 0 for any other symbol, keypad Enter included.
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
    // Here too 0 comes after 9: SDLK_KP_5 gives '1' + 4, and SDLK_KP_0 is tested by itself.
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return static_cast<uint8_t>('1' + (sym - SDLK_KP_1));
    if (sym == SDLK_KP_0) return '0';
    if (sym == SDLK_KP_PERIOD) return '.';
    return 0;
}

// The layout no keymap gave: a US keyboard.
uint8_t usCharacterOfKey(const SDL_Keysym& key) {
    // The keypad has to come first: its symbols lie far above 0x7E, so the range test below would
    // turn them away.
    if (const uint8_t c = fromKeypad(key.sym, (key.mod & KMOD_NUM) != 0)) return c;
    // Leaves printable ASCII only. Return, Tab, Escape and Backspace are below 0x20 and Delete is
    // 0x7F, so none of them types anything here.
    if (key.sym < 0x20 || key.sym > 0x7E) return 0;
    const auto c = static_cast<char>(key.sym);
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if (c >= 'a' && c <= 'z') {
        // Shift and Caps Lock cancel each other: 'a' with one of them gives 'A', with both it
        // stays 'a'. Digits and punctuation, handled below, heed Shift alone.
        const bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
        return static_cast<uint8_t>(upper ? c - 'a' + 'A' : c);
    }
    return static_cast<uint8_t>(shift ? usShifted(c) : c);
}

// Filled in by position: Shift, Caps Lock, Num Lock. Ctrl and Alt have no place here because
// characterOfKey has already turned away keys held with them.
KeyModifiers modifiersOf(const SDL_Keysym& key) {
    return {(key.mod & KMOD_SHIFT) != 0, (key.mod & KMOD_CAPS) != 0, (key.mod & KMOD_NUM) != 0};
}

}  // namespace

const char* keyNameOf(SDL_Scancode code) {
    // No key is in both tables, so the order changes no answer. Either way the string lasts as
    // long as the program.
    if (const char* name = rowKeyName(code)) return name;
    return nameIn(kKeyNames, code);
}

uint16_t characterOfKey(const SDL_Keysym& key, const KeyboardLayout* layout) {
    if (key.mod & (KMOD_CTRL | KMOD_ALT)) return 0;
    const char* name = keyNameOf(key.scancode);
    // Once the layout has the key, its answer is final, even if the key types nothing there.
    // Falling through would type the US character of a key that the user's layout leaves silent.
    if (layout && name && layout->hasKey(name))
        return cp932OfCharacter(layout->character(name, modifiersOf(key)));
    return usCharacterOfKey(key);
}

uint16_t virtualKeyOf(const SDL_Keysym& key, const KeyboardLayout* layout) {
    const char* name = keyNameOf(key.scancode);
    // The modifiers are left empty so that a key keeps its code whether or not Shift is held. An
    // answer of 0 passes the key on to the lookups below.
    if (layout && name)
        if (const uint16_t vk = virtualKeyOfJapaneseSymbol(layout->symbol(name, {}))) return vk;
    // Symbol before position, so that letters follow the user's layout: on a French keyboard the
    // key at the US place of Q has the symbol SDLK_a and gives 'A'. The key of 1 there has '&',
    // which fromSymbol does not know, so its position "Digit1" is asked next.
    if (const uint16_t vk = fromSymbol(key.sym)) return vk;
    if (const uint16_t vk = fromPosition(key.scancode)) return vk;
    // Tried after the position, so that a digit key whose symbol is a punctuation mark is settled
    // by its place first.
    if (const uint16_t vk = virtualKeyOfPunctuation(static_cast<uint32_t>(key.sym))) return vk;
    return VK_UNASSIGNED;
}

}  // namespace platform::display
