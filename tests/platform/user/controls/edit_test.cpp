// EDIT, single line, as a window: typing and the keys, the byte limit, the
// notifications its parent hears, the caret, and what a password field shows.
#include "user/controls/edit.h"

#include <string>

#include "control_fixture.h"
#include "user/state.h"

namespace {

using controls_test::ControlTest;
using controls_test::kBlack;
using controls_test::kHighlight;
using controls_test::kWhite;
using controls_test::Notification;
using platform::user::controls::kCaretBlinkMs;

constexpr WORD kId = 107;
constexpr uint16_t kKa = 0x834A;  // "カ": lead 0x83, trail 0x4A

class Edit : public ControlTest {
protected:
    // 80 x 14 dialog units, with a border: 160 x 28 pixels.
    HWND field(DWORD style = WS_BORDER | WS_TABSTOP) {
        return control("EDIT", "", style, kId, 10, 10, 160, 28);
    }
    static std::string textOf(HWND w) {
        char buffer[64] = {};
        GetWindowText(w, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(Edit, TypedCharactersGoInAtTheCaretAndEachChangeIsAnnounced) {
    const HWND e = field();
    SetFocus(e);
    recorder().clear();
    typeText("ab");
    type({kKa});
    EXPECT_EQ(textOf(e), "ab\x83\x4A");
    const std::vector<Notification> perKey = {{kId, e, EN_UPDATE}, {kId, e, EN_CHANGE}};
    std::vector<Notification> expected;
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), perKey.begin(), perKey.end());
    EXPECT_EQ(notifications(), expected);

    press(VK_LEFT);  // over the whole double-byte character
    press(VK_HOME);
    press(VK_RIGHT);
    typeText("X");
    EXPECT_EQ(textOf(e), "aXb\x83\x4A");
    press(VK_END);
    type({VK_BACK});
    EXPECT_EQ(textOf(e), "aXb");
    press(VK_HOME);
    press(VK_DELETE);
    EXPECT_EQ(textOf(e), "Xb");
    EXPECT_TRUE(SendMessage(e, EM_GETMODIFY, 0, 0));

    // Control characters are the dialog's; nothing changes.
    recorder().clear();
    type({'\t', '\r', 0x1B});
    EXPECT_EQ(textOf(e), "Xb");
    EXPECT_TRUE(notifications().empty());
}

TEST_F(Edit, TheLimitCountsBytesAndRefusesADoubleByteCharacterThatDoesNotFitWhole) {
    const HWND e = field();
    SendMessage(e, EM_LIMITTEXT, 20, 0);
    SetFocus(e);
    typeText("1234567890123456789");
    recorder().clear();
    type({kKa});
    EXPECT_EQ(textOf(e), "1234567890123456789");
    EXPECT_EQ(codes(), (std::vector<WORD>{EN_MAXTEXT}));
    typeText("Z");
    type({kKa});
    EXPECT_EQ(textOf(e), "1234567890123456789Z");
    EXPECT_EQ(SendMessage(e, WM_GETTEXTLENGTH, 0, 0), 20);

    // Over a selection of two bytes the character fits again.
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(0, 2));
    type({kKa});
    EXPECT_EQ(textOf(e),
              "\x83\x4A"
              "34567890123456789Z");
}

TEST_F(Edit, ALeadByteWithoutItsTrailIsDropped) {
    const HWND e = field();
    SetFocus(e);
    type({0x83, '1'});  // a lead byte then a byte that cannot trail it
    EXPECT_EQ(textOf(e), "1");
    type({0x83});
    SetFocus(parent);  // the half character does not survive the focus
    SetFocus(e);
    type({0x4A});
    EXPECT_EQ(textOf(e), "1J");
}

TEST_F(Edit, FocusChangesAreAnnouncedPackedTheSixteenBitWay) {
    const HWND e = field();
    const HWND other = control("BUTTON", "OK", BS_PUSHBUTTON, 1, 10, 60);
    recorder().clear();
    SetFocus(e);
    SetFocus(other);
    EXPECT_EQ(notifications(),
              (std::vector<Notification>{{kId, e, EN_SETFOCUS}, {kId, e, EN_KILLFOCUS}}));
    const auto packed = recorder().of(parent).back();
    EXPECT_EQ(static_cast<DWORD>(packed.lParam), MAKELONG(static_cast<WORD>(e), EN_KILLFOCUS));
}

TEST_F(Edit, GetTextCopiesWhatFitsWithoutSplittingACharacter) {
    struct Case {
        WPARAM size;
        LRESULT copied;
        std::string text;
    };
    const HWND e = field();
    SetWindowText(e,
                  "ab\x83\x4A"
                  "c");
    const Case cases[] = {
        {6, 5,
         "ab\x83\x4A"
         "c"},  // the whole text and its NUL
        {5, 4, "ab\x83\x4A"},
        {4, 2, "ab"},  // three bytes would end inside the character
        {1, 0, ""},
    };
    for (const Case& c : cases) {
        char buffer[8];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(SendMessage(e, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.copied)
            << c.size;
        EXPECT_EQ(std::string(buffer), c.text) << c.size;
    }
    // The text is the field's own: USER's window record keeps no copy.
    const HWND secret = control("EDIT", "hunter2", ES_PASSWORD, kId + 1, 10, 60);
    EXPECT_EQ(textOf(secret), "hunter2");
    EXPECT_TRUE(platform::user::find(secret)->text.empty());
}

TEST_F(Edit, TheCaretBlinksOnlyWhileTheFieldHasTheFocus) {
    const HWND e = field(0);  // no border: client x 2 is the caret at the start
    paintNow();
    const int caretY = 14;
    EXPECT_EQ(pixelOf(e, 2, caretY), kWhite);
    SetFocus(e);
    paintNow();
    EXPECT_EQ(pixelOf(e, 2, caretY), kBlack);
    passTime(kCaretBlinkMs);
    EXPECT_EQ(pixelOf(e, 2, caretY), kWhite);
    platform::gdi::screen().clearDirty();
    passTime(kCaretBlinkMs);
    EXPECT_EQ(pixelOf(e, 2, caretY), kBlack);
    // A blink redraws the caret alone, not the field.
    for (const platform::Rect& r : platform::gdi::screen().takeDirty())
        EXPECT_LE(r.width() * r.height(), 16) << platform::user::describeRect(r);
    typeText("ab");  // after a keystroke the caret shows at once, after the text
    paintNow();
    EXPECT_EQ(pixelOf(e, 2 + 16, caretY), kBlack);
    SetFocus(parent);
    paintNow();
    EXPECT_EQ(pixelOf(e, 2 + 16, caretY), kWhite);
    passTime(kCaretBlinkMs);
    EXPECT_EQ(pixelOf(e, 2 + 16, caretY), kWhite);
}

TEST_F(Edit, AClickPlacesTheCaretAtTheNearestCharacterBoundary) {
    const HWND e = field(0);
    SetWindowText(e,
                  "ab\x83\x4A"
                  "cd");
    struct Case {
        int x;  // client x; the text starts at 2, 8 px a byte
        WORD caret;
    };
    const Case cases[] = {
        {0, 0}, {7, 1}, {15, 2}, {25, 2}, {27, 4}, {100, 6},
    };
    for (const Case& c : cases) {
        clickAt(at(e, c.x, 10));
        EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0))), c.caret) << c.x;
    }
    EXPECT_EQ(GetFocus(), e);
}

TEST_F(Edit, TypingReplacesASelectionAndASelectionShowsOnlyWithTheFocus) {
    const HWND e = field(0);
    SetWindowText(e, "abcdef");
    SendMessage(e, EM_SETSEL, 0, MAKELPARAM(1, 3));
    paintNow();
    EXPECT_EQ(pixelOf(e, 2 + 8, 20), kWhite);
    SetFocus(e);
    paintNow();
    EXPECT_EQ(pixelOf(e, 2 + 8, 20), kHighlight);
    EXPECT_EQ(pixelOf(e, 2 + 32, 20), kWhite);
    typeText("X");
    EXPECT_EQ(textOf(e), "aXdef");

    // Dragging with the button held selects.
    moveTo(at(e, 2, 10));
    button(true);
    moveTo(at(e, 2 + 24, 10));
    button(false);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0)), MAKELONG(0, 3));
    EXPECT_EQ(GetCapture(), HWND{});
    typeText("Z");
    EXPECT_EQ(textOf(e), "Zef");

    // So does Shift with the caret keys.
    key(VK_SHIFT, true);
    press(VK_END);
    key(VK_SHIFT, false);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0)), MAKELONG(1, 3));
    press(VK_LEFT);  // without Shift: to the selection's start
    EXPECT_EQ(static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0)), MAKELONG(1, 1));
    key(VK_SHIFT, true);
    press(VK_HOME);
    key(VK_SHIFT, false);
    type({VK_BACK});
    EXPECT_EQ(textOf(e), "ef");
}

TEST_F(Edit, APasswordShowsOneStarACharacterAndTheCaretCountsCharacters) {
    const HWND plain = field(0);
    const HWND secret = control("EDIT", "", ES_PASSWORD, kId + 1, 10, 60, 160, 28);
    for (HWND w : {plain, secret}) {
        SetFocus(w);
        typeText("a");
        type({kKa});
    }
    SetFocus(parent);
    paintNow();
    // Three bytes are three cells as text, two stars as a password: a click
    // past the middle of the second star is already the end.
    clickAt(at(secret, 16, 10));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(secret, EM_GETSEL, 0, 0))), 3);
    clickAt(at(plain, 16, 10));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(plain, EM_GETSEL, 0, 0))), 1);
}

TEST_F(Edit, TheFieldScrollsToKeepTheCaretInside) {
    const HWND e = field(0);  // 160 px: 19 cells and the caret
    SetFocus(e);
    typeText("abcdefghijklmnopqrstuvwxyz");
    paintNow();
    EXPECT_EQ(pixelOf(e, 2 + 19 * 8, 14), kBlack);  // the caret after the last shown cell
    press(VK_HOME);
    paintNow();
    EXPECT_EQ(pixelOf(e, 2, 14), kBlack);
    clickAt(at(e, 2 + 3 * 8, 10));
    EXPECT_EQ(LOWORD(static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0))), 3);
}

TEST_F(Edit, AskedByTheDialogItWantsCharactersAndArrows) {
    const HWND e = field();
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

TEST_F(Edit, APasswordFieldLooksLikeAPlainFieldShowingStars) {
    const HWND plain = field(0);
    const HWND secret = control("EDIT", "", ES_PASSWORD, kId + 1, 10, 60, 160, 28);
    SetWindowText(plain, "**");
    SetWindowText(secret, "a\x83\x4A");
    paintNow();
    int inked = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 160; ++x) {
            ASSERT_EQ(pixelOf(secret, x, y), pixelOf(plain, x, y)) << x << "," << y;
            inked += pixelOf(plain, x, y) == kBlack;
        }
    EXPECT_GT(inked, 10);
}

}  // namespace
