// Window contexts through the window source alone: GDI takes a window's
// region and origin from whatever source is installed, and takes them again
// when the source's layout generation moves.
#include <gtest/gtest.h>

#include "gdi/window_source.h"
#include "gdi_fixture.h"
#include "support/fake_backend.h"

namespace {

using gdi_test::freshScreen;
using platform::DisplayKind;
using platform::Rect;
using platform::Region;

constexpr HWND kWindow{0x42};
constexpr uint32_t kWhite = 0xFFFFFF;

// One window whose client area and visible part the test sets.
struct FakeWindows {
    Rect client{4, 2, 12, 8};
    Region visible{Rect{4, 2, 8, 8}};
    uint32_t generation = 1;
};

FakeWindows& fake() {
    static FakeWindows windows;
    return windows;
}

const platform::gdi::WindowSource kFakeSource{
    [](HWND w) { return w == kWindow; },
    [](HWND) { return fake().client; },
    [](HWND, Region* into) { into->assign(fake().visible); },
    [] { return fake().generation; },
};

class WindowSource : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::resetPlatform(16, 10);  // USER is built and has installed its source
        ASSERT_NE(platform::gdi::windowSource(), nullptr);
        saved_ = *platform::gdi::windowSource();
        fake() = FakeWindows{};
        freshScreen(DisplayKind::TrueColor, 16, 10);
        platform::gdi::installWindowSource(kFakeSource);
    }
    void TearDown() override { platform::gdi::installWindowSource(saved_); }

    static void fillWhite(HDC dc) {
        const RECT all{-20, -20, 40, 40};
        EXPECT_EQ(FillRect(dc, &all, GetStockObject(WHITE_BRUSH)), 1);
    }

    static testing::AssertionResult whiteExactlyIn(const Rect& area) {
        const platform::gdi::Screen& s = platform::gdi::screen();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if ((s.rgbAt(x, y) == kWhite) != area.contains(x, y))
                    return testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        return testing::AssertionSuccess();
    }

private:
    platform::gdi::WindowSource saved_{};
};

TEST_F(WindowSource, AContextDrawsInTheVisiblePartAtTheClientOrigin) {
    const HDC dc = GetDC(kWindow);
    ASSERT_NE(dc, HDC{});
    const RECT corner{0, 0, 1, 1};
    FillRect(dc, &corner, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(whiteExactlyIn(Rect{4, 2, 5, 3}));
    fillWhite(dc);
    EXPECT_TRUE(whiteExactlyIn(Rect{4, 2, 8, 8}));
    ReleaseDC(kWindow, dc);
    EXPECT_EQ(GetDC(HWND{0x43}), HDC{});  // the source knows no such window
}

TEST_F(WindowSource, TheRegionIsTakenAgainOnlyWhenTheLayoutGenerationMoves) {
    const HDC dc = GetDC(kWindow);
    fake().visible.assign(Rect{0, 0, 16, 10});
    fake().client = Rect{0, 0, 16, 10};
    fillWhite(dc);  // the same generation: the region taken at GetDC holds
    EXPECT_TRUE(whiteExactlyIn(Rect{4, 2, 8, 8}));

    freshScreen(DisplayKind::TrueColor, 16, 10);
    const HDC again = GetDC(kWindow);
    fake().visible.assign(Rect{10, 4, 14, 6});
    ++fake().generation;
    fillWhite(again);
    EXPECT_TRUE(whiteExactlyIn(Rect{10, 4, 14, 6}));
    ReleaseDC(kWindow, again);
}

}  // namespace
