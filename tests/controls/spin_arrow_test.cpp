// What the control tells its parent: the scroll codes of presses, holds,
// Shift-presses and double-clicks, how the pressed half follows the cursor,
// and that one press at a time runs and ends cleanly.
#include "core/faults.h"
#include "kernel/state.h"
#include "spin_fixture.h"

namespace {

using namespace spin_test;

constexpr WORD kId = 0x1234;

// Gives each test a fresh control of 15 rows: 0 to 6 are the upper half, 7 is the divider and 8 to
// 14 are the lower half.
class SpinMessages : public SpinTest {
protected:
    void SetUp() override {
        SpinTest::SetUp();
        control = spin(kId, 40, 30, 15, 15);
        // Taken before any press, as the reference that rowLooks() compares with. A test that
        // replaces the control must put the new one at the same place and size for it to stay
        // valid.
        normal = picture(control);
        // Comes last so that messages from creating the control are not counted, and times are
        // measured from here.
        startLog();
    }

    // Per row of the control: 'I' when every pixel is inverted from the
    // normal look, '-' when every pixel is as painted, '?' for a mix.
    std::string rowLooks() const {
        const auto now = picture(control);
        std::string looks;
        for (size_t y = 0; y < now.size(); ++y) {
            bool allSame = true, allDifferent = true;
            for (size_t x = 0; x < now[y].size(); ++x) {
                const bool same = now[y][x] == normal[y][x];
                allSame = allSame && same;
                allDifferent = allDifferent && !same;
            }
            // A row inverted in part gives '?', which none of the expected strings contains, so a
            // half-drawn inversion fails the comparison.
            looks += allSame ? '-' : allDifferent ? 'I' : '?';
        }
        return looks;
    }

    // The WM_VSCROLL messages the parent received, with their lParam.
    std::string scrollsAsSent(const std::vector<WPARAM>& codes) const {
        // Checks order, number, codes and lParam together. Other messages to the parent are
        // skipped, and the result is an empty text when all agree, which is why callers compare it
        // with "".
        std::vector<testing_support::RecordedMessage> got;
        for (const auto& m : recorder().of(parent))
            if (m.message == WM_VSCROLL) got.push_back(m);
        std::vector<ExpectedMessage> want;
        // The lParam carries the control's handle and its id, by which a parent can tell several
        // controls apart.
        for (WPARAM code : codes) want.emplace_back(WM_VSCROLL, Sent, code, packed(control, kId));
        return testing_support::compareMessages(got, want);
    }

    HWND control{};
    std::vector<std::string> normal;
};

// One character per row, top to bottom: seven inverted rows, then the divider and the lower half
// as painted. The divider stays as painted in all three looks.
static const char* const kUpperShown = "IIIIIII--------";
static const char* const kLowerShown = "--------IIIIIII";
static const char* const kNoneShown = "---------------";

TEST_F(SpinMessages, APressSendsTheCodeOfItsHalfAndItsReleaseEndsTheScroll) {
    struct Case {
        const char* what;
        MouseButton button;
        int row;
        std::vector<WPARAM> codes;  // press, then release
        const char* shown;          // while the button is held
    };
    static const Case kCases[] = {
        {"left, top row", MouseButton::Left, 0, {SB_LINEUP, SB_ENDSCROLL}, kUpperShown},
        {"left, last row of the upper half",
         MouseButton::Left,
         6,
         {SB_LINEUP, SB_ENDSCROLL},
         kUpperShown},
        {"left, the divider row: no half, but a repeat runs",
         MouseButton::Left,
         7,
         {SB_ENDSCROLL},
         kNoneShown},
        {"left, first row of the lower half",
         MouseButton::Left,
         8,
         {SB_LINEDOWN, SB_ENDSCROLL},
         kLowerShown},
        {"left, bottom row", MouseButton::Left, 14, {SB_LINEDOWN, SB_ENDSCROLL}, kLowerShown},
        {"right, upper half", MouseButton::Right, 2, {SB_PAGEUP, SB_ENDSCROLL}, kUpperShown},
        {"right, lower half", MouseButton::Right, 12, {SB_PAGEDOWN, SB_ENDSCROLL}, kLowerShown},
    };
    for (const Case& c : kCases) {
        // Starts the log anew so that the codes of the previous case do not count in this one.
        startLog();
        pressAt(at(control, c.row), c.button);
        EXPECT_EQ(rowLooks(), c.shown) << c.what;
        // While the button is held the control owns the mouse, which lets it see a release that
        // happens outside its area.
        EXPECT_EQ(GetCapture(), control) << c.what;
        release(c.button);
        // The divider row shows that the end code belongs to the repeat and not to a step: nothing
        // is stepped there, yet SB_ENDSCROLL arrives.
        EXPECT_EQ(scrollsAsSent(c.codes), "") << c.what;
        EXPECT_EQ(rowLooks(), kNoneShown) << c.what << ": the inversion is gone";
        EXPECT_EQ(GetCapture(), HWND{}) << c.what;
    }
}

TEST_F(SpinMessages, HoldingRepeatsAfter200MsAndThenEvery50Ms) {
    pressAt(at(control, 3), MouseButton::Left);
    // Times count from the start of the log. The press steps at 0, the repeats come at 200, 250
    // and 300, and the release at 320 falls before the one due at 350.
    runUntil(320);
    release(MouseButton::Left);
    // Runs on well past the release, so a timer left behind would add codes to the list.
    runUntil(600);
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{0, SB_LINEUP},
                                            {200, SB_LINEUP},
                                            {250, SB_LINEUP},
                                            {300, SB_LINEUP},
                                            {320, SB_ENDSCROLL}}));

    startLog();
    pressAt(at(control, 10), MouseButton::Right);
    runUntil(260);
    release(MouseButton::Right);
    EXPECT_EQ(scrolls,
              (std::vector<Scroll>{
                  {0, SB_PAGEDOWN}, {200, SB_PAGEDOWN}, {250, SB_PAGEDOWN}, {260, SB_ENDSCROLL}}));
    // The timer callback's procedure instance is made for a press and must be gone after it, or
    // each press would leave one behind.
    EXPECT_TRUE(platform::kernel::state().procInstances.empty()) << "the instance was freed";
}

TEST_F(SpinMessages, TheRepeatAndTheInversionFollowTheCursorUntilTheRelease) {
    // The ticks fall at 200, 250, 300, 350, 400 and 450, and the cursor is moved between them, so
    // each tick finds one settled position. Those at 300, on the divider, and at 350 and 400, off
    // the control, send nothing.
    pressAt(at(control, 3), MouseButton::Left);
    EXPECT_EQ(rowLooks(), kUpperShown);
    runUntil(210);
    moveTo(at(control, 11));
    EXPECT_EQ(rowLooks(), kLowerShown);
    runUntil(260);
    moveTo(at(control, 7));  // the divider
    EXPECT_EQ(rowLooks(), kNoneShown);
    runUntil(310);
    moveTo(POINT{10, 10});  // off the control: the press goes on
    EXPECT_EQ(rowLooks(), kNoneShown);
    runUntil(410);
    moveTo(at(control, 0));
    // Coming back inverts the half again at once, while the next code waits for the tick at 450.
    EXPECT_EQ(rowLooks(), kUpperShown);
    runUntil(460);
    moveTo(POINT{10, 10});
    release(MouseButton::Left);  // away from the control, still its release
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{0, SB_LINEUP},
                                            {200, SB_LINEUP},
                                            {250, SB_LINEDOWN},
                                            {450, SB_LINEUP},
                                            {460, SB_ENDSCROLL}}));
    EXPECT_EQ(rowLooks(), kNoneShown);
}

TEST_F(SpinMessages, AShiftPressJumpsToAnEndAndStartsNoRepeat) {
    struct Case {
        MouseButton button;
        int row;
        std::vector<WPARAM> codes;
        const char* shown;
    };
    static const Case kCases[] = {
        {MouseButton::Left, 10, {SB_BOTTOM, SB_ENDSCROLL}, kLowerShown},
        {MouseButton::Left, 1, {SB_TOP, SB_ENDSCROLL}, kUpperShown},
        {MouseButton::Right, 1, {SB_THUMBPOSITION, SB_ENDSCROLL}, kUpperShown},
        {MouseButton::Right, 13, {SB_THUMBTRACK, SB_ENDSCROLL}, kLowerShown},
        {MouseButton::Left, 7, {SB_ENDSCROLL}, kNoneShown},
    };
    for (const Case& c : kCases) {
        startLog();
        // The last argument holds Shift down. The left button then jumps to the top or bottom, and
        // the right button sends the two thumb codes.
        pressAt(at(control, c.row), c.button, true);
        EXPECT_EQ(rowLooks(), c.shown) << c.row;
        runUntil(500);      // no timer runs
        release(c.button);  // and the release sends nothing
        // The list must match exactly, so a repeat in the 500 ms or a second end code at the
        // release would show as an extra message.
        EXPECT_EQ(scrollsAsSent(c.codes), "") << c.row;
        EXPECT_EQ(rowLooks(), kNoneShown);
    }
}

TEST_F(SpinMessages, ASecondPressAndTheOtherButtonsReleaseAreIgnored) {
    // A second control with an id of its own, to show that the running press is shared by all
    // controls of the class and not kept per window.
    const HWND other = spin(kId + 1, 80, 30, 15, 15);
    startLog();
    pressAt(at(control, 2), MouseButton::Left);
    press(MouseButton::Right);
    release(MouseButton::Right);
    // Another control's press is ignored too, while this one runs.
    SendMessage(other, WM_LBUTTONDOWN, 0, 0);
    // The right button's release came earlier, so the repeat at 200 proves that it did not end the
    // left button's press.
    runUntil(200);
    release(MouseButton::Left);
    // One step from the press, one from the tick at 200, and the end from the left release.
    // Nothing comes from the right button or the other control.
    EXPECT_EQ(scrollsAsSent({SB_LINEUP, SB_LINEUP, SB_ENDSCROLL}), "");

    // A release with no press does nothing either.
    startLog();
    release(MouseButton::Left);
    EXPECT_TRUE(scrolls.empty());
}

TEST_F(SpinMessages, ADoubleClickIsTwoPressesUnlessTheClassAsksForDoubleClicks) {
    // The registered class has no CS_DBLCLKS: a quick second click steps again.
    pressAt(at(control, 2), MouseButton::Left);
    release(MouseButton::Left);
    // The cursor has not moved and no time has passed, so this would be a double-click if the
    // class asked for one.
    press(MouseButton::Left);
    release(MouseButton::Left);
    EXPECT_EQ(scrollsAsSent({SB_LINEUP, SB_ENDSCROLL, SB_LINEUP, SB_ENDSCROLL}), "");

    // A class of the same procedure that asks for them gets the jump.
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &ARROWCONTROLPROC;
    wc.hInstance = kInstance;
    wc.lpszClassName = "cpArrowDouble";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The new control takes the same place and size and is drawn by the same procedure, so the
    // normal picture taken in SetUp still serves.
    DestroyWindow(control);
    control = spin(kId, 40, 30, 15, 15, "cpArrowDouble");
    struct Case {
        MouseButton button;
        int row;
        std::vector<WPARAM> codes;
    };
    // The first two codes belong to the plain click and the rest to the double-click, which sends
    // what a Shift-press on that half would. On the divider neither of them steps, and the two end
    // codes remain.
    static const Case kCases[] = {
        {MouseButton::Left, 2, {SB_LINEUP, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}},
        {MouseButton::Left, 12, {SB_LINEDOWN, SB_ENDSCROLL, SB_BOTTOM, SB_ENDSCROLL}},
        {MouseButton::Right, 2, {SB_PAGEUP, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL}},
        {MouseButton::Right, 12, {SB_PAGEDOWN, SB_ENDSCROLL, SB_THUMBTRACK, SB_ENDSCROLL}},
        {MouseButton::Left, 7, {SB_ENDSCROLL, SB_ENDSCROLL}},
    };
    for (const Case& c : kCases) {
        // Without the gap, the first click of this case could pair with the last click of the one
        // before and arrive as a double-click.
        runUntil(1000);  // far apart from the last case's clicks
        startLog();
        pressAt(at(control, c.row), c.button);
        release(c.button);
        press(c.button);  // the double-click, on the last press's halves
        EXPECT_EQ(rowLooks(), kNoneShown) << c.row << ": a double-click inverts nothing";
        release(c.button);
        EXPECT_EQ(scrollsAsSent(c.codes), "") << c.row;
    }
}

TEST_F(SpinMessages, AControlDestroyedDuringAPressTakesThePressWithIt) {
    const HWND other = spin(kId + 1, 80, 30, 15, 15);
    startLog();
    pressAt(at(control, 2), MouseButton::Left);
    runUntil(100);
    // At 100 ms the press is still waiting for its first repeat, so both the capture and a pending
    // timer have to be cleaned up with the window.
    DestroyWindow(control);
    runUntil(600);
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{0, SB_LINEUP}})) << "no repeat, no end";
    EXPECT_EQ(GetCapture(), HWND{});
    EXPECT_TRUE(platform::kernel::state().procInstances.empty());
    // The button is still down as far as the mouse is concerned. Letting it up here must do
    // nothing, and it leaves the mouse ready for the next press.
    release(MouseButton::Left);

    // The next press, in another control, is taken.
    startLog();
    pressAt(at(other, 12), MouseButton::Left);
    release(MouseButton::Left);
    // If the destroyed control still counted as pressed, this press would be ignored and the list
    // would be empty.
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{0, SB_LINEDOWN}, {0, SB_ENDSCROLL}}));
}

TEST_F(SpinMessages, AParentThatEndsThePressWhileHandlingACodeLeavesNoTimerRunning) {
    // The parent runs a nested loop on SB_LINEUP in which the button comes up.
    bool nested = false;
    // This handler keeps the list of scrolls itself and lets the button up from inside the
    // message, so the control gets its release before its own send has returned.
    recorder().answer = [&](const testing_support::RecordedMessage& m, LRESULT*) {
        if (m.message == WM_VSCROLL) scrolls.push_back({platform::clock().now() - start, m.wParam});
        // The flag limits the nested release to one, even if the same code were sent again.
        if (m.message == WM_VSCROLL && m.wParam == SB_LINEUP && !nested) {
            nested = true;
            release(MouseButton::Left);
        }
        return false;
    };
    pressAt(at(control, 2), MouseButton::Left);
    runUntil(600);
    // The release arrives before any repeat has been started, so there is no end code, and the
    // control must notice on return that the press is over and not start the timer.
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{0, SB_LINEUP}}));
    uint32_t deadline = 0;
    EXPECT_FALSE(platform::user::nextTimerDeadline(&deadline));

    // ... and one that does it on a repeat's tick.
    nested = false;
    recorder().answer = [&](const testing_support::RecordedMessage& m, LRESULT*) {
        if (m.message == WM_VSCROLL) scrolls.push_back({platform::clock().now() - start, m.wParam});
        // Picks out the first repeat by its time, since the press at 0 sends the same code.
        if (m.message == WM_VSCROLL && platform::clock().now() - start == 200 && !nested) {
            nested = true;
            release(MouseButton::Left);
        }
        return false;
    };
    startLog();
    pressAt(at(control, 12), MouseButton::Left);
    runUntil(600);
    // Here the repeat was running, so the nested release does send SB_ENDSCROLL, at the same 200
    // ms. No code at 250 means that the tick did not set the timer again after its send returned.
    EXPECT_EQ(scrolls,
              (std::vector<Scroll>{{0, SB_LINEDOWN}, {200, SB_LINEDOWN}, {200, SB_ENDSCROLL}}));
    EXPECT_FALSE(platform::user::nextTimerDeadline(&deadline));
    EXPECT_TRUE(platform::kernel::state().procInstances.empty());
}

TEST_F(SpinMessages, WithoutAProcedureInstanceAPressStepsOnceAndStartsNoTimer) {
    // Makes the next request for a procedure instance fail, so the press has no callback to give a
    // timer.
    platform::faults::failAfter(platform::faults::Kind::ProcInstance, 0);
    pressAt(at(control, 2), MouseButton::Left);
    uint32_t deadline = 0;
    EXPECT_FALSE(platform::user::nextTimerDeadline(&deadline)) << "no timer that nothing stops";
    // Long enough for the repeats that would come at 200, 250 and later.
    runUntil(400);
    release(MouseButton::Left);
    // Faults are shared by the whole program, so this one is lifted as soon as the press is over.
    platform::faults::clearAll();
    EXPECT_EQ(scrolls, (std::vector<Scroll>{{0, SB_LINEUP}})) << "no repeat ran, so none ends";
    // The inversion does not depend on the timer, so the release must still remove it.
    EXPECT_EQ(rowLooks(), kNoneShown);
}

}  // namespace
