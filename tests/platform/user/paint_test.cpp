// The paint cycle and the non-client area: what BeginPaint hands out after
// invalidating and validating, and the frame and caption really drawn.
#include <gtest/gtest.h>

#include "gdi/screen.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

// A recording class whose background is erased with `colour`.
void registerPaintedClass(LPCSTR name, COLORREF colour) {
    WNDCLASS wc;
    wc.lpfnWndProc = &testing_support::RecorderWindowProc;
    wc.hInstance = kInstance;
    wc.hbrBackground = CreateSolidBrush(colour);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// A top-level window without an owner. The casts are there because positions and sizes are 16-bit
// in this API.
HWND painted(LPCSTR className, DWORD style, int x, int y, int w, int h) {
    return CreateWindowEx(0, className, "", style, static_cast<int16_t>(x), static_cast<int16_t>(y),
                          static_cast<int16_t>(w), static_cast<int16_t>(h), HWND{}, HMENU{},
                          kInstance, nullptr);
}

// Reads the screen itself rather than a window, so whatever is on top at (x, y) counts. The value
// is 0xRRGGBB, while a COLORREF has red in its low byte: RGB(255, 0, 0) is 0x0000FF there and
// 0xFF0000 here.
uint32_t pixel(int x, int y) {
    return platform::gdi::screen().rgbAt(x, y);
}

class Paint : public UserTest {
protected:
    struct Seen {
        // Stays false if no WM_PAINT came, which the fully validated cases rely on.
        bool painted = false;
        RECT rect{};
        BOOL erase = FALSE;
    };

    // Answers WM_PAINT with BeginPaint/EndPaint and notes what it got.
    void watchPaint(HWND window) {
        // The recorder asks this about each message: true means answered with the result set here,
        // false leaves the message to it. The captured `this` stays good because TearDown clears
        // the answer before the fixture goes.
        recorder().answer = [this, window](const RecordedMessage& m, LRESULT* result) {
            if (m.window != window || m.message != WM_PAINT) return false;
            PAINTSTRUCT ps;
            // BeginPaint validates the window; without it the area would stay invalid and WM_PAINT
            // would come again and again.
            BeginPaint(window, &ps);
            seen = {true, ps.rcPaint, ps.fErase};
            EndPaint(window, &ps);
            *result = 0;
            return true;
        };
    }

    Seen seen;
};

TEST_F(Paint, BeginPaintGivesTheBoundsOfWhatIsLeftInvalidAndWhetherToErase) {
    registerPaintedClass("Brushed", RGB(255, 0, 0));
    // One row: what is invalidated, what is validated again, and what BeginPaint then hands out.
    // rect and fErase are compared only when paints is true.
    struct Case {
        const char* what;
        bool brushed;
        std::vector<RECT> invalid;  // {0,0,0,0}: the whole client area
        BOOL erase;
        std::vector<RECT> validated;
        bool paints;
        RECT rect;
        BOOL fErase;
        bool erasedBackground;
    };
    // Its right edge of 0 is what the loops below test to pass a null pointer, meaning the whole
    // client area.
    const RECT whole{0, 0, 0, 0};
    // rcPaint is the bounding box of what is left: {10,10,20,20} with {30,5,40,15} gives
    // {10,5,40,20}, and {0,0,100,50} less {0,0,50,50} gives {50,0,100,50}. fErase comes back TRUE
    // when erasing was asked for and WM_ERASEBKGND did not do it, so a class brush turns it to
    // FALSE.
    const std::vector<Case> cases = {
        {"two areas, no erasing",
         false,
         {{10, 10, 20, 20}, {30, 5, 40, 15}},
         FALSE,
         {},
         true,
         {10, 5, 40, 20},
         FALSE,
         false},
        {"the whole client area", false, {whole}, FALSE, {}, true, {0, 0, 200, 100}, FALSE, false},
        {"erasing asked, nobody erases",
         false,
         {{0, 0, 50, 50}},
         TRUE,
         {},
         true,
         {0, 0, 50, 50},
         TRUE,
         true},
        {"erasing asked, the class brush erases",
         true,
         {{0, 0, 50, 50}},
         TRUE,
         {},
         true,
         {0, 0, 50, 50},
         FALSE,
         true},
        {"part validated",
         false,
         {{0, 0, 100, 50}},
         TRUE,
         {{0, 0, 50, 50}},
         true,
         {50, 0, 100, 50},
         TRUE,
         true},
        {"all validated",
         false,
         {{0, 0, 100, 50}},
         TRUE,
         {{0, 0, 100, 50}},
         false,
         {},
         FALSE,
         false},
        {"validated whole", false, {{0, 0, 100, 50}}, TRUE, {whole}, false, {}, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND w = c.brushed ? painted("Brushed", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100)
                                 : popup(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
        pumpMessages();  // the first paint
        // Set after the first paint, so the invalid area a new window starts with is not taken for
        // the case's own.
        watchPaint(w);
        seen = {};
        recorder().clear();
        for (const RECT& r : c.invalid) InvalidateRect(w, r.right ? &r : nullptr, c.erase);
        for (const RECT& r : c.validated) ValidateRect(w, r.right ? &r : nullptr);
        pumpMessages();
        EXPECT_EQ(seen.painted, c.paints);
        if (c.paints) {
            EXPECT_EQ((std::vector<int>{seen.rect.left, seen.rect.top, seen.rect.right,
                                        seen.rect.bottom}),
                      (std::vector<int>{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}));
            EXPECT_EQ(seen.erase, c.fErase);
        }
        // One message when erasing was asked for and something is left to paint, whether or not
        // there is a brush to erase with.
        EXPECT_EQ(received(w, WM_ERASEBKGND, WM_ERASEBKGND).size(), c.erasedBackground ? 1u : 0u);
        DestroyWindow(w);
    }
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kActiveCaption = 0x000080;
constexpr uint32_t kInactiveCaption = 0xFFFFFF;
constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kClient = 0x00FF00;
constexpr uint32_t kCover = 0xFF0000;

class NonClient : public Paint {
protected:
    void SetUp() override {
        // First, because it resets the platform and the classes have to be registered after that.
        Paint::SetUp();
        registerPaintedClass("Framed", RGB(0, 255, 0));
        registerPaintedClass("Cover", RGB(255, 0, 0));
    }

    struct Point {
        const char* what;
        int x, y;
        uint32_t rgb;
    };

    static void expectPixels(const std::vector<Point>& points) {
        for (const Point& p : points) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(pixel(p.x, p.y), p.rgb) << std::hex << pixel(p.x, p.y);
        }
    }
};

// A captioned window at (100,100)-(300,220): a one-pixel frame, the caption
// from y=101 to y=117 with the line under it at 118, the system-menu box at
// its left end up to x=118, the client area from y=119.
constexpr DWORD kCaptioned = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;

TEST_F(NonClient, TheFrameAndCaptionArePaintedInTheColoursOfTheActivation) {
    // Right and bottom edges are exclusive: 100 + 200 = 300, so the frame's last column is x=299.
    const HWND w = painted("Framed", kCaptioned, 100, 100, 200, 120);
    pumpMessages();
    expectPixels({
        {"frame corner", 100, 100, kBlack},
        {"frame right", 299, 150, kBlack},
        {"caption", 200, 105, kActiveCaption},
        {"line under the caption", 200, 118, kBlack},
        {"system-menu box", 103, 103, kGrey},
        {"system-menu box's line", 118, 105, kBlack},
        {"client", 200, 150, kClient},
    });

    // Another window takes the activation: the caption turns inactive.
    const HWND other = popup(WS_POPUP | WS_VISIBLE, 400, 300, 50, 50);
    pumpMessages();
    ASSERT_EQ(GetActiveWindow(), other);
    expectPixels(
        {{"inactive caption", 200, 105, kInactiveCaption}, {"frame corner", 100, 100, kBlack}});
    // No messages are pumped before the next look: the caption has to be redrawn inside
    // SetActiveWindow.
    SetActiveWindow(w);
    expectPixels({{"active again", 200, 105, kActiveCaption}});

    // A dialog's modal frame: the outer line, then three pixels of border.
    const HWND dialog = painted("Framed", WS_POPUP | WS_VISIBLE | DS_MODALFRAME, 10, 250, 100, 60);
    pumpMessages();
    // With the left edge at 10, the line is at x=10, the border at 11 to 13 and the client area
    // from 14.
    expectPixels({{"modal frame outer line", 10, 260, kBlack},
                  {"modal frame border", 11, 260, kGrey},
                  {"modal frame border, inside", 13, 260, kGrey},
                  {"modal frame client", 14, 260, kClient}});
    DestroyWindow(dialog);
}

TEST_F(NonClient, AFrameUncoveredAloneIsRedrawnThroughNcPaintWithoutAClientPaint) {
    const HWND w = painted("Framed", kCaptioned, 100, 100, 200, 120);
    pumpMessages();
    // A cover over part of the caption only, then away again.
    const HWND cover = painted("Cover", WS_POPUP | WS_VISIBLE, 150, 90, 60, 20);
    pumpMessages();
    // The cover spans x 150 to 209 and y 90 to 109, so it hides caption pixels but stays above the
    // client area at y=119. If it did not show here, the rest would prove nothing.
    ASSERT_EQ(pixel(180, 105), kCover);
    SetActiveWindow(w);  // raised above the cover, its caption shows again
    // What SetActiveWindow sent by itself is dropped; the messages checked below come from the
    // pumping and from the cover's end.
    recorder().clear();
    pumpMessages();
    DestroyWindow(cover);
    pumpMessages();
    expectPixels({{"caption where the cover was", 180, 105, kActiveCaption},
                  {"desktop where the cover stuck out", 180, 95, 0x008080}});
    // No client pixel was covered, so a WM_PAINT would mean too much was invalidated.
    EXPECT_TRUE(received(w, WM_PAINT, WM_PAINT).empty());
    EXPECT_FALSE(received(w, WM_NCPAINT, WM_NCPAINT).empty());
}

TEST_F(NonClient, HitTestingTellsFrameCaptionAndClientApartAndClicksFollowIt) {
    const HWND w = painted("Framed", kCaptioned, 100, 100, 200, 120);
    pumpMessages();
    struct Hit {
        int x, y;
        LRESULT code;
    };
    // The window ends before x=300 and y=220: (299,219) is its last pixel and still frame,
    // (300,150) is outside.
    static const Hit hits[] = {
        {200, 150, HTCLIENT}, {200, 105, HTCAPTION}, {105, 105, HTSYSMENU},
        {100, 150, HTBORDER}, {299, 219, HTBORDER},  {300, 150, HTNOWHERE},
    };
    for (const Hit& h : hits)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(h.x, h.y)), h.code)
            << h.x << "," << h.y;

    recorder().clear();
    click(200, 105);
    click(200, 150);  // queued before the first is read: each lands where it happened
    pumpMessages();
    std::vector<RecordedMessage> buttons;
    for (const auto& m : recorder().of(w))
        if ((m.message >= WM_NCLBUTTONDOWN && m.message <= WM_NCLBUTTONDBLCLK) ||
            (m.message >= WM_LBUTTONDOWN && m.message <= WM_LBUTTONDBLCLK))
            buttons.push_back(m);
    // Non-client messages carry the hit code and screen coordinates. The client area starts at
    // (101,119), so the click at (200,150) arrives as (99,31).
    static const std::vector<ExpectedMessage> expected = {
        {WM_NCLBUTTONDOWN, Posted, HTCAPTION, MAKELPARAM(200, 105)},
        {WM_NCLBUTTONUP, Posted, HTCAPTION, MAKELPARAM(200, 105)},
        {WM_LBUTTONDOWN, Posted, MK_LBUTTON, MAKELPARAM(99, 31)},  // client coordinates
        {WM_LBUTTONUP, Posted, 0, MAKELPARAM(99, 31)},
    };
    EXPECT_EQ(compareMessages(buttons, expected), "");
}

TEST_F(NonClient, TheFrameAndCaptionShowTheArrowAndTheClientAreaTheClassCursor) {
    // An arbitrary handle: the test compares the value and needs no picture behind it.
    constexpr HCURSOR kClassCursor{0x0123};
    WNDCLASS wc;
    wc.lpfnWndProc = &testing_support::RecorderWindowProc;
    wc.hInstance = kInstance;
    wc.hCursor = kClassCursor;
    wc.lpszClassName = "Pointed";
    RegisterClass(&wc);
    painted("Pointed", kCaptioned, 100, 100, 200, 120);
    pumpMessages();
    const HCURSOR arrow = LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW));
    struct Place {
        int x, y;
        HCURSOR shape;
    };
    // Client and frame take turns, so each move has to change the cursor.
    for (const Place& p : {Place{200, 150, kClassCursor}, Place{200, 105, arrow},
                           Place{150, 200, kClassCursor}, Place{100, 150, arrow}}) {
        mouse(InputEvent::Kind::MouseMove, p.x, p.y);
        pumpMessages();
        // SetCursor returns the cursor it replaces, which tells the one shown; passing the
        // expected shape leaves it as it was when the test holds.
        const HCURSOR shown = SetCursor(p.shape);
        EXPECT_EQ(shown, p.shape) << p.x << "," << p.y;
    }
}

}  // namespace
