// Points and rectangles, screen and client coordinates, the position of the
// message being handled, the colour scheme and the capture's end.
#include <gtest/gtest.h>

#include "gdi/screen.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

// Groups the coordinate tests under one name; it adds nothing to the shared fixture, whose helpers
// make the windows and the input.
class Coordinates : public UserTest {};

TEST_F(Coordinates, PtInRectTakesTheLeftAndTopEdgesButNotTheRightAndBottom) {
    const RECT r{10, 20, 15, 27};
    struct Case {
        POINT p;
        BOOL inside;
    };
    // The rectangle covers x 10 to 14 and y 20 to 26, so (14, 26) is the last point inside, while
    // x 15 or y 27 is the first outside.
    static const Case kCases[] = {{{10, 20}, TRUE},  {{14, 26}, TRUE},  {{15, 20}, FALSE},
                                  {{10, 27}, FALSE}, {{9, 22}, FALSE},  {{12, 19}, FALSE},
                                  {{14, 20}, TRUE},  {{-12, 22}, FALSE}};
    for (const Case& c : kCases) EXPECT_EQ(PtInRect(&r, c.p), c.inside) << c.p.x << "," << c.p.y;
    // Left equals right, so no x can satisfy 5 <= x < 5, although y 6 lies well between 5 and 9.
    const RECT empty{5, 5, 5, 9};
    EXPECT_FALSE(PtInRect(&empty, POINT{5, 6}));

    RECT copy;
    EXPECT_TRUE(CopyRect(&copy, &r));
    EXPECT_EQ(copy.left, 10);
    EXPECT_EQ(copy.top, 20);
    EXPECT_EQ(copy.right, 15);
    EXPECT_EQ(copy.bottom, 27);
    EXPECT_FALSE(CopyRect(&copy, nullptr));
}

TEST_F(Coordinates, ScreenAndClientCoordinatesDifferByTheClientAreasCorner) {
    // A framed, captioned window: its client area starts inside the frame.
    const HWND framed = popup(WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 30, 200, 150);
    const HWND inner = child(framed, 10, 20, 50, 40);
    RECT window;
    GetWindowRect(inner, &window);
    // The window corner serves as the client origin here, which holds only while the child has no
    // frame of its own.
    POINT p{window.left, window.top};
    ScreenToClient(inner, &p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    // A point outside the client area is still converted: -4 is simply four pixels above its top
    // edge.
    p = POINT{3, -4};
    ClientToScreen(inner, &p);
    EXPECT_EQ(p.x, window.left + 3);
    EXPECT_EQ(p.y, window.top - 4);
    // p still holds the screen position of the child's (3, -4), so the parent sees 10 + 3 = 13 and
    // 20 - 4 = 16.
    ScreenToClient(framed, &p);
    EXPECT_EQ(p.x, 13) << "the child sits at (10, 20) of its parent's client area";
    EXPECT_EQ(p.y, 16);

    DestroyWindow(inner);
    p = POINT{7, 8};
    ScreenToClient(inner, &p);
    EXPECT_EQ(p.x, 7) << "no window, no change";
    EXPECT_EQ(p.y, 8);
}

TEST_F(Coordinates, GetMessagePosIsWhereTheCursorWasWhenTheTakenMessageWasMade) {
    const HWND w = popup(WS_POPUP | WS_VISIBLE, 0, 0, 300, 200);
    pumpMessages();
    mouse(InputEvent::Kind::ButtonDown, 30, 40);
    mouse(InputEvent::Kind::MouseMove, 90, 80);  // the cursor moves on before the press is read
    MSG msg;
    // The filter takes the press out of turn and leaves two moves queued, one to the press and one
    // to (90, 80).
    ASSERT_TRUE(PeekMessage(&msg, w, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 40)));
    POINT now;
    // The cursor's own position is already the newest one, which shows that GetMessagePos reads
    // something stored with the message.
    GetCursorPos(&now);
    EXPECT_EQ(now.x, 90);

    // A look ahead is not a message taken.
    ASSERT_TRUE(PeekMessage(&msg, w, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 40)));
    ASSERT_TRUE(GetMessage(&msg, w, WM_MOUSEMOVE, WM_MOUSEMOVE));  // the move to the press
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(30, 40)));
    ASSERT_TRUE(GetMessage(&msg, w, WM_MOUSEMOVE, WM_MOUSEMOVE));
    EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELONG(90, 80)));
}

TEST_F(Coordinates, TheSchemesColoursAndAClassBackgroundOfOne) {
    struct Case {
        int16_t index;
        COLORREF colour;
    };
    // The indexes -1 and 21 give black like COLOR_BTNTEXT does, so the result alone cannot tell a
    // bad index from a black entry.
    static const Case kCases[] = {{COLOR_WINDOW, RGB(255, 255, 255)},
                                  {COLOR_BTNFACE, RGB(192, 192, 192)},
                                  {COLOR_BTNTEXT, RGB(0, 0, 0)},
                                  {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                                  {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
                                  {COLOR_APPWORKSPACE, RGB(255, 255, 255)},
                                  {-1, RGB(0, 0, 0)},
                                  {21, RGB(0, 0, 0)}};
    for (const Case& c : kCases) EXPECT_EQ(GetSysColor(c.index), c.colour) << c.index;

    // hbrBackground = COLOR_BTNFACE + 1 erases with the face colour.
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hInstance = kInstance;
    // The added 1 keeps colour index 0 apart from a null brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "FaceBackground";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND w = CreateWindow("FaceBackground", "", WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, HWND{},
                                HMENU{}, kInstance, nullptr);
    // Lets pending paint work run before the pixel is read.
    pumpMessages();
    // The point is 5 pixels inside the window on both axes, and 0xC0 is 192, the face colour's
    // value in all three channels.
    EXPECT_EQ(platform::gdi::screen().rgbAt(15, 15), 0xC0C0C0u);
    DestroyWindow(w);
}

TEST_F(Coordinates, ADestroyedWindowLeavesNoCaptureForTheNextWindowOfItsHandle) {
    const HWND first = popup();
    SetCapture(first);
    DestroyWindow(first);
    EXPECT_EQ(GetCapture(), HWND{});
    const HWND second = popup();
    // Without the reuse, a capture left on the old handle value could not show up as belonging to
    // the new window.
    EXPECT_EQ(second, first) << "the handle is used again";
    EXPECT_EQ(GetCapture(), HWND{});
}

}  // namespace
