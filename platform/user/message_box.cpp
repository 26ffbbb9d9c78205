// MessageBox: a dialog the manager builds for the text it is given, with an
// optional stock icon and OK (or OK and Cancel), sized to its text, centred
// on the screen, OK the default button.
#include <algorithm>
#include <optional>
#include <string>

#include "core/trace.h"
#include "user/dialog.h"
#include "user/dialog_units.h"
#include "user/draw_text.h"

namespace platform::user {

namespace {

// Lays a message box out in pixels as a dialog template and runs it modally. layOut measures the
// text, places icon, text and buttons through item, which converts to dialog units, and sets the
// size of the whole. MessageBox hands the template to createDialog together with a pointer to a
// Box, which messageBoxProcedure reads at WM_INITDIALOG to load the icon before it centres and
// shows the window. A button press then ends the dialog through EndDialog.
constexpr UINT kButtonsMask = 0x000F;
// The type packs the button set into its low four bits and the icon into the next four: 0x31
// splits into 0x01 and 0x30.
constexpr UINT kIconMask = 0x00F0;
constexpr WORD kIconId = 100;
constexpr WORD kTextId = 101;

// Pixel measures of the layout; every one is even, so it is a whole number
// of dialog units.
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 16;

// WS_VISIBLE is left out, so the box is not seen before WM_INITDIALOG has put it in the middle.
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;

// Lives on the stack of MessageBox, which does not return before the dialog has ended.
struct Box {
    UINT type = 0;
};

// Two pixels make a unit, and odd sizes round up so that nothing is cut off: 33 pixels become 17
// units, or 34 pixels.
int16_t units(int pixels) {
    return static_cast<int16_t>((pixels + 1) / 2);
}

// Both layOut and WM_INITDIALOG ask this, so an icon is set exactly when the template has a
// control for it. Other icon bits mean no icon, and no room is kept for one.
std::optional<WORD> stockIconOf(UINT type) {
    switch (type & kIconMask) {
        case MB_ICONHAND:
            return IDI_HAND;
        case MB_ICONQUESTION:
            return IDI_QUESTION;
        case MB_ICONEXCLAMATION:
            return IDI_EXCLAMATION;
        case MB_ICONASTERISK:
            return IDI_ASTERISK;
        default:
            return std::nullopt;
    }
}

bool hasCancel(UINT type) {
    return (type & kButtonsMask) == MB_OKCANCEL;
}

DialogItemTemplate item(const char* className, std::string text, WORD id, DWORD style, int x, int y,
                        int width, int height) {
    DialogItemTemplate i;
    i.className = className;
    i.text = std::move(text);
    i.id = id;
    i.style = kChildStyle | style;
    i.x = units(x);
    i.y = units(y);
    i.cx = units(width);
    i.cy = units(height);
    return i;
}

// The text wraps at three quarters of the screen's width.
RECT measure(const std::string& text) {
    // A screen 640 wide gives 480 - 24 = 456 pixels; the floor of 64 below keeps the width usable
    // on a very narrow screen.
    const int widest = GetSystemMetrics(SM_CXSCREEN) * 3 / 4 - 2 * kMargin;
    const RECT box{0, 0, static_cast<int16_t>(std::max(widest, 64)), 0};
    const HDC dc = GetDC(HWND{});
    // DT_NOPREFIX matches the SS_NOPREFIX of the text control: an ampersand is measured as the
    // character that will be drawn.
    const RECT r = measureText(dc, text, box, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    ReleaseDC(HWND{}, dc);
    return r;
}

DialogTemplate layOut(const std::string& text, const std::string& caption, UINT type) {
    DialogTemplate t;
    t.style = kBoxStyle;
    t.caption = caption;
    t.pointSize = 8;
    t.faceName = "System";
    const auto icon = stockIconOf(type);
    int textLeft = kMargin;
    int contentBottom = kMargin;
    if (icon) {
        t.items.push_back(
            item("STATIC", "", kIconId, SS_ICON, kMargin, kMargin, kIconSize, kIconSize));
        textLeft += kIconSize + kMargin;
        contentBottom = kMargin + kIconSize;
    }
    const RECT extent = measure(text);
    const int textWidth = extent.right - extent.left;
    // The floor of 16 keeps a line's room when the text is empty.
    const int textHeight = std::max(extent.bottom - extent.top, 16);
    // A short text stands level with the middle of the icon.
    const int textTop = icon ? kMargin + std::max(0, (kIconSize - textHeight) / 2) : kMargin;
    t.items.push_back(item("STATIC", text, kTextId, SS_LEFT | SS_NOPREFIX, textLeft, textTop,
                           textWidth + 2, textHeight));
    contentBottom = std::max(contentBottom, textTop + textHeight);

    const int buttons = hasCancel(type) ? 2 : 1;
    const int buttonsWidth = buttons * kButtonWidth + (buttons - 1) * kButtonGap;
    // The buttons set the least width: 80 + 24 = 104 with OK alone, 176 + 24 = 200 with Cancel.
    const int clientWidth = std::max(textLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin);
    const int buttonTop = contentBottom + kMargin;
    // Rounded down to an even pixel, a whole number of units: a client width of 203 with one
    // button gives 123 / 2 = 61, then 60.
    int buttonLeft = (clientWidth - buttonsWidth) / 2 / 2 * 2;
    t.items.push_back(item("BUTTON", "OK", static_cast<WORD>(IDOK),
                           BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, buttonLeft, buttonTop,
                           kButtonWidth, kButtonHeight));
    if (hasCancel(type)) {
        buttonLeft += kButtonWidth + kButtonGap;
        t.items.push_back(item("BUTTON", "\xb7\xac\xdd\xbe\xd9", static_cast<WORD>(IDCANCEL),
                               BS_PUSHBUTTON | WS_TABSTOP, buttonLeft, buttonTop, kButtonWidth,
                               kButtonHeight));
    }
    t.cx = units(clientWidth);
    t.cy = units(buttonTop + kButtonHeight + kMargin);
    return t;
}

// Uses the size of the finished window, caption and frame included, which the template does not
// know; so it runs once the window exists.
void centreOnScreen(HWND box) {
    RECT r;
    GetWindowRect(box, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    MoveWindow(box, static_cast<int16_t>((GetSystemMetrics(SM_CXSCREEN) - width) / 2),
               static_cast<int16_t>((GetSystemMetrics(SM_CYSCREEN) - height) / 2),
               static_cast<int16_t>(width), static_cast<int16_t>(height), FALSE);
}

BOOL messageBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            // The pointer MessageBox passed to createDialog as the last argument.
            const auto* info = reinterpret_cast<const Box*>(lParam);
            if (const auto icon = stockIconOf(info->type))
                SendDlgItemMessage(
                    box, kIconId, STM_SETICON,
                    static_cast<WPARAM>(LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(*icon))), 0);
            centreOnScreen(box);
            ShowWindow(box, SW_SHOWNORMAL);
            return TRUE;
        }
        case WM_COMMAND:
            // Escape and the Close command of a box without Cancel answer
            // with the one button it has.
            if (wParam == IDOK || wParam == IDCANCEL) {
                const bool cancel = wParam == IDCANCEL && GetDlgItem(box, IDCANCEL) != HWND{};
                EndDialog(box, cancel ? IDCANCEL : IDOK);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int16_t MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string body = text ? text : "";
    // Only a null caption gets the default title; an empty one stays empty.
    const std::string title = caption ? caption : "\x83\x47\x83\x89\x81\x5B";  // エラー
    const DialogTemplate layout = layOut(body, title, type);
    Box info{type};
    const HWND box = createDialog(HINSTANCE{}, layout, owner, &messageBoxProcedure, "",
                                  reinterpret_cast<LPARAM>(&info));
    // 0 reports that no box could be made; it differs from both IDOK and IDCANCEL.
    if (box == HWND{}) return 0;
    // Recorded before the modal loop starts, so the entry is there while the box still waits for
    // an answer.
    trace::Event("messagebox")
        .num("hwnd", static_cast<uint16_t>(box))
        .text("caption", title)
        .text("text", body)
        .hex("style", type);
    return runModalDialog(box, owner);
}
