// DialogBox and the default dialog handling, on the fixture templates with
// the tests' own control classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "core/run_stopped.h"
#include "core/trace.h"
#include "dialog_fixtures.h"
#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "support/input.h"
#include "support/message_recorder.h"
#include "support/recorder_fixture.h"
#include "support/temp_dir.h"
#include "test_controls.h"
#include "testing/kernel.h"

namespace {

using dialog_test::ControlEvent;
using dialog_test::controlLog;
using testing_support::compareMessages;
using testing_support::Delivery;
using testing_support::ExpectedMessage;
using testing_support::MessageRecorder;
using testing_support::queueChar;
using testing_support::queueClick;
using testing_support::queueKeyPress;
using testing_support::RecordedMessage;

constexpr HINSTANCE kInstance = testing_support::kTestInstance;
constexpr UINT kEndTimer = 77;

// One WM_COMMAND in the 16-bit packing: the id is the whole of wParam, the notification code the
// high word of lParam. The comparison lets a test match commands by value.
struct Command {
    WORD id;
    WORD code;
    bool operator==(const Command&) const = default;
};

// Shared by all dialogs that run on TestDialogProc, nested ones included, so a test that opens a
// second dialog has to swap it and put it back.
std::function<BOOL(HWND, UINT, WPARAM, LPARAM)> handler;
std::vector<Command> commands;

BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Noted before the handler is asked, so a command is kept even when the handler answers TRUE
    // to it or ends the dialog.
    if (message == WM_COMMAND) commands.push_back({wParam, HIWORD(static_cast<DWORD>(lParam))});
    // A copy, as a handler may put another in its place while it runs.
    const auto current = handler;
    // Without a handler the answer is FALSE, which leaves the message to the default dialog
    // handling.
    return current ? current(dialog, message, wParam, lParam) : FALSE;
}

// Filters by notification code and keeps the order of arrival. BN_CLICKED is 0, so the IDCANCEL
// command that Escape or Close gives rise to counts as a click on 2, though no button was pressed.
std::vector<WORD> clicked() {
    std::vector<WORD> ids;
    for (const Command& c : commands)
        if (c.code == BN_CLICKED) ids.push_back(c.id);
    return ids;
}

class DialogBoxTest : public testing_support::RecorderTest {
protected:
    // Several tests call this and TearDown once more for each row of their table, inside the
    // framework's own pair of calls, so anything added here must bear being repeated. Handler and
    // commands are emptied last, which leaves nothing of the previous row.
    void SetUp() override {
        RecorderTest::SetUp();
        platform::testing::replaceProgramResources(testing_support::dialogFixtureResources());
        dialog_test::registerTestControls();
        // A popup without border or caption: its client area starts at (40, 30) too, which the
        // position tests count from.
        owner = popup(WS_POPUP | WS_VISIBLE, 40, 30, 400, 300);
        handler = nullptr;
        commands.clear();
    }
    void TearDown() override {
        // Handlers often hold references to a test's locals, which are gone by the time the
        // framework calls this. The handler is dropped first, so a message sent during the base
        // class's clean-up finds none.
        handler = nullptr;
        RecorderTest::TearDown();
        platform::testing::replaceProgramResources({});
    }

    // Returns only when the dialog is over: with the value given to EndDialog, or -1 when the
    // dialog could not be made or a quit message broke its loop. Input must therefore be queued
    // before the call, and it waits there until the modal loop takes it.
    int16_t run(int id) {
        return DialogBox(kInstance, MAKEINTRESOURCE(static_cast<WORD>(id)), owner,
                         AsFarProc(&TestDialogProc));
    }

    // A handler that starts the end timer at WM_INITDIALOG, puts the focus on
    // `startFocus` (or lets the manager place it), calls `atEnd` when the
    // timer fires (all queued input is used up by then) and ends with 99.
    static void endByTimer(std::optional<int16_t> startFocus,
                           std::function<void(HWND)> atEnd = nullptr) {
        // Both parameters are captured by value, as the handler runs long after this function has
        // returned.
        handler = [startFocus, atEnd](HWND d, UINT message, WPARAM wParam, LPARAM) -> BOOL {
            if (message == WM_INITDIALOG) {
                SetTimer(d, kEndTimer, 100, nullptr);
                if (!startFocus) return TRUE;
                // FALSE from WM_INITDIALOG tells the manager that the focus is already placed;
                // after TRUE it would move it to the first tab stop and undo this.
                SetFocus(GetDlgItem(d, *startFocus));
                return FALSE;
            }
            if (message == WM_TIMER && wParam == kEndTimer) {
                // Stopped before atEnd runs, because atEnd may open a nested dialog whose loop
                // would deliver this timer again. It also keeps the number of end timer messages
                // at one, which the filter test counts on.
                KillTimer(d, kEndTimer);
                if (atEnd) atEnd(d);
                // Comes after atEnd, so atEnd still finds the dialog visible, its focus in place
                // and its owner disabled.
                EndDialog(d, 99);
                return TRUE;
            }
            return FALSE;
        };
    }

    HWND owner{};
};

TEST_F(DialogBoxTest, PlacesTheDialogInDialogUnitsFromTheOwnersClientArea) {
    RECT dialogRect{}, fieldRect{}, client{};
    HWND firstTabStop{};
    // The rectangles are taken while the dialog exists, since its windows are destroyed before run
    // returns. Ending it within WM_INITDIALOG is allowed and still hands 5 to the caller.
    handler = [&](HWND d, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message != WM_INITDIALOG) return FALSE;
        // WM_INITDIALOG carries in wParam the control that is to get the focus.
        firstTabStop = static_cast<HWND>(wParam);
        GetWindowRect(d, &dialogRect);
        GetClientRect(d, &client);
        GetWindowRect(GetDlgItem(d, 11), &fieldRect);
        EndDialog(d, 5);
        return TRUE;
    };
    EXPECT_EQ(run(100), 5);
    // 120 x 90 units of client area, 2 pixels a unit; the modal frame is 4
    // pixels and the caption 18. The dialog stands at (10, 20) units inside
    // the owner's client area at (40, 30).
    EXPECT_EQ(client.right, 240);
    EXPECT_EQ(client.bottom, 180);
    EXPECT_EQ(dialogRect.left, 40 + 20);
    EXPECT_EQ(dialogRect.top, 30 + 40);
    EXPECT_EQ(dialogRect.right - dialogRect.left, 240 + 8);
    EXPECT_EQ(dialogRect.bottom - dialogRect.top, 180 + 8 + 18);
    // The field at (40, 4) units, 70 x 12, inside the client area.
    EXPECT_EQ(fieldRect.left, dialogRect.left + 4 + 80);
    EXPECT_EQ(fieldRect.top, dialogRect.top + 4 + 18 + 8);
    EXPECT_EQ(fieldRect.right - fieldRect.left, 140);
    EXPECT_EQ(fieldRect.bottom - fieldRect.top, 24);
    EXPECT_NE(firstTabStop, HWND{});
    EXPECT_EQ(GetDlgCtrlID(firstTabStop), 0);  // gone with its dialog

    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 8 / 4 and 16 / 8 both give the 2 pixels used above.
    EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
    RECT units{1, 2, 185, 96};
    // The base units alone do the scaling here, as no dialog is named: 185 * 2 is 370 and 96 * 2
    // is 192.
    MapDialogRect(HWND{}, &units);
    EXPECT_EQ(units.left, 2);
    EXPECT_EQ(units.top, 4);
    EXPECT_EQ(units.right, 370);
    EXPECT_EQ(units.bottom, 192);
    // Values past a 16-bit coordinate stop at its ends.
    RECT huge{-20000, 0, 20000, 0};
    // Doubled, these would be -40000 and 40000. Cut to 16 bits without the limit, they would come
    // out with the opposite sign.
    MapDialogRect(HWND{}, &huge);
    EXPECT_EQ(huge.left, -32768);
    EXPECT_EQ(huge.right, 32767);
}

LRESULT FilterHook(int16_t code, WPARAM, LPARAM lParam);
std::vector<int16_t> filterCodes;
std::vector<UINT> filteredMessages;
// Answers 0, which lets the message go on to the dialog. The two lists outlive a test, so whoever
// installs the hook clears them first.
LRESULT FilterHook(int16_t code, WPARAM, LPARAM lParam) {
    filterCodes.push_back(code);
    filteredMessages.push_back(reinterpret_cast<const MSG*>(lParam)->message);
    return 0;
}

TEST_F(DialogBoxTest, TheModalLoopDisablesTheOwnerFiltersEveryMessageAndKeepsTimersRunning) {
    filterCodes.clear();
    filteredMessages.clear();
    SetWindowsHook(WH_MSGFILTER, AsFarProc(&FilterHook));
    // Without a callback, the timer's messages go to the owner window itself, where the recorder
    // sees them once the dialog's loop has dispatched them.
    SetTimer(owner, 5, 30, nullptr);
    bool ownerEnabledInside = true;
    HWND dialog{};
    endByTimer(std::nullopt, [&](HWND d) {
        dialog = d;
        ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
    });
    // Drops what the owner received while it was set up, so that only messages from the dialog's
    // lifetime are counted.
    MessageRecorder::instance().clear();
    EXPECT_EQ(run(100), 99);
    UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&FilterHook));

    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetActiveWindow(), owner);
    // The owner's 30 ms timer went on while the dialog waited 100 ms.
    int ownerTimers = 0;
    for (const RecordedMessage& m : MessageRecorder::instance().of(owner))
        if (m.message == WM_TIMER) ++ownerTimers;
    // 100 ms hold three full periods of 30 ms, at 30, 60 and 90. A fourth tick is tolerated if the
    // end comes late.
    EXPECT_GE(ownerTimers, 3);
    ASSERT_FALSE(filterCodes.empty());
    for (int16_t code : filterCodes) EXPECT_EQ(code, MSGF_DIALOGBOX);
    // The one extra is the dialog's own end timer. An equal count shows that each timer message
    // passed the hook exactly once, those for the owner included.
    EXPECT_EQ(std::count(filteredMessages.begin(), filteredMessages.end(), WM_TIMER),
              ownerTimers + 1);
}

TEST_F(DialogBoxTest, AFilterHookThatTakesAMessageKeepsItFromTheDialog) {
    filterCodes.clear();
    filteredMessages.clear();
    // The hook swallows keys: Escape never reaches the dialog keyboard.
    static const auto swallowKeys = [](int16_t, WPARAM, LPARAM lParam) -> LRESULT {
        // A nonzero answer takes the message away from the loop. Timers must get 0, or the end
        // timer would be lost and the dialog would never close.
        return reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN ? 1 : 0;
    };
    // The unary plus turns the captureless lambda into a plain function pointer, and removing the
    // hook below names the same procedure.
    SetWindowsHook(WH_MSGFILTER, AsFarProc(+swallowKeys));
    endByTimer(11);
    queueKeyPress(VK_ESCAPE);
    EXPECT_EQ(run(100), 99);
    UnhookWindowsHook(WH_MSGFILTER, AsFarProc(+swallowKeys));
    // Let through, the Escape would have left a 2 here.
    EXPECT_TRUE(clicked().empty());
}

TEST_F(DialogBoxTest, KeysMoveTheFocusAndPressButtonsByTheDialogRules) {
    struct Key {
        WPARAM vk = 0;
        uint16_t ch = 0;  // typed character instead of a key
        bool shift = false;
        bool alt = false;
    };
    // Shorthands for the two keys that the rows repeat most.
    const Key tab{VK_TAB}, down{VK_DOWN};
    struct Row {
        const char* what;
        int16_t start;
        std::vector<Key> keys;
        int16_t focus;
        std::vector<WORD> clicked;
    };
    // The rows walk the tab order 11, 20, 1, 2, 31 and back to 11, and the arrow order 20, 21, 23
    // and back to 20. In the last row 0x8341 ends in the byte 0x41, which is 'A', the mnemonic of
    // check box 20; were that byte looked at by itself, the row would move the focus to 20 and
    // click it.
    const std::vector<Row> rows = {
        {"Enter in the field presses the default button", 11, {{VK_RETURN}}, 11, {1}},
        {"Enter on a push button presses that one", 2, {{VK_RETURN}}, 2, {2}},
        {"Escape cancels", 11, {{VK_ESCAPE}}, 11, {2}},
        {"Tab enters the group at its tab stop", 11, {tab}, 20, {}},
        {"Tab passes the group's other members", 11, {tab, tab}, 1, {}},
        {"Tab skips the hidden button", 11, {tab, tab, tab, tab}, 31, {}},
        {"Tab goes round", 11, {tab, tab, tab, tab, tab}, 11, {}},
        {"Shift+Tab goes back round", 11, {{VK_TAB, 0, true}}, 31, {}},
        {"Down moves inside the group", 20, {down}, 21, {}},
        {"Down skips the disabled member", 20, {down, down}, 23, {}},
        {"Down goes round the group", 20, {down, down, down}, 20, {}},
        {"Up goes back round the group", 20, {{VK_UP}}, 23, {}},
        {"the field keeps its arrows", 11, {{VK_RIGHT}}, 11, {}},
        {"a label's mnemonic focuses its field", 1, {{'N', 0, false, true}}, 11, {}},
        {"Alt+letter presses a check box from the field", 11, {{'A', 0, false, true}}, 20, {20}},
        {"a letter typed into the field stays there", 11, {{0, 'a'}}, 11, {}},
        {"a plain letter outside a field is a mnemonic", 1, {{0, 'a'}}, 20, {20}},
        {"a half-width katakana mnemonic", 1, {{0, 0xB6}}, 31, {31}},
        {"a hidden control's mnemonic does nothing", 11, {{'H', 0, false, true}}, 11, {}},
        {"a double-byte character's trail byte is no mnemonic", 1, {{0, 0x8341}}, 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        // Stays -1 if the timer never fires, which no row expects.
        int16_t focus = -1;
        endByTimer(row.start, [&](HWND) { focus = GetDlgCtrlID(GetFocus()); });
        // A nonzero ch queues a typed character; otherwise the virtual key goes in with its Shift
        // and Alt states. Nothing is handled yet: the modal loop takes the input after
        // WM_INITDIALOG has set the starting focus.
        for (const Key& k : row.keys) k.ch ? queueChar(k.ch) : queueKeyPress(k.vk, k.shift, k.alt);
        // OK and Cancel only send their commands. The handler answers FALSE to them and the dialog
        // stays until the timer, so the result is 99 even for rows that press a button.
        EXPECT_EQ(run(100), 99);
        EXPECT_EQ(focus, row.focus);
        EXPECT_EQ(clicked(), row.clicked);
        TearDown();
    }
}

TEST_F(DialogBoxTest, AFieldIsSelectedWholeWhenTheKeyboardPutsTheFocusThere) {
    endByTimer(std::nullopt);  // the manager places the focus on the field
    // The field is the first tab stop, so Shift+Tab goes round to the last one and the Tab after
    // it comes back.
    queueKeyPress(VK_TAB, true);
    queueKeyPress(VK_TAB);
    queueChar('x');
    EXPECT_EQ(run(100), 99);
    const std::vector<ControlEvent> fieldLog = [] {
        std::vector<ControlEvent> out;
        for (const auto& e : controlLog())
            if (e.id == 11) out.push_back(e);
        return out;
    }();
    // One selection comes from the manager's first placing of the focus and one from the return by
    // Tab; then the typed 'x', code 120, arrives. Leaving the field adds nothing to its log.
    const std::vector<ControlEvent> expected = {{11, "setsel"}, {11, "setsel"}, {11, "char=120"}};
    EXPECT_EQ(fieldLog, expected);
}

TEST_F(DialogBoxTest, TheDefaultLookFollowsTheFocusAndDmSetDefId) {
    endByTimer(11, [](HWND d) {
        // Sent while the focus is in the field, so the look has to pass from OK to Cancel with no
        // change of focus. The reply to DM_GETDEFID holds the id in its low word and the flag that
        // there is one in its high word.
        SendMessage(d, DM_SETDEFID, 2, 0);
        EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(2, DC_HASDEFID));
    });
    // The first Tab lands on check box 20. That is no push button, so OK keeps the look and
    // nothing is logged.
    queueKeyPress(VK_TAB);
    queueKeyPress(VK_TAB);  // OK: already the default
    queueKeyPress(VK_TAB);  // Cancel takes the look
    queueKeyPress(VK_TAB);  // the katakana button
    queueKeyPress(VK_TAB);  // back in the field: OK again
    EXPECT_EQ(run(100), 99);
    std::vector<ControlEvent> styles;
    for (const auto& e : controlLog())
        if (e.what.starts_with("style=")) styles.push_back(e);
    // Style 1 is the default look and 0 the plain one. The old holder loses the look before the
    // new one gets it, so at no moment do two buttons show it.
    const std::vector<ControlEvent> expected = {
        {1, "style=0"},  {2, "style=1"},   // focus on Cancel
        {2, "style=0"},  {31, "style=1"},  // on the katakana button
        {31, "style=0"}, {1, "style=1"},   // back in the field
        {1, "style=0"},  {2, "style=1"},   // DM_SETDEFID 2
    };
    EXPECT_EQ(styles, expected);
}

TEST_F(DialogBoxTest, EnterPressesTheButtonDmSetDefIdNamed) {
    endByTimer(11);
    // The wrapper must hold a copy of the earlier handler. Calling through the global instead
    // would reach the wrapper itself and never end.
    auto inner = handler;
    handler = [inner](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        // The focus is in the field, which is no push button, so Enter goes to the dialog's
        // default id, now 2 in place of the template's 1.
        if (message == WM_INITDIALOG) SendMessage(d, DM_SETDEFID, 2, 0);
        return inner(d, message, wParam, lParam);
    };
    queueKeyPress(VK_RETURN);
    EXPECT_EQ(run(100), 99);
    EXPECT_EQ(clicked(), std::vector<WORD>{2});
}

TEST_F(DialogBoxTest, CloseAndEscapeCancelUnlessTheCancelButtonIsDisabled) {
    struct Row {
        bool cancelDisabled;
        std::vector<WORD> clicked;
    };
    // With Cancel enabled, one 2 comes from SC_CLOSE and one from Escape. Disabled, it holds back
    // both, although neither goes through the button itself.
    for (const Row& row : {Row{false, {2, 2}}, Row{true, {}}}) {
        SetUp();
        endByTimer(11, nullptr);
        auto inner = handler;
        handler = [inner, row](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            if (message == WM_INITDIALOG) {
                if (row.cancelDisabled) EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
                // Handled at once, inside WM_INITDIALOG: the resulting command enters
                // TestDialogProc a second time before the inner handler has set the focus and the
                // timer.
                SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return inner(d, message, wParam, lParam);
        };
        queueKeyPress(VK_ESCAPE);
        EXPECT_EQ(run(100), 99);
        EXPECT_EQ(clicked(), row.clicked) << "cancel disabled: " << row.cancelDisabled;
        TearDown();
    }
}

TEST_F(DialogBoxTest, TheProceduresNonzeroAnswerBecomesZeroExceptForInitDialog) {
    const HWND other = popup(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // Showing the other popup can move the activation, and the end of the test expects it back at
    // the owner, so the owner is made active last.
    SetActiveWindow(owner);
    // The answers start at -1, a value that neither run expects, so a message that was not sent
    // cannot pass for one that was answered.
    struct Seen {
        LRESULT user = -1, ncActivate = -1;
        HWND activeAfterAsking{};
    } seen;
    bool refuseDeactivation = true;
    endByTimer(11, [&](HWND d) {
        seen.user = SendMessage(d, WM_USER + 5, 0, 0);
        seen.ncActivate = SendMessage(d, WM_NCACTIVATE, FALSE, 0);
        // Asks the dialog for leave through WM_NCACTIVATE. Refused, the dialog stays active;
        // allowed, the other popup takes over, and the next call but one brings the dialog back
        // before it ends.
        SetActiveWindow(other);
        seen.activeAfterAsking = GetActiveWindow();
        SetActiveWindow(d);
    });
    auto inner = handler;
    handler = [&, inner](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        // The procedure's answer only says whether the message was handled. The sender gets 0, not
        // this 7.
        if (message == WM_USER + 5) return 7;
        // Reads the flag by reference, so the second run uses the same handler with the refusal
        // switched off.
        if (message == WM_NCACTIVATE && wParam == FALSE && refuseDeactivation) return TRUE;
        return inner(d, message, wParam, lParam);
    };
    HWND dialog{};
    auto withDialog = handler;
    handler = [&, withDialog](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
        dialog = d;
        return withDialog(d, m, w, l);
    };
    EXPECT_EQ(run(100), 99);
    EXPECT_EQ(seen.user, 0);
    EXPECT_EQ(seen.ncActivate, 0);  // handled: the deactivation is refused
    EXPECT_EQ(seen.activeAfterAsking, dialog);
    // Ending, it still gives the activation back to its owner.
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);

    refuseDeactivation = false;
    commands.clear();
    EXPECT_EQ(run(100), 99);
    // The procedure now answers FALSE, so the default handling replies, and its TRUE permits the
    // change.
    EXPECT_EQ(seen.ncActivate, TRUE);  // the default answer lets it go
    EXPECT_EQ(seen.activeAfterAsking, other);
}

TEST_F(DialogBoxTest, ANestedDialogDisablesItsOwnerAndGivesTheFocusBack) {
    bool outerEnabledInside = true, ownerEnabledInside = true;
    int16_t focusAfter = -1;
    HWND outer{};
    endByTimer(11, [&](HWND d) {
        outer = d;
        // With TRUE in lParam, wParam is the window to focus. The focus leaves its starting place
        // 11 for Cancel, so that finding 2 again afterwards proves it was restored and not set
        // anew.
        SendMessage(d, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(d, 2)), TRUE);
        auto outerHandler = handler;
        // Replaces the handler that is running at this moment; the copy in TestDialogProc keeps
        // that one alive. Until it is put back, the outer dialog's messages come here too, and
        // apart from the two handled below they get FALSE.
        handler = [&](HWND inner, UINT message, WPARAM, LPARAM) -> BOOL {
            if (message == WM_INITDIALOG) {
                SetTimer(inner, 1, 10, nullptr);
                return TRUE;
            }
            // Can only be the inner dialog's timer, since the outer one was killed before atEnd
            // was called.
            if (message == WM_TIMER) {
                outerEnabledInside = IsWindowEnabled(outer) != FALSE;
                ownerEnabledInside = IsWindowEnabled(owner) != FALSE;
                EndDialog(inner, 3);
                return TRUE;
            }
            return FALSE;
        };
        EXPECT_EQ(DialogBox(kInstance, MAKEINTRESOURCE(102), d, AsFarProc(&TestDialogProc)), 3);
        // Put back before the outer dialog ends, as the replacement refers to locals of this
        // lambda.
        handler = outerHandler;
        focusAfter = GetDlgCtrlID(GetFocus());
        EXPECT_EQ(GetActiveWindow(), d);
        EXPECT_TRUE(IsWindowEnabled(d));
        // The inner dialog gave back only its own owner, the outer dialog. The outer one is still
        // running and keeps the window below it disabled.
        EXPECT_FALSE(IsWindowEnabled(owner));
    });
    EXPECT_EQ(run(100), 99);
    EXPECT_FALSE(outerEnabledInside);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(focusAfter, 2);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogBoxTest, ADialogThatCannotBeMadeReturnsMinusOneAndLeavesNothing) {
    bool initialised = false;
    // Both failures have to happen before WM_INITDIALOG: the procedure is not told of a dialog
    // that lacks one of its controls.
    handler = [&](HWND, UINT message, WPARAM, LPARAM) -> BOOL {
        initialised |= message == WM_INITDIALOG;
        return FALSE;
    };
    EXPECT_EQ(run(999), -1);  // no such template
    EXPECT_EQ(run(103), -1);  // a control of an unknown class
    EXPECT_FALSE(initialised);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogBoxTest, AQuitInsideEndsTheLoopAndIsPostedAgain) {
    handler = [](HWND d, UINT message, WPARAM, LPARAM) -> BOOL {
        // Nobody calls EndDialog here, so the loop can end only through the quit message, and its
        // result is -1.
        if (message == WM_INITDIALOG) PostQuitMessage(4);
        (void)d;
        return FALSE;
    };
    EXPECT_EQ(run(100), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    // GetMessage answers FALSE only for WM_QUIT, and wParam is the exit code. Had the dialog's
    // loop kept the message to itself, the program's main loop would not learn that it should
    // stop.
    EXPECT_FALSE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.wParam, 4);
}

TEST_F(DialogBoxTest, ItemOperationsReachTheControlsById) {
    endByTimer(11, [](HWND d) {
        SetDlgItemText(d, 21, "Renamed");
        // Room for four characters and the terminating zero, so "Renamed" is cut to "Rena", and
        // the length returned is that of the cut text.
        char small[5];
        EXPECT_EQ(GetDlgItemText(d, 21, small, sizeof small), 4);
        EXPECT_STREQ(small, "Rena");
        // Filled beforehand to show that a missing control leaves an empty string in the buffer,
        // not the old contents.
        char none[8] = "junk";
        EXPECT_EQ(GetDlgItemText(d, 555, none, sizeof none), 0);
        EXPECT_STREQ(none, "");
        CheckDlgButton(d, 23, 1);
        EXPECT_EQ(IsDlgButtonChecked(d, 23), 1u);
        EXPECT_EQ(IsDlgButtonChecked(d, 21), 0u);
        EXPECT_EQ(SendDlgItemMessage(d, 555, BM_GETCHECK, 0, 0), 0);
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 31)), 31);
        // 23 is the last member of its group and the next one is the first, 20. In the same way
        // 31, the last tab stop, is followed by 11.
        EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, 23), FALSE), GetDlgItem(d, 20));
        EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, 31), FALSE), GetDlgItem(d, 11));
    });
    EXPECT_EQ(run(100), 99);
}

TEST_F(DialogBoxTest, AltF4AndTheSystemMenuCloseUnlessCloseIsGrey) {
    struct Step {
        WPARAM vk;
        bool alt;
    };
    struct Row {
        const char* what;
        bool closeGrey;
        std::vector<Step> keys;
        std::vector<WORD> clicked;
    };
    // In the menu Down goes to Close and Enter chooses it. The Escape of the last row is for the
    // menu, which a grey Close leaves open, and so it adds no 2 for the dialog.
    const std::vector<Row> rows = {
        {"Alt+F4 closes as Cancel", false, {{VK_F4, true}}, {2}},
        {"Alt+F4 does nothing while Close is grey", true, {{VK_F4, true}}, {}},
        {"Alt+Space opens the menu; its Close cancels",
         false,
         {{VK_SPACE, true}, {VK_DOWN, false}, {VK_RETURN, false}},
         {2}},
        {"a grey Close in the menu does nothing",
         true,
         {{VK_SPACE, true}, {VK_DOWN, false}, {VK_RETURN, false}, {VK_ESCAPE, false}},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        endByTimer(11);
        auto inner = handler;
        handler = [inner, grey = row.closeGrey](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
            // Done at WM_INITDIALOG, before the loop takes the first queued key.
            if (m == WM_INITDIALOG && grey)
                EnableMenuItem(GetSystemMenu(d, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            // The click is already in commands by now, so answering here hides nothing from the
            // check.
            if (m == WM_COMMAND && w == IDCANCEL) return TRUE;  // stays open: the timer ends it
            return inner(d, m, w, l);
        };
        for (const Step& k : row.keys) queueKeyPress(k.vk, false, k.alt);
        EXPECT_EQ(run(100), 99);
        EXPECT_EQ(clicked(), row.clicked);
        TearDown();
    }
}

TEST_F(DialogBoxTest, APressOnTheSystemMenuBoxOpensTheMenu) {
    endByTimer(11);
    auto inner = handler;
    handler = [inner](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
        if (m == WM_COMMAND && w == IDCANCEL) return TRUE;
        return inner(d, m, w, l);
    };
    // The dialog's window is at (60, 70); the box lies inside its 4-pixel
    // frame at the caption's left end, and the menu opens just below it with
    // Move, then Close, 20 pixels each inside a 1-pixel border.
    queueClick(70, 80);
    // The menu starts at 70 + 4 + 18 = 92. Behind its border Move covers 93 to 112 and Close 113
    // to 132, so 123 is the middle of Close.
    queueClick(80, 70 + 4 + 18 + 1 + 20 + 10);
    EXPECT_EQ(run(100), 99);
    EXPECT_EQ(clicked(), std::vector<WORD>{2});
}

TEST_F(DialogBoxTest, TheTraceSaysWhichTemplateShowsWithItsCaptionAndOwner) {
    testing_support::TempDir dir;
    const std::string path = dir.file("trace.txt");
    ASSERT_TRUE(platform::trace::open(path));
    HWND dialog{};
    endByTimer(11, [&](HWND d) { dialog = d; });
    auto inner = handler;
    handler = [inner](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
        // The dialog is shown only after WM_INITDIALOG, so the trace must carry this caption and
        // not the template's.
        if (m == WM_INITDIALOG) SetWindowText(d, "Shown");
        return inner(d, m, w, l);
    };
    EXPECT_EQ(run(100), 99);
    // Closed before it is read, so that the whole text is in the file.
    platform::trace::close();
    const std::string trace = testing_support::readFile(path);
    const std::string shown =
        "dialog-show hwnd=" + std::to_string(static_cast<int>(dialog)) +
        " template=100 caption=\"Shown\" owner=" + std::to_string(static_cast<int>(owner));
    EXPECT_NE(trace.find(shown), std::string::npos) << trace;
    EXPECT_NE(trace.find("window-hide hwnd=" + std::to_string(static_cast<int>(dialog))),
              std::string::npos);
    EXPECT_EQ(trace.find("class=\"#32770\""), std::string::npos);  // no window-show for it
}

TEST_F(DialogBoxTest, LooksLikeADialogAndItsCaptionShowsWhetherItIsActive) {
    const auto rgb = [](int x, int y) { return platform::gdi::screen().rgbAt(x, y); };
    // Stands far to the right of the dialog, which ends at x = 308, so it covers none of the
    // sampled points.
    const HWND other = popup(WS_POPUP | WS_VISIBLE, 600, 0, 40, 40);
    struct Look {
        uint32_t frame, border, caption, client;
        int captionText;  // pixels of the caption's text colour in the bar
    } active{}, inactive{};
    // The window is at (60, 70), 248 x 206; the caption bar starts 4 pixels
    // in, and "Keys" stands in its middle.
    const auto look = [&] {
        // A point between the system menu box and the caption text, which shows the bar's plain
        // colour.
        const uint32_t barColour = rgb(70 + 24, 70 + 4 + 8);
        int text = 0;
        // Counts the pixels that differ from the bar colour just read, so the same count works for
        // the dark active bar and the white inactive one. Columns 150 to 219 lie round the
        // window's middle at 184.
        for (int y = 74; y < 74 + 17; ++y)
            for (int x = 150; x < 220; ++x) text += rgb(x, y) != barColour;
        // The first two points are the window's outermost column and a place inside its 4-pixel
        // frame. The client point is 230 by 170 pixels into the 240 by 180 area.
        return Look{rgb(60, 150), rgb(62, 150), barColour, rgb(60 + 4 + 230, 92 + 170), text};
    };
    endByTimer(11, [&](HWND) {
        active = look();
        SetActiveWindow(other);
        // Read straight after the change of activation, so the caption has to be repainted without
        // waiting for the loop.
        inactive = look();
    });
    SetActiveWindow(owner);
    EXPECT_EQ(run(100), 99);
    EXPECT_EQ(active.frame, 0x000000u);
    EXPECT_EQ(active.border, 0xC0C0C0u);
    EXPECT_EQ(active.caption, 0x000080u);
    EXPECT_EQ(active.client, 0xFFFFFFu);
    // Enough to show that letters are drawn, without fixing the shapes of the font.
    EXPECT_GT(active.captionText, 40);
    EXPECT_EQ(inactive.caption, 0xFFFFFFu);
    EXPECT_GT(inactive.captionText, 40);
    EXPECT_EQ(inactive.client, 0xFFFFFFu);
}

// What the dialog procedure hears, and how: sent, or taken from the queue
// by the modal loop (the filter hook sees those first).
std::vector<RecordedMessage> heard;
MSG lastFiltered{};
LRESULT NoteFiltered(int16_t, WPARAM, LPARAM lParam) {
    // Copied, because the hook may use the message behind lParam only during the call.
    lastFiltered = *reinterpret_cast<const MSG*>(lParam);
    return 0;
}

TEST_F(DialogBoxTest, TheProcedureHearsItsLifeInTheOrderOfThePlatform) {
    heard.clear();
    lastFiltered = MSG{};
    SetWindowsHook(WH_MSGFILTER, AsFarProc(&NoteFiltered));
    endByTimer(std::nullopt);
    auto inner = handler;
    handler = [inner](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
        static const UINT kept[] = {WM_SETFONT,  WM_INITDIALOG, WM_SHOWWINDOW, WM_NCACTIVATE,
                                    WM_ACTIVATE, WM_TIMER,      WM_DESTROY,    WM_NCDESTROY};
        // The loop calls the hook just before it dispatches, so a message that matches the last
        // one filtered came from the queue. The note is then cleared, or a later sent message of
        // the same kind would be taken for a queued one.
        const bool fromQueue = lastFiltered.hwnd == d && lastFiltered.message == m;
        if (fromQueue) lastFiltered = MSG{};
        if (std::find(std::begin(kept), std::end(kept), m) != std::end(kept))
            heard.push_back({d, m, w, l, fromQueue ? Delivery::Posted : Delivery::Sent});
        return inner(d, m, w, l);
    };
    EXPECT_EQ(run(100), 99);
    UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&NoteFiltered));
    using testing_support::kAny;
    // Through an unsigned 16-bit value, so that a high handle is not sign-extended; the high word
    // of the expected lParam has to be 0.
    const LPARAM ownerHandle = static_cast<LPARAM>(static_cast<uint16_t>(owner));
    static const std::vector<ExpectedMessage> expected = {
        {WM_SETFONT, Delivery::Sent},
        {WM_INITDIALOG, Delivery::Sent, kAny, 0},
        // Placing the focus in the hidden dialog activates it.
        {WM_NCACTIVATE, Delivery::Sent, TRUE},
        {WM_ACTIVATE, Delivery::Sent, WA_ACTIVE, ownerHandle},
        {WM_SHOWWINDOW, Delivery::Sent, TRUE},
        {WM_TIMER, Delivery::Posted, kEndTimer},
        // EndDialog hides it, which hands the activation back to the owner.
        {WM_SHOWWINDOW, Delivery::Sent, FALSE},
        {WM_NCACTIVATE, Delivery::Sent, FALSE},
        {WM_ACTIVATE, Delivery::Sent, WA_INACTIVE, ownerHandle},
        {WM_DESTROY, Delivery::Sent},
        {WM_NCDESTROY, Delivery::Sent},
    };
    // An empty answer means that the two lists agree.
    EXPECT_EQ(compareMessages(heard, expected), "");
}

// The program's own templates, with the platform's BUTTON, EDIT and STATIC.
class ProgramDialogTest : public DialogBoxTest {
protected:
    void SetUp() override {
        DialogBoxTest::SetUp();
        // An empty span brings the program's own templates back, so this has to follow the base
        // class, which has just put the fixtures in.
        platform::testing::replaceProgramResources({});
    }
};

TEST_F(ProgramDialogTest, ThePromptTakesTypedTextTabsRoundItsButtonsAndEndsOnEnter) {
    std::string typed;
    std::vector<int16_t> focusOrder;
    handler = [&](HWND d, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        // TRUE lets the manager place the focus on the field, where the queued characters are then
        // typed.
        if (message == WM_INITDIALOG) return TRUE;
        if (message == WM_COMMAND && wParam == IDOK) {
            // Twenty characters and the terminating zero.
            char buffer[21];
            GetDlgItemText(d, 107, buffer, sizeof buffer);
            typed = buffer;
            EndDialog(d, 1);
            return TRUE;
        }
        // The edit control reports its focus as a WM_COMMAND of its own; clicked() leaves these
        // out because of their code.
        if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(lParam)) == EN_SETFOCUS)
            focusOrder.push_back(static_cast<int16_t>(wParam));
        return FALSE;
    };
    for (char c : std::string("abc")) queueChar(static_cast<uint8_t>(c));
    for (int i = 0; i < 3; ++i) queueKeyPress(VK_TAB);  // OK, Cancel, back to the field
    // The focus is in the field again, so Enter presses the default button, OK, whose command ends
    // the dialog with 1.
    queueKeyPress(VK_RETURN);
    EXPECT_EQ(run(2001), 1);
    EXPECT_EQ(typed, "abc");
    EXPECT_EQ(clicked(), std::vector<WORD>{IDOK});
    // The field got the focus at the start and again after going round.
    EXPECT_EQ(focusOrder, (std::vector<int16_t>{107, 107}));
}

TEST_F(ProgramDialogTest, TheConfigurationDialogsMnemonicTogglesItsCheckBox) {
    bool checked = false;
    // Read in atEnd, while the check box still exists. The handler does nothing about the click,
    // so the button must have changed its state itself.
    endByTimer(std::nullopt, [&](HWND d) { checked = IsDlgButtonChecked(d, 108) != 0; });
    queueKeyPress('R', false, true);
    EXPECT_EQ(run(2003), 99);
    EXPECT_TRUE(checked);
    EXPECT_EQ(clicked(), std::vector<WORD>{108});
}

// Says Stop at every wait, as a headless run does when its script is used up.
class StoppingBackend : public testing_support::FakeBackend {
public:
    platform::display::WaitOutcome wait(std::optional<uint32_t>) override {
        return platform::display::WaitOutcome::Stop;
    }
};

TEST_F(DialogBoxTest, AStoppedRunUnwindsThroughTheModalLoopLeavingTheDialogShown) {
    HWND dialog{};
    handler = [&](HWND d, UINT message, WPARAM, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) dialog = d;
        return message == WM_INITDIALOG;
    };
    // Put in after SetUp, so only the dialog's own loop meets it. With no input and no timer the
    // loop soon has to wait, and that wait ends the run.
    platform::display::installBackend(std::make_unique<StoppingBackend>());
    EXPECT_THROW(run(100), platform::RunStopped);
    EXPECT_TRUE(IsWindowVisible(dialog));
    // The exception leaves DialogBox without the steps of a normal end, so the owner is not
    // enabled again.
    EXPECT_FALSE(IsWindowEnabled(owner));
    // Nothing is left pointing at the loop that is gone.
    EndDialog(dialog, 1);
    EXPECT_FALSE(IsWindowVisible(dialog));
}

}  // namespace
