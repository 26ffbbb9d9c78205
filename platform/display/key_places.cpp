/*
 * Maps the names of key places to virtual-key codes and lists the same pairs for callers that keep
 * their own lookup. Names that follow a pattern are generated from a table of runs, and the rest
 * stand one by one in a second table. Both public functions build run names with the same helper
 * and walk the same two tables, so a name listed by one is found by the other. The tables are
 * constants, so no set-up call is needed.
 */
#include "display/key_places.h"

#include <string>

#include "platform.h"

namespace platform::display {

namespace {

// One name and its code. Names have to be unique, since the lookup stops at the first match; codes
// may repeat, as with Enter and NumpadEnter, so a code does not lead back to one name.
struct Place {
    const char* name;
    uint16_t vk;
};

// The places that are no run of letters, digits, function keys or keypad
// digits.
constexpr Place kPlaces[] = {
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"Escape", VK_ESCAPE},
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Space", VK_SPACE},
    {"Minus", VK_OEM_MINUS},
    {"Equal", VK_OEM_PLUS},
    {"BracketLeft", VK_OEM_4},
    {"BracketRight", VK_OEM_6},
    {"Backslash", VK_OEM_5},
    {"Semicolon", VK_OEM_1},
    {"Quote", VK_OEM_7},
    {"Backquote", VK_OEM_3},
    {"Comma", VK_OEM_COMMA},
    {"Period", VK_OEM_PERIOD},
    {"Slash", VK_OEM_2},
    {"IntlBackslash", VK_OEM_102},
    {"IntlRo", VK_OEM_102},  // ろ (\ _)
    {"IntlYen", VK_OEM_5},   // ¥ (\ |)
    {"KanaMode", VK_KANA},   // カタカナ/ひらがな
    {"Lang3", VK_KANA},      // カタカナ
    {"Lang4", VK_KANA},      // ひらがな
    {"Convert", VK_CONVERT},
    {"NonConvert", VK_NONCONVERT},
    {"Lang5", VK_KANJI},  // 半角/全角
    {"CapsLock", VK_CAPITAL},
    {"NumLock", VK_NUMLOCK},
    {"ScrollLock", VK_SCROLL},
    {"PrintScreen", VK_SNAPSHOT},
    {"Pause", VK_PAUSE},
    {"Abort", VK_CANCEL},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
    {"Home", VK_HOME},
    {"End", VK_END},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"ArrowUp", VK_UP},
    {"ArrowDown", VK_DOWN},
    {"ArrowLeft", VK_LEFT},
    {"ArrowRight", VK_RIGHT},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"MetaLeft", VK_LWIN},
    {"MetaRight", VK_RWIN},
    {"OSLeft", VK_LWIN},  // what older pages call the same keys
    {"OSRight", VK_RWIN},
    {"ContextMenu", VK_APPS},
    {"Help", VK_HELP},
    {"Select", VK_SELECT},
    {"Execute", VK_EXECUTE},
    {"Sleep", VK_SLEEP},
    {"NumpadDivide", VK_DIVIDE},
    {"NumpadMultiply", VK_MULTIPLY},
    {"NumpadSubtract", VK_SUBTRACT},
    {"NumpadAdd", VK_ADD},
    {"NumpadDecimal", VK_DECIMAL},
    {"NumpadComma", VK_SEPARATOR},
    {"NumpadEqual", VK_OEM_PLUS},
    {"NumpadClear", VK_CLEAR},
    {"Clear", VK_CLEAR},
    {"AudioVolumeMute", VK_VOLUME_MUTE},
    {"AudioVolumeDown", VK_VOLUME_DOWN},
    {"AudioVolumeUp", VK_VOLUME_UP},
    {"MediaTrackNext", VK_MEDIA_NEXT_TRACK},
    {"MediaTrackPrevious", VK_MEDIA_PREV_TRACK},
    {"MediaStop", VK_MEDIA_STOP},
    {"MediaPlayPause", VK_MEDIA_PLAY_PAUSE},
    {"LaunchMail", VK_LAUNCH_MAIL},
    {"MediaSelect", VK_LAUNCH_MEDIA_SELECT},
    {"LaunchApp1", VK_LAUNCH_APP1},
    {"LaunchApp2", VK_LAUNCH_APP2},
    {"BrowserBack", VK_BROWSER_BACK},
    {"BrowserForward", VK_BROWSER_FORWARD},
    {"BrowserRefresh", VK_BROWSER_REFRESH},
    {"BrowserStop", VK_BROWSER_STOP},
    {"BrowserSearch", VK_BROWSER_SEARCH},
    {"BrowserFavorites", VK_BROWSER_FAVORITES},
    {"BrowserHome", VK_BROWSER_HOME},
};

// The runs: a prefix and a key of the run ("KeyA" .. "KeyZ", "Digit0" ..
// "Digit9", "Numpad0" .. "Numpad9", "F1" .. "F24").
struct Run {
    const char* prefix;
    char first;  // the first key's character, or 0 for the function keys' numbers
    int count;
    uint16_t vk;  // the first key's code; the others follow
};

// A run needs both its names and its codes to be consecutive: KeyC is i = 2, and 'A' + 2 is both
// its letter and its code.
constexpr Run kRuns[] = {
    {"Key", 'A', 26, 'A'},
    {"Digit", '0', 10, '0'},
    {"Numpad", '0', 10, VK_NUMPAD0},
    {"F", 0, 24, VK_F1},
};

// Numbers start at 1 when `first` is 0, so i = 11 of the F run gives "F12"; for Digit, i = 0 gives
// "Digit0".
std::string runName(const Run& run, int i) {
    return std::string(run.prefix) +
           (run.first ? std::string(1, static_cast<char>(run.first + i)) : std::to_string(i + 1));
}

}  // namespace

uint16_t virtualKeyAtPlace(std::string_view name) {
    for (const Run& run : kRuns) {
        const std::string_view prefix = run.prefix;
        // The prefix only spares building names that cannot match. A name that has it may still be
        // no member of the run: NumpadEnter fails all ten Numpad digits and is found later in
        // kPlaces.
        if (name.substr(0, prefix.size()) != prefix) continue;
        for (int i = 0; i < run.count; ++i)
            if (name == runName(run, i)) return static_cast<uint16_t>(run.vk + i);
    }
    for (const Place& p : kPlaces)
        if (name == p.name) return p.vk;
    return 0;
}

void forEachKeyPlace(const std::function<void(std::string_view name, uint16_t vk)>& visit) {
    // The name of a run's key views a temporary string that dies when `visit` returns, so a
    // visitor that keeps names must copy them.
    for (const Run& run : kRuns)
        for (int i = 0; i < run.count; ++i)
            visit(runName(run, i), static_cast<uint16_t>(run.vk + i));
    for (const Place& p : kPlaces) visit(p.name, p.vk);
}

}  // namespace platform::display
