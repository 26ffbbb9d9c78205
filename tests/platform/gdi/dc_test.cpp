// Device contexts of windows: client coordinates, clipping to the visible
// region as the window layout changes, and their lifetime.
#include <gtest/gtest.h>

#include "gdi/dc.h"
#include "gdi_fixture.h"
#include "support/fake_backend.h"

namespace {

using gdi_test::rgb;
using gdi_test::TestDib;
using platform::Rect;

// Opens device contexts on two overlapping popup windows, fills white through them and compares
// the whole screen with a predicate saying where white belongs. The fixture leaves a black screen
// with `back` covering it and `front` above `back`, so clipping shows as pixels that stay black.
// White stays on the screen between fills, so a test that measures twice paints it black again in
// between. Handles are also used after release or destruction, when FillRect and ReleaseDC return
// 0.
constexpr int kScreenW = 64;
constexpr int kScreenH = 48;
constexpr uint32_t kWhite = 0xFFFFFF;

LRESULT plainWindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(w, message, wParam, lParam);
}

class WindowDcs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform(kScreenW, kScreenH);
        WNDCLASS wc;
        wc.lpfnWndProc = &plainWindowProc;
        wc.hInstance = HINSTANCE{1};
        wc.lpszClassName = "GdiTestWindow";
        ASSERT_NE(RegisterClass(&wc), 0);
        // Created first, so the later `front` lies above it; the tests count on that order and on
        // `front` covering x 20 to 35 and y 10 to 21.
        back = popup(0, 0, kScreenW, kScreenH);
        front = popup(20, 10, 16, 12);
        ASSERT_NE(front, HWND{});
        paintScreen(GetStockObject(BLACK_BRUSH));
    }

    static HWND popup(int x, int y, int w, int h) {
        return CreateWindowEx(0, "GdiTestWindow", "", WS_POPUP | WS_VISIBLE,
                              static_cast<int16_t>(x), static_cast<int16_t>(y),
                              static_cast<int16_t>(w), static_cast<int16_t>(h), HWND{}, HMENU{},
                              HINSTANCE{1}, nullptr);
    }

    // Draws through the context of the null window, which covers the screen without being cut by
    // the windows, so it resets the pixels under both.
    static void paintScreen(HBRUSH brush) {
        const HDC dc = GetDC(HWND{});
        const RECT all{0, 0, kScreenW, kScreenH};
        FillRect(dc, &all, brush);
        ReleaseDC(HWND{}, dc);
    }

    static void fillClient(HDC dc) {
        const RECT all{0, 0, kScreenW, kScreenH};
        // The result says that the context was open, not that a pixel changed: a fill through a
        // hidden window's context also has to return 1.
        EXPECT_EQ(FillRect(dc, &all, GetStockObject(WHITE_BRUSH)), 1);
    }

    // Whether every screen pixel is white exactly where `white` holds.
    template <typename Predicate>
    static testing::AssertionResult whiteExactlyWhere(Predicate white) {
        const platform::gdi::Screen& s = platform::gdi::screen();
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x)
                if ((s.rgbAt(x, y) == kWhite) != white(x, y))
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        return testing::AssertionSuccess();
    }

    HWND back{};
    HWND front{};
};

TEST_F(WindowDcs, AWindowDrawsInItsClientAreaExceptWhereAWindowAboveCoversIt) {
    const HDC dc = GetDC(back);
    fillClient(dc);
    const Rect covered{20, 10, 36, 22};
    EXPECT_TRUE(whiteExactlyWhere([&](int x, int y) { return !covered.contains(x, y); }));
    EXPECT_EQ(ReleaseDC(back, dc), 1);

    // The front window's own context starts at its client area's corner.
    const HDC frontDc = GetDC(front);
    // Wipes the white that the fill through `back` left, while `frontDc` stays open, so the two
    // pixels below can come from nowhere else.
    paintScreen(GetStockObject(BLACK_BRUSH));
    const RECT corner{0, 0, 2, 1};
    FillRect(frontDc, &corner, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(whiteExactlyWhere([](int x, int y) { return y == 10 && (x == 20 || x == 21); }));
    ReleaseDC(front, frontDc);
}

TEST_F(WindowDcs, AnOpenContextFollowsTheWindowLayoutAsItChanges) {
    const HDC dc = GetDC(back);
    // The context is opened before the move, so a clip fixed at that time would leave the old
    // place at (20, 10) black and paint over the new one.
    ASSERT_TRUE(MoveWindow(front, 40, 30, 16, 12, FALSE));
    paintScreen(GetStockObject(BLACK_BRUSH));
    fillClient(dc);
    const Rect covered{40, 30, 56, 42};
    EXPECT_TRUE(whiteExactlyWhere([&](int x, int y) { return !covered.contains(x, y); }));

    ShowWindow(back, SW_HIDE);
    paintScreen(GetStockObject(BLACK_BRUSH));
    fillClient(dc);  // a hidden window shows nothing
    EXPECT_TRUE(whiteExactlyWhere([](int, int) { return false; }));
    ReleaseDC(back, dc);
}

TEST_F(WindowDcs, DestroyingAWindowClosesItsContexts) {
    const HDC dc = GetDC(front);
    ASSERT_NE(dc, HDC{});
    ASSERT_TRUE(DestroyWindow(front));
    const RECT all{0, 0, 4, 4};
    EXPECT_EQ(FillRect(dc, &all, GetStockObject(WHITE_BRUSH)), 0);
    EXPECT_EQ(ReleaseDC(front, dc), 0);
    EXPECT_EQ(GetDC(front), HDC{});
}

TEST_F(WindowDcs, ContextsHaveTheirOwnHandlesAndAreReleasedOnlyByTheirWindow) {
    const HDC a = GetDC(back);
    const HDC b = GetDC(back);
    const HDC screenDc = GetDC(HWND{});
    EXPECT_NE(a, b);
    EXPECT_NE(a, screenDc);
    EXPECT_EQ(ReleaseDC(front, a), 0);  // not front's
    fillClient(a);                      // still open
    EXPECT_EQ(ReleaseDC(back, a), 1);
    // A second release of the same handle fails, while `b`, opened on the same window, outlives
    // the release of `a`.
    EXPECT_EQ(ReleaseDC(back, a), 0);
    EXPECT_EQ(ReleaseDC(back, b), 1);
    EXPECT_EQ(ReleaseDC(HWND{}, screenDc), 1);
}

TEST_F(WindowDcs, AnExtraClipNarrowsTheVisibleRegionFurther) {
    const Rect extra{2, 2, 30, 14};  // reaches under the front window
    const platform::Region clip(extra);
    const HDC dc = platform::gdi::openWindowDc(back, &clip);
    // The white area is the clip minus the front window: x 2 to 29 and y 2 to 13, without the
    // corner from (20, 10) to (29, 13) that lies under `front`.
    fillClient(dc);
    const Rect covered{20, 10, 36, 22};
    EXPECT_TRUE(whiteExactlyWhere(
        [&](int x, int y) { return extra.contains(x, y) && !covered.contains(x, y); }));
    platform::gdi::closeDc(dc);
    const RECT all{0, 0, 4, 4};
    EXPECT_EQ(FillRect(dc, &all, GetStockObject(WHITE_BRUSH)), 0);
}

TEST_F(WindowDcs, StretchDibThroughAWindowContextIsClippedToItsVisibleRegion) {
    TestDib dib(16, 12);
    dib.setColour(1, 255, 255, 255);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) dib.set(x, y, 1);
    const HDC dc = GetDC(back);
    // The picture's 12 rows count as drawn although `front` hides part of them: from y 10 to 17,
    // columns 20 to 29 stay black.
    EXPECT_EQ(StretchDIBits(dc, 14, 6, 16, 12, 0, 0, 16, 12, dib.bits(), dib.info(), DIB_RGB_COLORS,
                            SRCCOPY),
              12);
    const Rect drawn{14, 6, 30, 18};
    const Rect covered{20, 10, 36, 22};
    EXPECT_TRUE(whiteExactlyWhere(
        [&](int x, int y) { return drawn.contains(x, y) && !covered.contains(x, y); }));
    ReleaseDC(back, dc);
}

}  // namespace
