// What enabling and moving a window do to it, its children and its input.
#include <gtest/gtest.h>

#include "user_fixture.h"

namespace {

using namespace user_test;

// Builds small trees of popups and children, disables or moves one of the windows, and checks both
// the state it is left in and the messages it was sent. The recorder that the helpers share keeps
// collecting from window creation onward, so each step clears it just before the action it
// measures. Simulated clicks and keys reach a window only once pumpMessages runs, so the checks on
// input come after that call.
class WindowState : public UserTest {};

TEST_F(WindowState, ADisabledWindowGetsNoMouseOrKeyboardInputAndLosesTheFocus) {
    const HWND parent = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    const HWND field = child(parent, 10, 10, 100, 30);
    SetFocus(field);
    pumpMessages();
    recorder().clear();

    EXPECT_FALSE(EnableWindow(field, FALSE));  // it was enabled
    EXPECT_EQ(GetFocus(), HWND{});
    // The list must match everything the field received, in this order: the focus goes first, with
    // 0 because no window takes it over, and then the window learns that it is disabled.
    static const std::vector<ExpectedMessage> fieldSaw = {{WM_KILLFOCUS, Sent, 0},
                                                          {WM_ENABLE, Sent, FALSE, 0}};
    EXPECT_EQ(compareMessages(recorder().of(field), fieldSaw), "");
    EXPECT_FALSE(IsWindowEnabled(field));

    recorder().clear();
    // The parent's origin is 0,0, so the field covers x 10 to 110 and y 10 to 40 on the screen and
    // the click lands on it. The message range checked below spans both key and mouse messages, so
    // one test covers both inputs.
    click(20, 20);
    key(InputEvent::Kind::KeyDown, 'A');
    pumpMessages();
    EXPECT_TRUE(received(field, WM_KEYDOWN, WM_MBUTTONDBLCLK).empty());
    EXPECT_EQ(received(parent, WM_KEYDOWN, WM_KEYDOWN).size(), 1u);  // the active window's

    // A disabled top-level window takes no keys either, and enabling it
    // again gives it back its input.
    EXPECT_FALSE(EnableWindow(parent, FALSE));
    recorder().clear();
    key(InputEvent::Kind::KeyDown, 'B');
    // This point is in the parent but outside the field, so the parent's own disabled state is
    // what stops the click.
    click(200, 100);
    pumpMessages();
    EXPECT_TRUE(received(parent, WM_KEYDOWN, WM_MBUTTONDBLCLK).empty());

    EXPECT_TRUE(EnableWindow(parent, TRUE));  // it was disabled
    // The field was disabled separately, so enabling its parent does not enable it.
    EXPECT_TRUE(EnableWindow(field, TRUE));
    recorder().clear();
    click(20, 20);
    pumpMessages();
    EXPECT_EQ(received(field, WM_LBUTTONDOWN, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(WindowState, MoveWindowCarriesTheChildrenAndReportsMoveAndSize) {
    const HWND parent = popup(WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    const HWND inner = child(parent, 20, 30, 100, 50);
    const HWND innermost = child(inner, 5, 5, 10, 10);
    pumpMessages();

    struct Case {
        const char* what;
        HWND window;
        int x, y, w, h;
        std::vector<ExpectedMessage> expected;
        RECT innerRect, innermostRect;  // on the screen, afterwards
    };
    // The cases build on each other: each starts from the position and size the one before left.
    // In the first, inner sits at 20,30 in a parent moved to 100,50, so its corner is at 120,80,
    // and innermost, 5,5 further in, is at 125,85.
    const std::vector<Case> cases = {
        {"moved and resized",
         parent,
         100,
         50,
         320,
         240,
         {{WM_MOVE, Sent, 0, MAKELPARAM(100, 50)}, {WM_SIZE, Sent, 0, MAKELPARAM(320, 240)}},
         {120, 80, 220, 130},
         {125, 85, 135, 95}},
        {"moved only",
         parent,
         0,
         0,
         320,
         240,
         {{WM_MOVE, Sent, 0, 0}},
         {20, 30, 120, 80},
         {25, 35, 35, 45}},
        {"resized only",
         parent,
         0,
         0,
         400,
         300,
         {{WM_SIZE, Sent, 0, MAKELPARAM(400, 300)}},
         {20, 30, 120, 80},
         {25, 35, 35, 45}},
        // A child's WM_MOVE tells where it is in its parent's client area.
        {"child moved",
         inner,
         40,
         60,
         100,
         50,
         {{WM_MOVE, Sent, 0, MAKELPARAM(40, 60)}},
         {40, 60, 140, 110},
         {45, 65, 55, 75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorder().clear();
        EXPECT_TRUE(MoveWindow(c.window, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                               static_cast<int16_t>(c.w), static_cast<int16_t>(c.h), TRUE));
        // Other messages the move causes are left out, so only the presence, order and parameters
        // of these two count.
        std::vector<RecordedMessage> moveAndSize;
        for (const auto& m : recorder().of(c.window))
            if (m.message == WM_MOVE || m.message == WM_SIZE) moveAndSize.push_back(m);
        EXPECT_EQ(compareMessages(moveAndSize, c.expected), "");
        RECT r;
        GetWindowRect(inner, &r);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.innerRect.left, c.innerRect.top, c.innerRect.right,
                                    c.innerRect.bottom}));
        GetWindowRect(innermost, &r);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.innermostRect.left, c.innermostRect.top,
                                    c.innermostRect.right, c.innermostRect.bottom}));
        // The children themselves did not move in their parents.
        for (HWND w : {inner, innermost})
            if (w != c.window) {
                EXPECT_TRUE(received(w, WM_MOVE, WM_MOVE).empty());
            }
        pumpMessages();
    }
}

}  // namespace
