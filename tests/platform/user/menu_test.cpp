// The system menu: its items' states, and the popup run with MSGF_MENU.
#include "user/menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "support/input.h"
#include "support/message_recorder.h"
#include "support/recorder_fixture.h"

namespace {

using testing_support::queueChar;
using testing_support::queueKeyPress;

constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

std::vector<int16_t> filterCodes;
HWND activeDuringMenu{};
LRESULT RecordFilter(int16_t code, WPARAM, LPARAM) {
    filterCodes.push_back(code);
    if (code == MSGF_MENU) activeDuringMenu = GetActiveWindow();
    return 0;
}

class SystemMenuTest : public testing_support::RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        window = make(kCaptioned);
        filterCodes.clear();
        activeDuringMenu = HWND{};
    }
    static HWND make(DWORD style) { return popup(style, 50, 50, 200, 100); }
    // The system command the menu posted, or 0.
    static WPARAM postedCommand(HWND to) {
        MSG msg;
        return PeekMessage(&msg, to, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE) ? msg.wParam : 0;
    }
    HWND window{};
};

TEST_F(SystemMenuTest, EnableMenuItemGreysAnItemOfTheWindowsOwnCopyUntilItIsReverted) {
    EXPECT_EQ(GetSystemMenu(make(WS_POPUP | WS_VISIBLE), FALSE),
              HMENU{});  // none without WS_SYSMENU
    const HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, HMENU{});
    EXPECT_EQ(GetSystemMenu(window, FALSE), menu);
    EXPECT_TRUE(platform::user::systemCommandEnabled(window, SC_CLOSE));
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED), MF_ENABLED);
    EXPECT_FALSE(platform::user::systemCommandEnabled(window, SC_CLOSE));
    EXPECT_TRUE(platform::user::systemCommandEnabled(window, SC_MOVE));
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED), MF_DISABLED | MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND), -1);
    EnableMenuItem(menu, SC_CLOSE, MF_GRAYED);
    EXPECT_EQ(GetSystemMenu(window, TRUE), HMENU{});
    EXPECT_TRUE(platform::user::systemCommandEnabled(window, SC_CLOSE));
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_GRAYED), -1);  // the copy is gone
}

TEST_F(SystemMenuTest, ThePopupRunsWithTheMenuFilterCodeAndPostsTheChosenCommand) {
    struct Row {
        const char* what;
        bool closeGrey;
        std::vector<WPARAM> keys;  // a character when above 0xFF
        WPARAM posted;
    };
    constexpr WPARAM kTypeC = 0x100 | 'c';
    const std::vector<Row> rows = {
        {"Enter takes the first item", false, {VK_RETURN}, SC_MOVE},
        {"Down then Enter takes Close", false, {VK_DOWN, VK_RETURN}, SC_CLOSE},
        {"Up goes round to the last item", false, {VK_UP, VK_RETURN}, SC_CLOSE},
        {"the mnemonic takes its item", false, {kTypeC}, SC_CLOSE},
        {"Escape dismisses the menu", false, {VK_DOWN, VK_ESCAPE}, 0},
        {"a grey Close cannot be taken", true, {VK_DOWN, VK_RETURN, kTypeC, VK_ESCAPE}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        if (row.closeGrey) EnableMenuItem(GetSystemMenu(window, FALSE), SC_CLOSE, MF_GRAYED);
        for (WPARAM k : row.keys) k > 0xFF ? queueChar(k & 0xFF) : queueKeyPress(k);
        SetWindowsHook(WH_MSGFILTER, AsFarProc(&RecordFilter));
        platform::user::trackSystemMenu(window);
        UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&RecordFilter));
        EXPECT_EQ(postedCommand(window), row.posted);
        ASSERT_FALSE(filterCodes.empty());
        for (int16_t code : filterCodes) EXPECT_EQ(code, MSGF_MENU);
        EXPECT_EQ(activeDuringMenu, window);  // the popup never took the activation
        EXPECT_EQ(GetActiveWindow(), window);
    }
}

struct MenuPixels {
    int highlight = 0;  // in the first item's row
    int ink = 0;        // dark text pixels in the second item's row
    bool sampled = false;
};
MenuPixels menuPixels;

// Samples the open popup once it has been painted (a timer comes after the
// paints), then ends the menu with Escape.
LRESULT SampleTheMenu(int16_t code, WPARAM, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code != MSGF_MENU || msg->message != WM_TIMER || menuPixels.sampled) return 0;
    menuPixels.sampled = true;
    // The popup opens at the client area's top-left corner: the window is
    // at (50, 50), its caption 18 high, with no frame.
    const auto& screen = platform::gdi::screen();
    for (int x = 52; x < 110; ++x) {
        for (int y = 69; y < 69 + 20; ++y) menuPixels.highlight += screen.rgbAt(x, y) == 0x000080;
        for (int y = 89; y < 89 + 20; ++y) menuPixels.ink += screen.rgbAt(x, y) == 0x000000;
    }
    queueKeyPress(VK_ESCAPE);
    return 0;
}

TEST_F(SystemMenuTest, ThePopupShowsItsItemsWithTheFirstOneHighlighted) {
    menuPixels = MenuPixels{};
    SetTimer(window, 9, 50, nullptr);
    SetWindowsHook(WH_MSGFILTER, AsFarProc(&SampleTheMenu));
    platform::user::trackSystemMenu(window);
    UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&SampleTheMenu));
    ASSERT_TRUE(menuPixels.sampled);
    EXPECT_GT(menuPixels.highlight, 500);  // the highlight bar, less its white text
    EXPECT_GT(menuPixels.ink, 40);         // "閉じる(C)" in black on white
    EXPECT_EQ(postedCommand(window), 0u);
}

}  // namespace
