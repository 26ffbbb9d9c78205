// The painter's own promises, which no control's picture shows: it puts the
// context's pen and current position back, deletes every object it made,
// and an empty or reversed run draws nothing (LineTo would draw it
// backwards).
#include "user/paint_kit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gdi/screen.h"
#include "gdi/state.h"
#include "support/fake_backend.h"

namespace {

using platform::Rect;
using platform::user::Painter;

constexpr int kW = 40;
constexpr int kH = 30;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000;

size_t liveObjects() {
    const auto& objects = platform::gdi::state().objects;
    return static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](const auto& o) {
        return o.kind != platform::gdi::ObjectKind::None;
    }));
}

int pixelsNot(uint32_t colour) {
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) n += platform::gdi::screen().rgbAt(x, y) != colour;
    return n;
}

TEST(Painter, PutsBackTheContextsPenAndPositionAndDeletesWhatItMade) {
    platform::testing::resetPlatform(kW, kH);
    const HDC dc = GetDC(HWND{});
    const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(dc, red);
    MoveTo(dc, 30, 2);
    const size_t before = liveObjects();
    {
        Painter painter(dc);
        painter.fill(Rect{0, 0, kW, kH}, RGB(255, 255, 255));
        painter.line({1, 1}, {20, 20}, RGB(0, 0, 0));
        painter.frame(Rect{2, 2, 12, 12}, RGB(0, 0, 255), 2);
        painter.vertical(25, 1, 9, RGB(0, 0, 0));
        painter.dottedFrame(Rect{14, 14, 24, 24});
    }
    EXPECT_EQ(liveObjects(), before);
    // The next line starts where the caller left the position, in its pen.
    LineTo(dc, 30, 6);
    for (int y = 2; y < 6; ++y) EXPECT_EQ(platform::gdi::screen().rgbAt(30, y), kRed) << y;
    ReleaseDC(HWND{}, dc);
    DeleteObject(red);
}

TEST(Painter, AnEmptyOrReversedRunDrawsNothing) {
    platform::testing::resetPlatform(kW, kH);
    const HDC dc = GetDC(HWND{});
    {
        Painter painter(dc);
        painter.fill(Rect{0, 0, kW, kH}, RGB(255, 255, 255));
        painter.horizontal(10, 10, 5, RGB(0, 0, 0));
        painter.horizontal(20, 10, 5, RGB(0, 0, 0));
        painter.vertical(5, 20, 10, RGB(0, 0, 0));
        painter.fill(Rect{20, 20, 10, 25}, RGB(0, 0, 0));
        painter.frame(Rect{8, 8, 8, 20}, RGB(0, 0, 0));
    }
    EXPECT_EQ(pixelsNot(kWhite), 0);
    ReleaseDC(HWND{}, dc);
}

}  // namespace
