// Message sequences of the platform core: what a window receives, in which
// order, when it is made, activated, timed and closed.
#include <gtest/gtest.h>

#include <memory>

#include "core/clock.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

class WindowMessages : public UserTest {};

TEST_F(WindowMessages, CreationSendsCreateInsideTheCallThenShowsAndActivates) {
    HWND seenInCreate{};
    // Returns false, so the message still gets its default handling; it just notes the window,
    // whose handle the caller does not have yet.
    recorder().answer = [&](const RecordedMessage& m, LRESULT*) {
        if (m.message == WM_CREATE) seenInCreate = m.window;
        return false;
    };
    const HWND w = popup();
    ASSERT_NE(w, HWND{});
    EXPECT_EQ(seenInCreate, w);  // WM_CREATE arrived before CreateWindowEx returned
    // The client area is the full 200 x 100, as a bare popup has no frame. WM_SETFOCUS carries 0
    // because no window had the focus before.
    static const std::vector<ExpectedMessage> expected = {
        {WM_NCCREATE, Sent, 0},
        {WM_CREATE, Sent, 0},
        {WM_SIZE, Sent, 0, MAKELPARAM(200, 100)},
        {WM_SHOWWINDOW, Sent, TRUE, 0},
        {WM_ACTIVATEAPP, Sent, TRUE},
        {WM_NCACTIVATE, Sent, TRUE},
        {WM_ACTIVATE, Sent, WA_ACTIVE, 0},
        {WM_SETFOCUS, Sent, 0},
    };
    EXPECT_EQ(compareMessages(recorder().of(w), expected), "");
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
}

TEST_F(WindowMessages, CreateAnswerOfMinusOneRefusesTheWindow) {
    // -1 from WM_CREATE makes the system destroy the window, so CreateWindowEx returns null and
    // nothing is activated.
    recorder().answer = [](const RecordedMessage& m, LRESULT* result) {
        if (m.message != WM_CREATE) return false;
        *result = -1;
        return true;
    };
    EXPECT_EQ(popup(), HWND{});
    EXPECT_EQ(GetActiveWindow(), HWND{});
}

TEST_F(WindowMessages, DeactivationRefusedByNcActivateKeepsTheActiveWindow) {
    const HWND first = popup();
    // Only the request to turn inactive is refused; answering FALSE to wParam FALSE is how a
    // window holds on to the activation.
    recorder().answer = [first](const RecordedMessage& m, LRESULT* result) {
        if (m.window != first || m.message != WM_NCACTIVATE || m.wParam != FALSE) return false;
        *result = FALSE;
        return true;
    };
    recorder().clear();
    const HWND second = popup();
    ASSERT_NE(second, HWND{});
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    static const std::vector<ExpectedMessage> firstSaw = {{WM_NCACTIVATE, Sent, FALSE}};
    EXPECT_EQ(compareMessages(recorder().of(first), firstSaw), "");
    for (const auto& m : recorder().of(second)) EXPECT_NE(m.message, WM_ACTIVATE);
}

TEST_F(WindowMessages, AllowedDeactivationFollowsWithInactiveThenActivatesTheNewWindow) {
    const HWND first = popup();
    recorder().clear();
    const HWND second = popup();
    // Not static, unlike the fixed tables: it holds the handle of `second`, which a repeated run
    // could give a new value.
    const std::vector<ExpectedMessage> firstSaw = {
        {WM_NCACTIVATE, Sent, FALSE},
        {WM_ACTIVATE, Sent, WA_INACTIVE, static_cast<LPARAM>(second)},
        {WM_KILLFOCUS, Sent, static_cast<WPARAM>(second)},
    };
    EXPECT_EQ(compareMessages(recorder().of(first), firstSaw), "");
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);
}

TEST_F(WindowMessages, CloseDestroysAndQuitEndsGetMessageWithItsCode) {
    const HWND w = popup();
    // Quitting from WM_DESTROY ties the end of the loop to the window's end: WM_CLOSE destroys the
    // window by default, and that posts the quit with code 7.
    recorder().answer = [](const RecordedMessage& m, LRESULT*) {
        if (m.message == WM_DESTROY) PostQuitMessage(7);
        return false;
    };
    PostMessage(w, WM_USER, 1, 2);
    PostMessage(w, WM_CLOSE, 0, 0);
    MSG msg;
    // Posted messages come out in the order they were posted. Reading WM_CLOSE does nothing yet;
    // the window goes when it is dispatched.
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(msg.lParam, 2);
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_CLOSE);
    testing_support::dispatch(msg);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(WindowMessages, QueueGivesPostedThenInputThenPaintThenTimers) {
    const HWND w = popup();
    testing_support::pumpMessages();  // the first paint
    // The four sources are set up in the reverse of the order expected, so the result cannot come
    // from the order of arrival. The timer's period is 10 and the clock is put at 20, so it is
    // ready before the first read.
    SetTimer(w, 5, 10, nullptr);
    platform::clock().advanceTo(20);
    InvalidateRect(w, nullptr, FALSE);
    key(InputEvent::Kind::KeyDown, 'A');
    PostMessage(w, WM_USER, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        if (msg.message == WM_TIMER) break;
        // Needed for the paint: WM_PAINT is given again while the area is invalid, and the timer
        // would never get its turn. There is no TranslateMessage, so the key makes no WM_CHAR.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(WindowMessages, InputPassedOverByAFilterOrPeekedAtIsKeptInOrder) {
    const HWND w = popup();
    testing_support::pumpMessages();
    key(InputEvent::Kind::KeyDown, 'A');
    key(InputEvent::Kind::KeyDown, 'B');
    MSG msg;
    // The filter wants mouse moves, so the search has to pass over both keys without losing them
    // or turning them into posted messages.
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    // Passed over, the keys are still input: a message posted now comes first.
    PostMessage(w, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // PM_NOREMOVE looks at 'A' and leaves it, so the loop below still gets 'A' before 'B'.
    ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 'A');
    for (WPARAM expected : {'A', 'B'}) {
        ASSERT_TRUE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_KEYDOWN);
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.wParam, expected);
    }
    EXPECT_FALSE(PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE));
}

TEST_F(WindowMessages, TimersFireInDueOrderAndSetTimerReplacesThePeriod) {
    const HWND w = popup();
    testing_support::pumpMessages();
    // The clock moves when GetMessage waits, so the times are exact: 30, 60, 90 for the first
    // timer and 50, 100 for the second.
    EXPECT_EQ(SetTimer(w, 1, 30, nullptr), 1);
    EXPECT_EQ(SetTimer(w, 2, 50, nullptr), 2);
    struct Tick {
        uint32_t time;
        WPARAM id;
        bool operator==(const Tick&) const = default;
    };
    std::vector<Tick> ticks;
    MSG msg;
    // The count is tested first, so no further wait moves the clock past 100.
    while (ticks.size() < 5 && GetMessage(&msg, HWND{}, 0, 0))
        if (msg.message == WM_TIMER) ticks.push_back({msg.time, msg.wParam});
    EXPECT_EQ(ticks, (std::vector<Tick>{{30, 1}, {50, 2}, {60, 1}, {90, 1}, {100, 2}}));

    // Same window and id: the period is replaced, not a second timer added.
    EXPECT_EQ(SetTimer(w, 1, 100, nullptr), 1);
    EXPECT_TRUE(KillTimer(w, 2));
    ticks.clear();
    while (ticks.size() < 2 && GetMessage(&msg, HWND{}, 0, 0))
        if (msg.message == WM_TIMER) ticks.push_back({msg.time, msg.wParam});
    // The clock stood at 100 when the period changed, so the next ticks are due at 200 and 300;
    // the old period of 30 would have given 120.
    EXPECT_EQ(ticks, (std::vector<Tick>{{200, 1}, {300, 1}}));
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
}

// A frame that takes long (or a busy machine) lets a timer fall due between
// the reading of the queue and the wait: the wait must not sleep through it,
// which with no input to come would be for ever.
TEST_F(WindowMessages, ATimerThatFallsDueWhileTheScreenIsPresentedIsNotSleptThrough) {
    // Each present takes 40 on the clock, four times the timer's period of 10, so the timer falls
    // due while the screen is presented.
    struct SlowPresent : testing_support::FakeBackend {
        void present(platform::gdi::Screen& screen) override {
            FakeBackend::present(screen);
            platform::clock().advanceTo(platform::clock().now() + 40);
        }
    };
    const HWND w = popup();
    testing_support::pumpMessages();
    platform::display::installBackend(std::make_unique<SlowPresent>());
    ASSERT_EQ(SetTimer(w, 1, 10, nullptr), 1);
    MSG msg{};
    BOOL got = FALSE;
    // If the wait throws, got stays FALSE and msg stays zeroed, so the checks below fail too
    // instead of reading an unset message.
    EXPECT_NO_THROW(got = GetMessage(&msg, HWND{}, 0, 0)) << "the wait slept through the timer";
    EXPECT_TRUE(got);
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(WindowMessages, TimerProcedureIsCalledByDispatch) {
    // A timer procedure is a plain function, so the lambda can capture nothing and counts in a
    // static, set back to 0 for a repeated run.
    static int calls = 0;
    calls = 0;
    // Without a window the system picks the id, so the returned one is what KillTimer needs.
    const UINT id = SetTimer(HWND{}, 0, 10, [](HWND, UINT message, UINT, DWORD) {
        EXPECT_EQ(message, WM_TIMER);
        ++calls;
    });
    ASSERT_NE(id, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, HWND{}, 0, 0));
    DispatchMessage(&msg);
    EXPECT_EQ(calls, 1);
    KillTimer(HWND{}, id);
}

TEST_F(WindowMessages, RegisteredMessagesShareAnIdPerNameWhateverTheCase) {
    const UINT a = RegisterWindowMessage("Screen Saver.Example");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("SCREEN SAVER.EXAMPLE"), a);
    EXPECT_NE(RegisterWindowMessage("Another"), a);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
}

TEST_F(WindowMessages, MessageFilterHookChainsThroughDefHookProc) {
    // Static, as the hooks are plain functions without captures. `previous` has to outlive the
    // calls, because DefHookProc follows it to the next hook.
    static HHOOK previous = 0;
    static std::vector<int> calls;
    calls.clear();
    // The unary plus turns the lambda into a function pointer for AsFarProc. The offsets of 100
    // and 200 tell which hook ran.
    const FARPROC first = AsFarProc(+[](int16_t code, WPARAM, LPARAM) -> LRESULT {
        calls.push_back(100 + code);
        return 5;
    });
    const FARPROC second = AsFarProc(+[](int16_t code, WPARAM w, LPARAM l) -> LRESULT {
        calls.push_back(200 + code);
        return DefHookProc(code, w, l, &previous);
    });
    // 0 means no hook was there before; the next call returns the first hook, which the second
    // then passes on to.
    EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, first), 0u);
    previous = SetWindowsHook(WH_MSGFILTER, second);
    EXPECT_NE(previous, 0u);
    MSG msg;
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    // MSGF_DIALOGBOX is 0, so the entries are 200 and 100: the newest hook runs first. The 5 from
    // the first hook travels back through DefHookProc and makes CallMsgFilter TRUE.
    EXPECT_EQ(calls, (std::vector<int>{200, 100}));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, second));
    calls.clear();
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_MENU));
    // MSGF_MENU is 2, giving 100 + 2 from the hook that remains.
    EXPECT_EQ(calls, (std::vector<int>{102}));
    EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, first));
    EXPECT_FALSE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
}

TEST_F(WindowMessages, WindowAboveIsCutFromTheVisibleRegionAndUncoveringRepaints) {
    const HWND below = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    testing_support::pumpMessages();
    const HWND above = popup(WS_POPUP | WS_VISIBLE, 100, 50, 100, 50);
    testing_support::pumpMessages();
    // The region is in screen coordinates: `above` covers x 100 to 199 and y 50 to 99, so (150,70)
    // is inside it and (50,70) is left of it.
    const platform::Region visible = platform::user::visibleClientRegion(below);
    EXPECT_FALSE(visible.contains(150, 70));
    EXPECT_TRUE(visible.contains(50, 70));
    EXPECT_TRUE(platform::user::visibleClientRegion(above).contains(150, 70));

    recorder().clear();
    DestroyWindow(above);
    testing_support::pumpMessages();
    // The activation goes nowhere (`below` is not the owner): the uncovered
    // part is only erased and painted.
    static const std::vector<ExpectedMessage> belowSaw = {{WM_PAINT, Posted, 0, 0},
                                                          {WM_ERASEBKGND, Sent}};
    // WM_ERASEBKGND comes second because BeginPaint sends it while WM_PAINT is being handled.
    EXPECT_EQ(compareMessages(recorder().of(below), belowSaw), "");
    EXPECT_TRUE(platform::user::visibleClientRegion(below).contains(150, 70));
    ShowWindow(below, SW_HIDE);
    EXPECT_TRUE(platform::user::visibleClientRegion(below).empty());
}

TEST_F(WindowMessages, SecondPressOnADoubleClickClassBecomesADoubleClick) {
    // Covers the whole screen, so the presses land in it wherever the cursor is. No move comes
    // between them, as a double click needs both presses close together.
    const HWND w = popup(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480);
    testing_support::pumpMessages();
    for (int i = 0; i < 2; ++i) {
        testing_support::queueButton(InputEvent::Kind::ButtonDown);
        testing_support::queueButton(InputEvent::Kind::ButtonUp);
    }
    recorder().clear();
    testing_support::pumpMessages();
    std::vector<UINT> buttons;
    for (const auto& m : recorder().of(w))
        if (m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK)
            buttons.push_back(m.message);
    EXPECT_EQ(buttons,
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(WindowMessages, CursorPositionIsClampedToTheScreen) {
    POINT p;
    SetCursorPos(700, -5);
    GetCursorPos(&p);
    // 700 becomes 639, the last column of 640, and -5 becomes 0.
    EXPECT_EQ(p.x, 639);
    EXPECT_EQ(p.y, 0);
    SetCursorPos(12, 34);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 34);
}

TEST_F(WindowMessages, TheCursorStartsAsTheArrowThatLoadCursorGives) {
    const HCURSOR arrow = LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW));
    EXPECT_NE(arrow, HCURSOR{});
    // SetCursor returns the cursor it replaces, here the one the platform started with.
    EXPECT_EQ(SetCursor(HCURSOR{}), arrow);
}

TEST_F(WindowMessages, AltF4BecomesTheSystemCloseCommand) {
    const HWND w = popup();
    testing_support::pumpMessages();
    recorder().clear();
    key(InputEvent::Kind::KeyDown, VK_F4, true);
    testing_support::pumpMessages();
    // The default handling turns Alt+F4 into SC_CLOSE, that into WM_CLOSE, and that into the
    // window's end. The handles in WM_ACTIVATE and WM_KILLFOCUS are 0, as no other window takes
    // over.
    static const std::vector<ExpectedMessage> expected = {
        {WM_SYSKEYDOWN, Posted, VK_F4},
        {WM_SYSCOMMAND, Sent, SC_CLOSE},
        {WM_CLOSE, Sent},
        {WM_SHOWWINDOW, Sent, FALSE},
        {WM_NCACTIVATE, Sent, FALSE},
        {WM_ACTIVATE, Sent, WA_INACTIVE, 0},
        {WM_KILLFOCUS, Sent, 0},
        {WM_DESTROY, Sent},
        {WM_NCDESTROY, Sent},
    };
    EXPECT_EQ(compareMessages(recorder().of(w), expected), "");
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowMessages, TranslateMessageTurnsAnAltLetterIntoASystemCharacter) {
    const HWND w = popup();
    pumpMessages();
    recorder().clear();
    key(InputEvent::Kind::KeyDown, 'A', true);
    key(InputEvent::Kind::KeyUp, 'A', true);
    pumpMessages();
    // Repeat count 1 in the low word and bit 29 for Alt held. The release adds bit 30, the key was
    // down before, and bit 31, the key is going up: 0xE0000001.
    constexpr LPARAM kAltDown = 0x20000001;
    constexpr LPARAM kAltUp = static_cast<LPARAM>(0xE0000001u);
    // The character is lower case since Shift is not held. It comes before the release because
    // TranslateMessage posts it, and posted messages go ahead of input.
    static const std::vector<ExpectedMessage> expected = {
        {WM_SYSKEYDOWN, Posted, 'A', kAltDown},
        {WM_SYSCHAR, Posted, 'a', kAltDown},
        {WM_SYSKEYUP, Posted, 'A', kAltUp},
    };
    EXPECT_EQ(compareMessages(recorder().of(w), expected), "");
}

TEST_F(WindowMessages, ADoubleByteCharacterArrivesAsLeadThenTrailByte) {
    const HWND w = popup();
    pumpMessages();
    recorder().clear();
    typeChar('x');
    typeChar(0x82A0);  // a double-byte hiragana
    typeChar('y');
    pumpMessages();
    // 0x82A0 is split into its high byte 0x82 and its low byte 0xA0, each with a repeat count of
    // 1; the letters around it show that the order of typing is kept.
    static const std::vector<ExpectedMessage> expected = {
        {WM_CHAR, Posted, 'x', 1},
        {WM_CHAR, Posted, 0x82, 1},
        {WM_CHAR, Posted, 0xA0, 1},
        {WM_CHAR, Posted, 'y', 1},
    };
    EXPECT_EQ(compareMessages(recorder().of(w), expected), "");
}

// The host makes characters of its own from keys; such a character goes
// where its key went, even when that key moved the focus. Text typed later
// goes to the new focus.
TEST_F(WindowMessages, ACharacterMadeFromAKeyFollowsItsKey) {
    const HWND first = popup();
    const HWND second = popup();
    SetFocus(first);
    pumpMessages();
    recorder().answer = [&](const RecordedMessage& m, LRESULT*) {
        // Moves the focus while the key is handled, that is between the key and the character made
        // from it.
        if (m.window == first && m.message == WM_KEYDOWN) SetFocus(second);
        return false;
    };
    key(InputEvent::Kind::KeyDown, 'A');
    testing_support::queueChar('a', true);  // made from the key just pressed
    key(InputEvent::Kind::KeyUp, 'A');
    typeChar('b');
    recorder().clear();
    pumpMessages();
    EXPECT_EQ(compareMessages(received(first, WM_KEYDOWN, WM_CHAR),
                              {{WM_KEYDOWN, Posted, 'A', 1}, {WM_CHAR, Posted, 'a', 1}}),
              "");
    // The release and 'b' go to `second`, as they take the focus of the moment they are read.
    EXPECT_EQ(compareMessages(received(second, WM_KEYDOWN, WM_CHAR),
                              {{WM_KEYUP, Posted, 'A', kAny}, {WM_CHAR, Posted, 'b', 1}}),
              "");
}

// A window filter takes what belongs to the window and to its descendants,
// whether it was posted, typed or timed, and nothing of its siblings.
TEST_F(WindowMessages, AWindowFilterTakesTheWindowAndItsDescendantsForEveryKindOfMessage) {
    const HWND top = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    const HWND middle = child(top, 0, 0, 200, 100, 1);
    const HWND leaf = child(middle, 0, 0, 50, 50, 2);
    const HWND sibling = child(top, 200, 100, 50, 50, 3);
    pumpMessages();

    struct Source {
        const char* what;
        UINT message;
        // A plain function pointer, so the lambdas capture nothing and get the target passed in.
        void (*make)(HWND target);
    };
    static const Source sources[] = {
        {"posted", WM_USER, [](HWND target) { PostMessage(target, WM_USER, 0, 0); }},
        {"typed", WM_KEYDOWN,
         [](HWND target) {
             SetFocus(target);
             key(InputEvent::Kind::KeyDown, 'K');
         }},
        {"timed", WM_TIMER,
         [](HWND target) {
             SetTimer(target, 9, 10, nullptr);
             platform::clock().advanceTo(platform::clock().now() + 10);
         }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        source.make(leaf);
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, sibling, source.message, source.message, PM_NOREMOVE));
        for (HWND taking : {top, middle, leaf}) {
            // PM_NOREMOVE keeps the one message in place for each filter in turn.
            ASSERT_TRUE(PeekMessage(&msg, taking, source.message, source.message, PM_NOREMOVE));
            EXPECT_EQ(msg.hwnd, leaf);
        }
        EXPECT_TRUE(PeekMessage(&msg, HWND{}, source.message, source.message, PM_REMOVE));
        // Stops the timed row's timer, which would fire again; the other rows have none to kill.
        // Pumping then clears what is left before the next row.
        KillTimer(leaf, 9);
        pumpMessages();
    }
}

}  // namespace
