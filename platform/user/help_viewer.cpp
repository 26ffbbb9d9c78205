/*
 * Shows one help topic at a time in a single window that is reused from topic to topic. The
 * caption, title and text come in together; title and text are copied into a shared record before
 * the window is measured, because both the sizing and the later painting read them from there.
 * Destroying the window clears the recorded handle but leaves the texts, which the next topic
 * replaces.
 */
#include "user/help_viewer.h"

#include <algorithm>

namespace platform::user {

namespace {

const char kClassName[] = "HelpViewer";
constexpr int16_t kWidth = 400;
constexpr int16_t kMargin = 8;

struct Viewer {
    HWND window{};
    std::string title;
    std::string text;
};

Viewer& viewer() {
    static Viewer v;
    return v;
}

void onPaint(HWND window) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    area.left += kMargin;
    area.top += kMargin;
    area.right -= kMargin;
    area.bottom -= kMargin;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 128));
    const UINT format = DT_WORDBREAK | DT_NOPREFIX;
    // DrawText returns the height it used, so the text starts below the title however many lines
    // that wraps to.
    area.top += DrawText(dc, viewer().title.c_str(), -1, &area, format);
    area.top += kMargin;
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, viewer().text.c_str(), -1, &area, format);
    EndPaint(window, &paint);
}

LRESULT viewerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            onPaint(window);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            // Comparing first keeps the record intact when the window being destroyed is not the
            // recorded one.
            if (viewer().window == window) viewer().window = HWND{};
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

void registerViewerClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = viewerProcedure;
    wc.hInstance = HINSTANCE{};
    wc.hCursor = LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
}

// Sizes and places the viewer for its topic: as tall as the whole text needs
// at the viewer's width (at most the screen), at the screen's right edge.
void fitToTopic(HWND window) {
    const int16_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int16_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int16_t width = std::min<int16_t>(kWidth, screenWidth);
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are its width and height; what
    // remains of the window is border and caption.
    const int frameWidth = (frame.right - frame.left) - client.right;
    const int frameHeight = (frame.bottom - frame.top) - client.bottom;
    const HDC dc = GetDC(HWND{});
    RECT box{0, 0, static_cast<int16_t>(width - frameWidth - 2 * kMargin), 0};
    const UINT format = DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT;
    int needed = DrawText(dc, viewer().title.c_str(), -1, &box, format) + kMargin;
    // DT_CALCRECT may have changed the box to the title's own width, so the full width is set
    // again before the text is measured. With a frame 2 pixels wide this is 400 - 2 - 16 = 382.
    box.right = static_cast<int16_t>(width - frameWidth - 2 * kMargin);
    needed += DrawText(dc, viewer().text.c_str(), -1, &box, format);
    ReleaseDC(HWND{}, dc);
    // A margin stays free above and below: on a screen 480 high the window is at most 464.
    const int height = std::min(needed + 2 * kMargin + frameHeight, screenHeight - 2 * kMargin);
    // On a screen 640 wide x is 640 - 400 - 8 = 232; one narrower than the viewer and its margin
    // gives 0.
    const int x = std::max(0, screenWidth - width - kMargin);
    MoveWindow(window, static_cast<int16_t>(x), kMargin, width, static_cast<int16_t>(height), TRUE);
}

}  // namespace

bool showHelpTopic(const std::string& caption, const std::string& title, const std::string& text) {
    Viewer& v = viewer();
    v.title = title;
    v.text = text;
    if (IsWindow(v.window)) {
        SetWindowText(v.window, caption.c_str());
        fitToTopic(v.window);
        // A new topic can need the same size as the old one, so the repaint is requested
        // explicitly.
        InvalidateRect(v.window, nullptr, TRUE);
        return IsWindowVisible(v.window) != FALSE;
    }
    // The class stays registered after the first opening; a later
    // registration fails and creating the window shows whether it is there.
    registerViewerClass();
    // The size given here is provisional. Without WS_VISIBLE the window stays hidden until it has
    // been fitted to its topic.
    v.window = CreateWindow(kClassName, caption.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0,
                            0, kWidth, kWidth, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    if (!IsWindow(v.window)) {
        v.window = HWND{};
        return false;
    }
    fitToTopic(v.window);
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(v.window, SW_SHOWNA);
    UpdateWindow(v.window);
    return IsWindowVisible(v.window) != FALSE;
}

void closeHelpViewer() {
    if (IsWindow(viewer().window)) DestroyWindow(viewer().window);
    viewer().window = HWND{};
}

// Sends no message to the window and drops the stored texts as well.
void forgetHelpViewer() {
    viewer() = Viewer{};
}

HWND helpViewerWindow() {
    return IsWindow(viewer().window) ? viewer().window : HWND{};
}

}  // namespace platform::user
