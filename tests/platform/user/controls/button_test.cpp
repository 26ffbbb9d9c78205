// BUTTON: when a button is clicked, what its parent hears, how a check box
// keeps its state, and how the kinds of button look.
#include "user/controls/button.h"

#include "control_fixture.h"

namespace {

using controls_test::ControlTest;
using controls_test::kBlack;
using controls_test::kFace;
using controls_test::kWhite;
using controls_test::Notification;
using platform::user::controls::kButtonPushed;

// Tests with several controls add 1 or 2 to this, so that a notification shows which control sent
// it.
constexpr WORD kId = 77;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Button : public ControlTest {};

// The button follows the pointer while the mouse button is held: it pops up when the pointer
// leaves and goes down again when it returns. What counts is where the pointer is at the release,
// so leaving and coming back still makes one click.
TEST_F(Button, AClickIsAPressAndAReleaseBothInside) {
    struct Case {
        const char* what;
        std::vector<POINT> releasePath;  // where the pointer goes while held
        size_t clicks;
    };
    const HWND b = control("BUTTON", "OK", BS_PUSHBUTTON | WS_TABSTOP, kId);
    const POINT inside = at(b, 10, 10), outside = at(b, 200, 10);
    const Case cases[] = {
        {"released where pressed", {}, 1},
        {"released outside", {outside}, 0},
        {"left and came back", {outside, at(b, 20, 5)}, 1},
    };
    for (const Case& c : cases) {
        // All cases use the same button, so the messages of the previous case have to be dropped
        // first. The pointer is also brought back inside, since a case may have left it elsewhere.
        recorder().clear();
        moveTo(inside);
        button(true);
        EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & kButtonPushed) << c.what;
        for (POINT p : c.releasePath) moveTo(p);
        // Comparing x is enough, because the outside point has an x of its own among the points in
        // these paths.
        const bool inAtEnd = c.releasePath.empty() || c.releasePath.back().x != outside.x;
        EXPECT_EQ((SendMessage(b, BM_GETSTATE, 0, 0) & kButtonPushed) != 0, inAtEnd) << c.what;
        button(false);
        EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & kButtonPushed) << c.what;
        // Makes as many copies of the notification as clicks are expected; with 0 clicks the list
        // is empty, so any message to the parent fails the test.
        const std::vector<Notification> expected(c.clicks, Notification{kId, b, BN_CLICKED});
        EXPECT_EQ(notifications(), expected) << c.what;
        EXPECT_EQ(GetFocus(), b) << c.what;  // a pressed button takes the focus
        // The capture must be given back even when the release came outside, or the button would
        // go on receiving the mouse.
        EXPECT_EQ(GetCapture(), HWND{}) << c.what;
    }
}

TEST_F(Button, SpacePushesOnKeyDownAndClicksOnKeyUp) {
    const HWND b = control("BUTTON", "OK", BS_DEFPUSHBUTTON, kId);
    SetFocus(b);
    key(VK_RETURN, true);  // other keys are the dialog's
    key(VK_RETURN, false);
    key(VK_SPACE, true);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & kButtonPushed);
    // Nothing may have been sent so far, neither for the Return key nor for Space going down.
    EXPECT_TRUE(notifications().empty());
    key(VK_SPACE, false);
    EXPECT_EQ(notifications(), (std::vector<Notification>{{kId, b, BN_CLICKED}}));

    // Losing the focus with Space held lets the button up without a click.
    recorder().clear();
    key(VK_SPACE, true);
    // The focus leaves while Space is still held, so the key coming up afterwards must not count
    // as a click.
    SetFocus(parent);
    key(VK_SPACE, false);
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & kButtonPushed);
    EXPECT_TRUE(notifications().empty());
}

// The parent asks for the check state at the moment it receives WM_COMMAND, so the recorded values
// show whether the box had already toggled by then.
TEST_F(Button, AnAutomaticCheckBoxTogglesBeforeItsParentHears) {
    const HWND automatic = control("BUTTON", "Protect", BS_AUTOCHECKBOX, kId);
    const HWND manual = control("BUTTON", "Manual", BS_CHECKBOX, kId + 1, 10, 50);
    std::vector<LRESULT> seen;
    // The low word of lParam is the window of the control that sent the message, which lets one
    // handler serve both boxes.
    recorder().answer = [&](const testing_support::RecordedMessage& m, LRESULT*) {
        if (m.message == WM_COMMAND)
            seen.push_back(SendMessage(static_cast<HWND>(LOWORD(static_cast<DWORD>(m.lParam))),
                                       BM_GETCHECK, 0, 0));
        return false;
    };
    clickAt(at(automatic, 5, 5));
    clickAt(at(automatic, 5, 5));
    clickAt(at(manual, 5, 5));
    // The automatic box goes on with the first click and off with the second. The manual one still
    // reports 0 after its click, since changing it is left to its owner.
    EXPECT_EQ(seen, (std::vector<LRESULT>{1, 0, 0}));

    SendMessage(manual, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), 1);
    const HWND push = control("BUTTON", "OK", BS_PUSHBUTTON, kId + 2, 10, 90);
    SendMessage(push, BM_SETCHECK, 1, 0);  // a push button has no check state
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
}

// A dialog learns from WM_GETDLGCODE which button is the default one and which could become it.
// Check boxes are plain buttons, and a group box answers like static text.
TEST_F(Button, EachKindTellsTheDialogWhatItIs) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        const HWND b = control("BUTTON", "x", c.style, kId);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(b);
    }
    // The dialog manager moves the default border with BM_SETSTYLE.
    const HWND b = control("BUTTON", "x", BS_PUSHBUTTON, kId);
    // Changing the style alone must change the answer, without making the button anew.
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(Button, AGroupBoxLetsClicksThroughToTheControlsInsideIt) {
    // Made first, the group box lies above the check box made after it.
    const HWND group = control("BUTTON", "Options", BS_GROUPBOX, kId, 5, 5, 200, 100);
    // The check box lies wholly inside the group box, so a click on it hits both windows. If the
    // group box kept the click, the check box could not be reached.
    const HWND box = control("BUTTON", "Protect", BS_AUTOCHECKBOX, kId + 1, 10, 30, 150, 20);
    clickAt(at(box, 5, 5));
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(notifications(), (std::vector<Notification>{{kId + 1, box, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), box);
    // Where nothing lies beneath it, the click goes to the parent.
    recorder().clear();
    // This point is at 195, 95 in the parent, while the check box ends at 160, 50, so only the
    // group box covers it.
    clickAt(at(group, 190, 90));
    EXPECT_NE(GetFocus(), group);
    EXPECT_TRUE(notifications().empty());
    size_t parentButtonDowns = 0;
    // Adds 1 for each matching message, since a true comparison counts as 1.
    for (const auto& m : recorder().of(parent)) parentButtonDowns += m.message == WM_LBUTTONDOWN;
    EXPECT_EQ(parentButtonDowns, 1u);
}

// A 40 x 14 dialog-unit button: 80 x 28 pixels.
TEST_F(Button, APushButtonIsGreyAndThreeDimensionalWithABlackFrameWithoutCorners) {
    const HWND plain = control("BUTTON", "", BS_PUSHBUTTON, kId, 10, 10);
    const HWND heavy = control("BUTTON", "", BS_DEFPUSHBUTTON, kId + 1, 10, 50);
    paintNow();
    // These points are the same for both kinds: the corner, the frame on three sides and the
    // middle of the face. Column 79 is the last of the 80.
    for (HWND b : {plain, heavy}) {
        EXPECT_EQ(pixelOf(b, 0, 0), kWhite) << "corner left out";
        EXPECT_EQ(pixelOf(b, 1, 0), kBlack);
        EXPECT_EQ(pixelOf(b, 0, 14), kBlack);
        EXPECT_EQ(pixelOf(b, 79, 14), kBlack);
        EXPECT_EQ(pixelOf(b, 40, 14), kFace);
    }
    // The default button's frame is two pixels; then comes the white light.
    EXPECT_EQ(pixelOf(plain, 1, 1), kWhite);
    EXPECT_EQ(pixelOf(heavy, 1, 1), kBlack);
    EXPECT_EQ(pixelOf(heavy, 2, 2), kWhite);
    // One pixel in from the lower right corner at 79, 27, where the edge is dark instead of light.
    EXPECT_EQ(pixelOf(plain, 78, 26), controls_test::kShadow);

    // The heavier border follows BM_SETSTYLE.
    SendMessage(plain, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    // The two buttons trade styles, so the pixel at 1, 1 must change in both directions: white to
    // black and black to white.
    SendMessage(heavy, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    paintNow();
    EXPECT_EQ(pixelOf(plain, 1, 1), kBlack);
    EXPECT_EQ(pixelOf(heavy, 1, 1), kWhite);
}

TEST_F(Button, TheFocusIsADottedRectangleOnTheFace) {
    const HWND b = control("BUTTON", "OK", BS_PUSHBUTTON, kId);
    paintNow();
    // Leaves out the frame and the shaded edges, so that inside it only the text and the focus
    // rectangle can be black.
    const RECT face{4, 4, 76, 24};
    // The letters are black too, so they are counted first. The focus must add to this number, and
    // losing it must bring back exactly the same number, with no dots left behind.
    const int before = countIn(b, face, kBlack);
    SetFocus(b);
    paintNow();
    const int focused = countIn(b, face, kBlack);
    EXPECT_GT(focused, before + 8);
    SetFocus(parent);
    paintNow();
    EXPECT_EQ(countIn(b, face, kBlack), before);
}

TEST_F(Button, ACheckedBoxShowsACross) {
    const HWND b = control("BUTTON", "Protect", BS_AUTOCHECKBOX, kId, 10, 10, 200, 20);
    paintNow();
    // The 13-pixel box sits at the left, centred in the 20-pixel height.
    const int top = (20 - 13) / 2;
    EXPECT_EQ(pixelOf(b, 0, top), kBlack);
    // This point lies on one of the diagonals, so it is white now and must be black once the box
    // is checked.
    EXPECT_EQ(pixelOf(b, 3, top + 3), kWhite);
    SendMessage(b, BM_SETCHECK, 1, 0);
    paintNow();
    // Runs over the inside of the box, as 0 and 12 are its frame. The two diagonals meet at 6.
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(pixelOf(b, i, top + i), kBlack) << i;
        EXPECT_EQ(pixelOf(b, 12 - i, top + i), kBlack) << i;
    }
    // In this row the cross passes through columns 5 and 7, so column 3 must stay white. A box
    // simply filled with black would fail here.
    EXPECT_EQ(pixelOf(b, 3, top + 5), kWhite);
}

TEST_F(Button, ADisabledButtonShowsItsTextInGrey) {
    struct Case {
        DWORD style;
        RECT text;  // where the text falls in the 80 x 28 button
    };
    // The check box's text area starts at 17, to the right of its 13-pixel box, so the box's black
    // frame is not counted as text.
    const Case cases[] = {
        {BS_PUSHBUTTON, RECT{4, 4, 76, 24}},
        {BS_AUTOCHECKBOX, RECT{17, 4, 80, 24}},
    };
    for (const Case& c : cases) {
        const HWND b = control("BUTTON", "OK", c.style, kId);
        paintNow();
        EXPECT_GT(countIn(b, c.text, kBlack), 20) << c.style;
        // No shadow colour may be in the text area while the button is enabled; any found after
        // disabling it must then come from the text.
        EXPECT_EQ(countIn(b, c.text, controls_test::kShadow), 0) << c.style;
        EnableWindow(b, FALSE);
        paintNow();
        EXPECT_EQ(countIn(b, c.text, kBlack), 0) << c.style;
        EXPECT_GT(countIn(b, c.text, controls_test::kShadow), 20) << c.style;
        DestroyWindow(b);
    }
}

}  // namespace
