// The z-order of top-level windows: owned windows above their owner, also
// when the owner is topmost; activation raising a window with what it owns;
// an owner taking its owned windows with it when destroyed.
#include <gtest/gtest.h>

#include "user_fixture.h"

namespace {

using namespace user_test;
using platform::user::visibleClientRegion;
using platform::user::windowAt;

class WindowOrder : public UserTest {};

TEST_F(WindowOrder, APopupOwnedByTheTopmostSaverWindowShowsAboveIt) {
    const HWND saver = popup(WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, HWND{}, WS_EX_TOPMOST);
    const HWND prompt = popup(WS_POPUP | WS_VISIBLE, 200, 150, 240, 120, saver);
    const HWND other = popup(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);  // not owned, not topmost
    pumpMessages();

    EXPECT_EQ(windowAt(300, 200), prompt);
    EXPECT_TRUE(visibleClientRegion(prompt).contains(300, 200));
    EXPECT_FALSE(visibleClientRegion(saver).contains(300, 200));
    EXPECT_TRUE(visibleClientRegion(saver).contains(50, 50));
    EXPECT_TRUE(visibleClientRegion(other).empty());  // the topmost band covers it

    // Raising the owner again keeps its popup above it.
    SetActiveWindow(saver);
    EXPECT_EQ(windowAt(300, 200), prompt);
}

TEST_F(WindowOrder, ActivationRaisesTheWindowAndTheWindowsItOwns) {
    const HWND owner = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    const HWND owned = popup(WS_POPUP | WS_VISIBLE, 250, 150, 100, 100, owner);
    const HWND cover = popup(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
    pumpMessages();
    ASSERT_EQ(windowAt(150, 150), cover);
    ASSERT_EQ(windowAt(280, 180), cover);

    recorder().clear();
    SetActiveWindow(owner);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(windowAt(150, 150), owner);
    EXPECT_EQ(windowAt(280, 180), owned);  // above its owner, where they overlap
    EXPECT_EQ(windowAt(400, 300), cover);

    // What the raise uncovered is painted; the cover lost it.
    pumpMessages();
    EXPECT_EQ(received(owner, WM_PAINT, WM_PAINT).size(), 1u);
    EXPECT_EQ(received(owned, WM_PAINT, WM_PAINT).size(), 1u);
    EXPECT_FALSE(visibleClientRegion(cover).contains(150, 150));
}

TEST_F(WindowOrder, DestroyingAnOwnerDestroysItsOwnedWindowsFirst) {
    const HWND owner = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    const HWND owned = popup(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
    const HWND ownedChild = child(owned, 10, 10, 20, 20);
    const HWND ownedByOwned = popup(WS_POPUP | WS_VISIBLE, 60, 60, 50, 50, owned);
    pumpMessages();
    recorder().clear();

    DestroyWindow(owner);
    std::vector<HWND> destroyed;
    for (const auto& m : recorder().messages())
        if (m.message == WM_DESTROY) destroyed.push_back(m.window);
    EXPECT_EQ(destroyed, (std::vector<HWND>{ownedByOwned, owned, ownedChild, owner}));
    for (HWND w : {owner, owned, ownedChild, ownedByOwned}) EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetActiveWindow(), HWND{});
}

TEST_F(WindowOrder, APopupMadeWhileItsOwnerIsDestroyedOutlivesItUnowned) {
    const HWND owner = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    HWND late{};
    recorder().answer = [&](const RecordedMessage& m, LRESULT*) {
        if (m.window == owner && m.message == WM_DESTROY)
            late = popup(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
        return false;
    };
    DestroyWindow(owner);
    recorder().answer = nullptr;
    ASSERT_TRUE(IsWindow(late));
    EXPECT_EQ(GetParent(late), HWND{});
    // The owner's handle goes to a new window, which owns nothing.
    const HWND reused = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    ASSERT_EQ(reused, owner);
    SetActiveWindow(reused);
    EXPECT_EQ(windowAt(60, 60), reused);
}

TEST_F(WindowOrder, HidingTheActiveOwnedWindowGivesTheActivationBackToItsOwner) {
    const HWND owner = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    const HWND owned = popup(WS_POPUP | WS_VISIBLE, 50, 50, 100, 100, owner);
    ASSERT_EQ(GetActiveWindow(), owned);
    ShowWindow(owned, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(owned);
    EXPECT_EQ(GetActiveWindow(), owner);
}

}  // namespace
