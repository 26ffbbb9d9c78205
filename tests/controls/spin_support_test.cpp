// The class registration and the two free functions: WidenToOddWidth and
// ApplySpinCode.
#include "spin_fixture.h"

namespace {

using namespace spin_test;

class SpinSupport : public SpinTest {};

TEST_F(SpinSupport, TheClassIsRegisteredOnceWithItsFields) {
    const platform::user::WindowClass* cls = platform::user::findClass("cpArrow", kInstance);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->style, 0x0003);
    EXPECT_EQ(cls->procedure, &ARROWCONTROLPROC);
    EXPECT_EQ(cls->instance, kInstance);
    EXPECT_EQ(cls->icon, HICON{});
    EXPECT_EQ(cls->cursor, LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW)));
    EXPECT_EQ(static_cast<uint16_t>(cls->background), 6);
    EXPECT_EQ(cls->classExtra, 0);
    EXPECT_EQ(cls->windowExtra, 0);
    // SetUp has already registered the class and checked for a nonzero result, so this call is the
    // second one.
    EXPECT_EQ(RegisterSpinControlClass(kInstance), 0) << "a second time fails";
}

TEST_F(SpinSupport, WidenToOddWidthWidensAnEvenControlWhereItStands) {
    // The parent has a caption, so its client area starts inside its frame.
    const HWND framed = CreateWindow("RecorderWindow", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 50,
                                     60, 200, 150, HWND{}, HMENU{}, kInstance, nullptr);
    // A result of 1 means the width was odd already and stays; 0 means it was even and has grown
    // by one, as 14 does to 15.
    struct Case {
        int width;
        WORD result;
        int widthAfter;
    };
    static const Case kCases[] = {{14, 0, 15}, {15, 1, 15}, {16, 0, 17}, {1, 1, 1}};
    for (const Case& c : kCases) {
        const HWND w =
            CreateWindow("cpArrow", "", WS_CHILD | WS_VISIBLE, 20, 30,
                         static_cast<int16_t>(c.width), 40, framed, HMENU{1}, kInstance, nullptr);
        RECT before;
        GetWindowRect(w, &before);
        EXPECT_EQ(WidenToOddWidth(w), c.result) << c.width;
        RECT after;
        GetWindowRect(w, &after);
        EXPECT_EQ(after.right - after.left, c.widthAfter) << c.width;
        // Both rectangles are in screen coordinates. A screen position handed back unconverted as
        // a place in the parent would shift the control by the parent's client origin, and left
        // and top would show it.
        EXPECT_EQ(after.left, before.left) << c.width;
        EXPECT_EQ(after.top, before.top) << c.width;
        EXPECT_EQ(after.bottom, before.bottom) << c.width;
        DestroyWindow(w);
    }
    DestroyWindow(framed);
}

TEST_F(SpinSupport, ApplySpinCodeStepsOrSetsTheValueAndHoldsItToTheRange) {
    struct Case {
        const char* what;
        WPARAM code;
        int16_t value;
        int16_t maxValue;
        int16_t minValue;
        int16_t result;
        // 2 when the result had to be cut to maxValue, 4 when it had to be raised to minValue,
        // else 0. Landing exactly on a bound, as SB_TOP does with 100, is still 0.
        BYTE status;
    };
    // The wrapping row adds 10 to 32765: 32775 - 65536 = -32761, which is inside the full 16-bit
    // range, so the status is 0. With min 50 above max 10 the upper bound is tested first and
    // settles the matter: 30 becomes 10 although it is also below 50, while 5 - 1 = 4 passes the
    // upper test and is raised to 50.
    static const Case kCases[] = {
        {"line up at the top", SB_LINEUP, 100, 100, 0, 100, 2},
        {"page down past the bottom", SB_PAGEDOWN, 5, 100, 0, 0, 4},
        {"line down inside", SB_LINEDOWN, 50, 100, 0, 49, 0},
        {"page up inside", SB_PAGEUP, 50, 100, 0, 60, 0},
        {"top", SB_TOP, 37, 100, 0, 100, 0},
        {"bottom", SB_BOTTOM, 37, 100, 0, 0, 0},
        {"thumb position", SB_THUMBPOSITION, 37, 100, 0, 42, 0},
        {"thumb track", SB_THUMBTRACK, 37, 100, 0, 77, 0},
        {"end scroll keeps the value, held to the range", SB_ENDSCROLL, 150, 100, 0, 100, 2},
        {"end scroll inside", SB_ENDSCROLL, 20, 100, 0, 20, 0},
        {"an unknown code is end scroll", 9, -3, 100, 0, 0, 4},
        {"a negative code is unknown too", static_cast<WPARAM>(-1), 70, 100, 0, 70, 0},
        {"the sum wraps at 16 bits", SB_PAGEUP, 32765, 32767, -32768, -32761, 0},
        {"min above max: the upper bound wins", SB_LINEUP, 20, 10, 50, 10, 2},
        {"min above max: below both", SB_LINEDOWN, 5, 10, 50, 50, 4},
        {"min above max: between them, below min", SB_ENDSCROLL, 30, 10, 50, 10, 2},
    };
    for (const Case& c : kCases) {
        // Steps of 1 and 10, the two bounds, then the thumb values 42 and 77, which differ so that
        // a mix-up shows. Status starts at 0xFF, so an expected 0 proves that the call wrote it.
        SpinRange range{1, -1, 10, -10, c.maxValue, c.minValue, 42, 77, 0xFF};
        EXPECT_EQ(ApplySpinCode(c.code, c.value, &range), c.result) << c.what;
        EXPECT_EQ(range.status, c.status) << c.what;
    }
}

}  // namespace
