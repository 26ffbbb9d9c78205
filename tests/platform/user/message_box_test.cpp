// MessageBox: laid out for its text, centred on the screen, OK the default.
#include <gtest/gtest.h>

#include <string>

#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "support/input.h"
#include "support/message_recorder.h"
#include "support/recorder_fixture.h"

namespace {

using testing_support::queueKeyPress;

// LookAtTheBox fills this in while the box is still up. MessageBox returns only after the box is
// gone, so by then there is nothing left to measure and the tests check this copy instead.
struct Seen {
    HWND box{};
    RECT rect{}, text{}, ok{};
    int16_t focusId = 0;
    bool hasIcon = false;
    HICON icon{};
    bool ownerEnabled = true;
    HWND owner{};
    uint32_t whereTheTextWasMade = 0;
};
Seen seen;

// Looks at the box when its loop reads the first message.
LRESULT LookAtTheBox(int16_t code, WPARAM, LPARAM) {
    // A box already stored means the snapshot is taken, so later messages of the same loop change
    // nothing. Each new box therefore needs seen cleared first, or the tests would read the
    // previous box's values.
    if (code != MSGF_DIALOGBOX || seen.box != HWND{}) return 0;
    seen.box = GetActiveWindow();
    GetWindowRect(seen.box, &seen.rect);
    GetWindowRect(GetDlgItem(seen.box, 101), &seen.text);
    GetWindowRect(GetDlgItem(seen.box, IDOK), &seen.ok);
    seen.focusId = GetDlgCtrlID(GetFocus());
    seen.hasIcon = GetDlgItem(seen.box, 100) != HWND{};
    seen.icon = static_cast<HICON>(SendDlgItemMessage(seen.box, 100, STM_GETICON, 0, 0));
    seen.ownerEnabled = IsWindowEnabled(seen.owner) != FALSE;
    // The owner covers x 500 to 599 and y 400 to 449, so this point lies just to the right of it.
    seen.whereTheTextWasMade = platform::gdi::screen().rgbAt(610, 440);
    return 0;
}

class MessageBoxTest : public testing_support::RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        owner = popup(WS_POPUP | WS_VISIBLE, 500, 400, 100, 50);
        seen = Seen{};
        // Set after the reset, which would wipe it; the hook reads it to ask whether the owner is
        // disabled.
        seen.owner = owner;
        SetWindowsHook(WH_MSGFILTER, AsFarProc(&LookAtTheBox));
    }
    void TearDown() override {
        UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&LookAtTheBox));
        RecorderTest::TearDown();
    }
    HWND owner{};
};

TEST_F(MessageBoxTest, IsSizedToItsTextCentredAndEndsWithOkOnEnter) {
    // Queued before the call because MessageBox runs its own loop and does not return until
    // something ends the box.
    queueKeyPress(VK_RETURN);
    const uint32_t before = platform::gdi::screen().rgbAt(610, 440);
    EXPECT_EQ(MessageBox(owner, "line one\nline two", "Caption", MB_OK | MB_ICONHAND), IDOK);
    ASSERT_NE(seen.box, HWND{});
    EXPECT_NE(seen.box, owner);
    EXPECT_FALSE(IsWindow(seen.box));
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    // Centred on the 640 x 480 screen.
    const int width = seen.rect.right - seen.rect.left, height = seen.rect.bottom - seen.rect.top;
    // The tolerance takes up the rounding: a width of 201 gives 219.5, cut to 219.
    EXPECT_NEAR(seen.rect.left, (640 - width) / 2, 1);
    EXPECT_NEAR(seen.rect.top, (480 - height) / 2, 1);
    // Two lines of at most 8 characters, right of the icon, fit whole.
    EXPECT_GE(seen.text.right - seen.text.left, 64);
    // 16 pixels a line for two lines; the 64 above is 8 characters at 8 pixels.
    EXPECT_EQ(seen.text.bottom - seen.text.top, 32);
    EXPECT_GT(seen.text.left, seen.rect.left + 32);
    EXPECT_LT(seen.text.right, seen.rect.right);
    EXPECT_GT(seen.ok.top, seen.text.bottom);
    EXPECT_LT(seen.ok.bottom, seen.rect.bottom);
    EXPECT_NEAR((seen.ok.left + seen.ok.right) / 2, (seen.rect.left + seen.rect.right) / 2, 2);
    EXPECT_TRUE(seen.hasIcon);
    EXPECT_EQ(seen.icon, LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(IDI_HAND)));
    EXPECT_EQ(seen.focusId, IDOK);
    // The box's controls were made before it was centred and shown, its
    // text partly beside the owner; the screen there is left as it was.
    EXPECT_EQ(seen.whereTheTextWasMade, before);
}

TEST_F(MessageBoxTest, EscapeAnswersWithTheButtonsTheBoxHas) {
    struct Row {
        UINT type;
        int16_t expected;
    };
    for (const Row& row : {Row{MB_OK, IDOK}, Row{MB_OKCANCEL, IDCANCEL}}) {
        // Gives each row a new owner and an empty seen; otherwise the hook would skip the second
        // box.
        SetUp();
        queueKeyPress(VK_ESCAPE);
        EXPECT_EQ(MessageBox(owner, "text", nullptr, row.type), row.expected) << row.type;
        EXPECT_FALSE(seen.hasIcon);
        TearDown();
    }
}

TEST_F(MessageBoxTest, ALongTextWrapsWithinTheScreen) {
    std::string text;
    // 200 characters, about 1600 pixels at 8 each, so one line cannot fit on a 640-pixel screen.
    for (int i = 0; i < 40; ++i) text += "word ";
    queueKeyPress(VK_RETURN);
    EXPECT_EQ(MessageBox(owner, text.c_str(), "Long", MB_OK), IDOK);
    EXPECT_LE(seen.rect.right - seen.rect.left, 640);
    EXPECT_GE(seen.rect.left, 0);
    // Only whole 16-pixel lines, and below more than one of them.
    EXPECT_EQ((seen.text.bottom - seen.text.top) % 16, 0);
    EXPECT_GT(seen.text.bottom - seen.text.top, 16);
}

}  // namespace
