// STATIC: text on the window colour, icons set with STM_SETICON, and no
// part in the input.
#include "user/controls/static.h"

#include "control_fixture.h"
#include "user/icons.h"

namespace {

using controls_test::ControlTest;
using controls_test::kWhite;

class Static : public ControlTest {};

TEST_F(Static, AnIconControlDrawsTheIconItWasGivenAndHandsBackTheOldOne) {
    const HWND s = control("STATIC", "", SS_ICON, 108, 10, 10, 36, 40);
    paintNow();
    // With no icon set yet the whole box is background, so any other colour counted later comes
    // from the icon.
    EXPECT_EQ(countIn(s, RECT{0, 0, 36, 40}, kWhite), 36 * 40);
    const HICON exclamation = LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(IDI_EXCLAMATION));
    const HICON hand = LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(IDI_HAND));
    // Stops the test here if the stock icon has no image, since the pixel counts below would then
    // say nothing about the control.
    ASSERT_NE(platform::user::iconImage(exclamation), nullptr);
    EXPECT_EQ(SendMessage(s, STM_SETICON, static_cast<WPARAM>(exclamation), 0), 0);
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), static_cast<LRESULT>(exclamation));
    paintNow();
    EXPECT_LT(countIn(s, RECT{0, 0, 32, 32}, kWhite), 32 * 32);
    EXPECT_EQ(countIn(s, RECT{32, 0, 36, 40}, kWhite), 4 * 40);  // only the icon's 32 x 32
    // The return value is the icon set before: 0 for the first call above, the exclamation handle
    // for this one.
    EXPECT_EQ(SendMessage(s, STM_SETICON, static_cast<WPARAM>(hand), 0),
              static_cast<LRESULT>(exclamation));
}

TEST_F(Static, TextFillsItsBoxWithTheWindowColourAndTakesNoInput) {
    const HWND s = control("STATIC", "パスワード:", SS_LEFT | WS_GROUP, 103, 10, 10, 90, 16);
    paintNow();
    // The box is 90 x 16, so (89, 15) is its last pixel: the fill has to reach both far edges.
    EXPECT_EQ(pixelOf(s, 89, 15), kWhite);
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, 0), -1);  // HTTRANSPARENT
    SetWindowText(s, "x");
    char buffer[8];
    EXPECT_EQ(GetWindowText(s, buffer, sizeof buffer), 1);
}

TEST_F(Static, TextWrapsBetweenJapaneseCharactersInsideItsBox) {
    // Ten double-byte characters, 160 px, in a box 90 px wide: two lines.
    const HWND s = control("STATIC",
                           "\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8"
                           "\x82\xA9\x82\xAB\x82\xAD\x82\xAF\x82\xB1",
                           SS_LEFT, 1, 10, 10, 90, 48);
    // At 16 px a character five take 80 px and a sixth would end at 96, past the 90 px edge. The
    // text has no spaces, so the break has to fall between two characters.
    paintNow();
    EXPECT_GT(countIn(s, RECT{0, 0, 90, 16}, controls_test::kBlack), 20);
    EXPECT_GT(countIn(s, RECT{0, 16, 90, 32}, controls_test::kBlack), 20);
    EXPECT_EQ(countIn(s, RECT{0, 32, 90, 48}, controls_test::kBlack), 0);
    // Disabled text must leave no black pixel, in either line.
    EnableWindow(s, FALSE);
    paintNow();
    EXPECT_EQ(countIn(s, RECT{0, 0, 90, 48}, controls_test::kBlack), 0);
}

class SystemClasses : public ControlTest {};

TEST_F(SystemClasses, NeedNoRegistrationAndCannotBeUnregistered) {
    // The mixed case also checks that class names are matched without regard to case.
    for (LPCSTR name : {"BUTTON", "edit", "Static"}) {
        const HWND w = control(name, "", 0, 1);
        EXPECT_NE(w, HWND{}) << name;
        // The window goes first, because a class with a live window can't be unregistered anyway
        // and the refusal below would prove nothing.
        DestroyWindow(w);
        EXPECT_FALSE(UnregisterClass(name, HINSTANCE{}));
    }
}

}  // namespace
