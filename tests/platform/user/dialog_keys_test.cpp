// The dialog keyboard's rules on a model of a dialog's controls.
#include "user/dialog_keys.h"
#include "user/mnemonic.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::user::dialog_keys;
using platform::user::mnemonicsOf;

constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kGroupTab = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
constexpr DWORD kGroup = WS_VISIBLE | WS_GROUP;

// Shaped like a configuration dialog: a label and its field, a group of
// three check boxes of which the middle one is disabled, OK and Cancel, and
// a hidden button with a tab stop.
const Controls& sample() {
    static const Controls controls = {
        /*0*/ {kGroup, DLGC_STATIC, "\x1eName:"},
        /*1*/ {kTab, DLGC_WANTCHARS | DLGC_HASSETSEL, ""},
        /*2*/
        {kGroupTab, DLGC_BUTTON,
         "\x1e"
         "Alpha"},
        /*3*/
        {kShown | WS_DISABLED, DLGC_BUTTON,
         "\x1e"
         "Beta"},
        /*4*/ {kShown, DLGC_BUTTON, "Gamma"},
        /*5*/ {kGroupTab, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, "OK"},
        /*6*/
        {kTab, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON,
         "\x1f\xb7\x1e"
         "Cancel"},
        /*7*/ {WS_TABSTOP, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, "\x1eHidden"},
    };
    return controls;
}

TEST(DialogKeys, TabVisitsEnabledVisibleTabStopsGoingRound) {
    struct Row {
        std::optional<size_t> from;
        bool previous;
        std::optional<size_t> expected;
    };
    static const Row rows[] = {
        {std::nullopt, false, 1},  // the first tab stop
        {std::nullopt, true, 6},   // the last one that can take the focus (7 is hidden)
        {1, false, 2},
        {2, false, 5},  // skips the group's other members
        {5, false, 6},
        {6, false, 1},  // round past the hidden one
        {1, true, 6},
        {0, false, 1},  // from a label
    };
    for (const Row& row : rows)
        EXPECT_EQ(nextTabStop(sample(), row.from, row.previous), row.expected)
            << (row.from ? static_cast<int>(*row.from) : -1) << (row.previous ? " back" : "");
    EXPECT_EQ(nextTabStop({}, std::nullopt, false), std::nullopt);
    EXPECT_EQ(nextTabStop({{kShown | WS_TABSTOP | WS_DISABLED, 0, ""}}, std::nullopt, false),
              std::nullopt);
}

TEST(DialogKeys, ArrowsStayInsideTheGroupAndSkipDisabledMembers) {
    struct Row {
        size_t from;
        bool previous;
        std::optional<size_t> expected;
    };
    static const Row rows[] = {
        {2, false, 4}, {4, false, 2},  // 3 is disabled; round inside 2..4
        {2, true, 4},  {4, true, 2},   //
        {5, false, 6}, {6, false, 5},  // OK / Cancel group, 7 hidden
        {1, false, 1},                 // the label of the field's group is passed over
    };
    for (const Row& row : rows)
        EXPECT_EQ(nextInGroup(sample(), row.from, row.previous), row.expected)
            << row.from << (row.previous ? " back" : "");
    // A group with only one control that can take the focus stays on it.
    EXPECT_EQ(nextInGroup({{kGroupTab, 0, ""}, {kShown | WS_DISABLED, 0, ""}}, 0, false), 0u);
}

TEST(DialogKeys, MnemonicsAreTheBytesAfterTheirMarks) {
    struct Row {
        const char* text;
        std::vector<uint8_t> expected;
    };
    static const Row rows[] = {
        {"\x1e"
         "alpha",
         {'A'}},
        {"\x82\xa0(\x1eO\x1f\xb7):", {'O', 0xB7}},  // a Japanese text with both marks
        {"\x1e", {}},                               // a mark at the end
        {"\x1e\x82\xa0", {}},                       // a double-byte character is no mnemonic
        {"\x1f"
         "A",
         {}},              // the kana mark wants a kana
        {"\x1e\xb7", {}},  // and the Latin mark a Latin letter
        {"plain", {}},
    };
    for (const Row& row : rows) EXPECT_EQ(mnemonicsOf(row.text), row.expected) << row.text;
}

TEST(DialogKeys, FindMnemonicSkipsControlsThatCannotTakeTheFocusAndGoesRound) {
    EXPECT_EQ(findMnemonic(sample(), std::nullopt, 'n'), 0u);
    EXPECT_EQ(findMnemonic(sample(), std::nullopt, 'A'), 2u);
    EXPECT_EQ(findMnemonic(sample(), 1, 'c'), 6u);
    EXPECT_EQ(findMnemonic(sample(), 1, 0xB7), 6u);
    EXPECT_EQ(findMnemonic(sample(), std::nullopt, 'b'), std::nullopt);  // disabled
    EXPECT_EQ(findMnemonic(sample(), std::nullopt, 'h'), std::nullopt);  // hidden
    const Controls twice = {{kTab, 0, "\x1eXa"}, {kTab, 0, "\x1eXb"}};
    EXPECT_EQ(findMnemonic(twice, 0, 'x'), 1u);
    EXPECT_EQ(findMnemonic(twice, 1, 'x'), 0u);
}

TEST(DialogKeys, ALabelsMnemonicFocusesTheControlAfterIt) {
    EXPECT_EQ(mnemonicTarget(sample(), 0), 1u);
    EXPECT_EQ(mnemonicTarget(sample(), 2), 2u);
    const Controls lastLabel = {{kTab, 0, ""}, {kGroup, DLGC_STATIC, "\x1eX"}};
    EXPECT_EQ(mnemonicTarget(lastLabel, 1), std::nullopt);
}

TEST(DialogKeys, KeysFollowWhatTheFocusedControlWants) {
    constexpr UINT kEdit = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    constexpr UINT kButton = DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    struct Row {
        UINT message;
        WPARAM key;
        bool shift;
        UINT focusCode;
        KeyAction expected;
    };
    static const Row rows[] = {
        {WM_KEYDOWN, VK_TAB, false, kEdit, KeyAction::NextTabStop},
        {WM_KEYDOWN, VK_TAB, true, kEdit, KeyAction::PrevTabStop},
        {WM_KEYDOWN, VK_TAB, false, DLGC_WANTTAB, KeyAction::PassOn},
        {WM_KEYDOWN, VK_RIGHT, false, kEdit, KeyAction::PassOn},  // the caret moves
        {WM_KEYDOWN, VK_RIGHT, false, kButton, KeyAction::NextInGroup},
        {WM_KEYDOWN, VK_DOWN, false, kButton, KeyAction::NextInGroup},
        {WM_KEYDOWN, VK_LEFT, false, kButton, KeyAction::PrevInGroup},
        {WM_KEYDOWN, VK_UP, false, 0, KeyAction::PrevInGroup},
        {WM_KEYDOWN, VK_RETURN, false, kEdit, KeyAction::DefaultButton},
        {WM_KEYDOWN, VK_ESCAPE, false, kEdit, KeyAction::Cancel},
        {WM_KEYDOWN, VK_RETURN, false, DLGC_WANTALLKEYS, KeyAction::PassOn},
        {WM_KEYDOWN, VK_ESCAPE, false, DLGC_WANTALLKEYS, KeyAction::PassOn},
        {WM_KEYDOWN, 'A', false, kButton, KeyAction::PassOn},  // the character decides
        {WM_CHAR, 'a', false, kEdit, KeyAction::PassOn},       // typed into the field
        {WM_CHAR, 'a', false, kButton, KeyAction::Mnemonic},
        {WM_CHAR, 0xB7, false, kButton, KeyAction::Mnemonic},
        {WM_CHAR, ' ', false, kButton, KeyAction::PassOn},  // Space presses the button
        {WM_SYSCHAR, 'a', false, kEdit, KeyAction::Mnemonic},
        {WM_SYSCHAR, ' ', false, kEdit, KeyAction::PassOn},  // Alt+Space: the system menu
        {WM_KEYUP, VK_RETURN, false, kEdit, KeyAction::PassOn},
    };
    for (const Row& row : rows)
        EXPECT_EQ(classifyKey(row.message, row.key, row.shift, row.focusCode), row.expected)
            << std::hex << row.message << " " << row.key << " code " << row.focusCode;
}

}  // namespace
