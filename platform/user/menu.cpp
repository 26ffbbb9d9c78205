// The system menu: each window's own copy once GetSystemMenu asks for one,
// the rule Alt+F4 follows, and the popup that shows the menu, run inside
// the caller in the one modal loop with MSGF_MENU. The popup never takes the
// activation, so the window whose menu it is stays active (a dialog that
// refuses deactivation keeps its caption colour).
#include "user/menu.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "user/draw_text.h"
#include "user/icons.h"
#include "user/internal.h"
#include "user/mnemonic.h"
#include "user/modal_loop.h"
#include "user/paint_kit.h"
#include "user/state.h"
#include "user/system_colours.h"

namespace platform::user {

namespace {

constexpr UINT kByPosition = 0x0400;  // MF_BYPOSITION

// Row heights are shared by layout, painting and hit testing through heightOf, so a change here
// moves all three together.
constexpr int kItemHeight = 20;
constexpr int kSeparatorHeight = 8;
constexpr int kLeftPad = 16;
constexpr int kRightPad = 16;
constexpr int kKeyGap = 32;

constexpr COLORREF kMenuColour = sysColour(SysColour::Menu);
constexpr COLORREF kMenuText = sysColour(SysColour::MenuText);
constexpr COLORREF kGrayText = sysColour(SysColour::GrayText);
constexpr COLORREF kHighlight = sysColour(SysColour::Highlight);
constexpr COLORREF kHighlightText = sysColour(SysColour::HighlightText);

// The system menu of a dialog-framed window: Move and Close.
std::vector<MenuItem> defaultSystemMenu() {
    // The Close text is split after \x1e because C is a hexadecimal digit and would otherwise be
    // read as part of the escape; M is not one, so the Move text needs no split.
    return {
        {SC_MOVE, "\x88\xda\x93\xae(\x1eM)", MF_ENABLED},  // 移動(M)
        {SC_CLOSE,
         "\x95\xc2\x82\xb6\x82\xe9(\x1e"
         "C)\tAlt+F4",
         MF_ENABLED},  // 閉じる(C)
    };
}

bool hasSystemMenu(HWND window) {
    const Window* w = find(window);
    return w && (w->style & WS_SYSMENU);
}

// A system menu's handle is its window's handle value: the platform has no
// other menus.
Window* windowOfMenu(HMENU menu) {
    // The handle is narrowed to 16 bits and looked up as a window, so a null result means the
    // window is gone or never existed.
    return find(static_cast<HWND>(static_cast<uint16_t>(menu)));
}

// --- The popup ---

struct Tracker {
    HWND owner{};
    HWND popup{};
    std::vector<MenuItem> items;
    // Empty until an item is highlighted; it never holds a separator's index.
    std::optional<size_t> selected;
    bool done = false;
    // Stays 0 when the menu is dismissed, which works as "nothing chosen" because only separators
    // have id 0.
    UINT chosen = 0;
};

// Lets the window procedure reach the running menu. It points at a local of trackSystemMenu, so it
// is set only while that call is running.
Tracker*& currentTracker() {
    static Tracker* current = nullptr;
    return current;
}

int heightOf(const MenuItem& item) {
    return item.separator() ? kSeparatorHeight : kItemHeight;
}

// Text without a tab gives an empty key: the default Close item splits into its label and
// "Alt+F4", the Move item into its label and "".
std::pair<std::string, std::string> splitKey(const std::string& text) {
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, ""};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

int textWidth(HDC dc, const std::string& text) {
    const RECT r = measureText(dc, text, RECT{}, DT_SINGLELINE);
    return r.right - r.left;
}

struct Layout {
    int width = 0;
    int height = 0;
};

Layout layOut(const std::vector<MenuItem>& items) {
    // The popup does not exist yet, so the text is measured on a DC of no window.
    const HDC dc = GetDC(HWND{});
    int label = 0, key = 0, height = 0;
    for (const MenuItem& item : items) {
        height += heightOf(item);
        if (item.separator()) continue;
        const auto [left, right] = splitKey(item.text);
        label = std::max(label, textWidth(dc, left));
        key = std::max(key, textWidth(dc, right));
    }
    ReleaseDC(HWND{}, dc);
    // The key column and its gap take room only if some item has a key. With a label of 60 and a
    // key of 50 the width is 16 + 60 + 32 + 50 + 16 = 174; without keys it is 92.
    return {kLeftPad + label + (key ? kKeyGap + key : 0) + kRightPad, height};
}

// The item under a point of the popup's client area.
std::optional<size_t> itemAt(const Tracker& t, int y) {
    int top = 0;
    for (size_t i = 0; i < t.items.size(); ++i) {
        const int bottom = top + heightOf(t.items[i]);
        // A row owns its top edge but not its bottom: with two items, y = 20 falls in the second.
        // Separators, and points above or below the rows, give no item.
        if (y >= top && y < bottom)
            return t.items[i].separator() ? std::nullopt : std::optional<size_t>(i);
        top = bottom;
    }
    return std::nullopt;
}

void paintItems(HWND popup, Painter& painter, const Tracker& t) {
    const Rect client = clientBox(popup);
    painter.fill(client, kMenuColour);
    int top = 0;
    for (size_t i = 0; i < t.items.size(); ++i) {
        const MenuItem& item = t.items[i];
        const Rect row{0, top, client.right, top + heightOf(item)};
        top = row.bottom;
        if (item.separator()) {
            painter.horizontal(0, client.right, (row.top + row.bottom) / 2, kMenuText);
            continue;
        }
        const bool selected = t.selected == i;
        if (selected) painter.fill(row, kHighlight);
        // Grey wins over the highlight's text colour, so a disabled item under the selection shows
        // grey text on the highlighted row.
        const COLORREF ink = !item.enabled() ? kGrayText : selected ? kHighlightText : kMenuText;
        const auto [label, key] = splitKey(item.text);
        const RECT text = toRECT(Rect{kLeftPad, row.top, client.right - kRightPad, row.bottom});
        drawTextInColour(painter.dc(), label, text, DT_SINGLELINE | DT_VCENTER, ink);
        if (!key.empty())
            drawTextInColour(painter.dc(), key, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT, ink);
    }
}

void paintPopup(HWND popup, const Tracker& t) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(popup, &paint);
    {
        // The inner block ends the Painter before EndPaint gives up the DC it draws on.
        Painter painter(dc);
        paintItems(popup, painter, t);
    }
    EndPaint(popup, &paint);
}

}  // namespace

LRESULT menuPopupProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (const Tracker* t = currentTracker(); t && t->popup == popup) {
                paintPopup(popup, *t);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // the whole popup is painted at WM_PAINT
        case WM_MOUSEACTIVATE:
            // If a click activated the popup, the owner would lose the activation and the modal
            // loop would end before the item could be chosen.
            return MA_NOACTIVATE;
        default:
            break;
    }
    return DefWindowProc(popup, message, wParam, lParam);
}

namespace {

void select(Tracker& t, std::optional<size_t> item) {
    // Mouse moves within one row come through here repeatedly; only a real change causes a
    // repaint.
    if (item == t.selected) return;
    t.selected = item;
    InvalidateRect(t.popup, nullptr, FALSE);
}

void moveSelection(Tracker& t, bool down) {
    const size_t count = t.items.size();
    // With no selection the start is one step before the wanted end: going down from count - 1
    // wraps to 0, going up from 0 wraps to count - 1.
    size_t at = t.selected ? *t.selected : (down ? count - 1 : 0);
    // At most one full turn, so a menu of nothing but separators keeps its selection instead of
    // looping for ever.
    for (size_t tried = 0; tried < count; ++tried) {
        at = down ? (at + 1) % count : (at + count - 1) % count;
        if (!t.items[at].separator()) return select(t, at);
    }
}

// A grey item can be pointed at but not chosen.
void choose(Tracker& t, size_t item) {
    if (!t.items[item].enabled()) return;
    t.chosen = t.items[item].id;
    t.done = true;
}

void chooseByMnemonic(Tracker& t, uint8_t typed) {
    for (size_t i = 0; i < t.items.size(); ++i) {
        // The first match wins. If it is grey it is highlighted, but the menu stays open.
        if (!hasMnemonic(t.items[i].text, typed)) continue;
        select(t, i);
        choose(t, i);
        return;
    }
}

void onKey(Tracker& t, const MSG& msg) {
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (msg.wParam) {
                case VK_UP:
                    moveSelection(t, false);
                    break;
                case VK_DOWN:
                    moveSelection(t, true);
                    break;
                case VK_RETURN:
                    if (t.selected) choose(t, *t.selected);
                    break;
                case VK_ESCAPE:
                // These leave without setting chosen, so no command is posted.
                case VK_MENU:
                case VK_F10:
                    t.done = true;
                    break;
                default:
                    break;
            }
            break;
        case WM_CHAR:
        case WM_SYSCHAR:
            chooseByMnemonic(t, static_cast<uint8_t>(msg.wParam));
            break;
        default:
            break;
    }
}

// The mouse messages of a window's client area and of its frame.
constexpr UINT kFrameMouseFirst = 0x00A0;  // WM_NCMOUSEMOVE
constexpr UINT kFrameMouseLast = 0x00A9;   // WM_NCMBUTTONDBLCLK

// Presses and double-clicks only: a release or a move outside the popup does not dismiss it.
bool isButtonDown(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
        case 0x00A1:  // the frame's own: left, right and middle down and double-click
        case 0x00A3:
        case 0x00A4:
        case 0x00A6:
        case 0x00A7:
        case 0x00A9:
            return true;
        default:
            return false;
    }
}

void onMouse(Tracker& t, const MSG& msg) {
    RECT popupRect;
    GetWindowRect(t.popup, &popupRect);
    const bool inside = msg.pt.x >= popupRect.left && msg.pt.x < popupRect.right &&
                        msg.pt.y >= popupRect.top && msg.pt.y < popupRect.bottom;
    if (!inside) {
        if (isButtonDown(msg.message)) t.done = true;  // a click elsewhere dismisses the menu
        return;
    }
    // Rows are counted from the client area, not the window rectangle, which includes the border.
    const Rect client = clientAreaOnScreen(t.popup);
    const auto item = itemAt(t, msg.pt.y - client.top);
    // Over a separator the previous item stays highlighted.
    if (item) select(t, item);
    // The choice falls on release, so a button pressed elsewhere in the menu can be dragged to an
    // item.
    if (msg.message == WM_LBUTTONUP && item) choose(t, *item);
}

// Keys and the mouse belong to the menu while it is open; everything else
// (timers, paints) goes on as usual.
bool preprocess(Tracker& t, const MSG& msg) {
    // The range also covers key releases. onKey ignores them, but they are still reported as
    // handled, like the keys that mean nothing to the menu.
    if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR) {
        onKey(t, msg);
        return true;
    }
    const bool clientMouse = msg.message >= WM_MOUSEMOVE && msg.message <= WM_MBUTTONDBLCLK;
    const bool frameMouse = msg.message >= kFrameMouseFirst && msg.message <= kFrameMouseLast;
    if (clientMouse || frameMouse) {
        onMouse(t, msg);
        return true;
    }
    return false;
}

// Below the window's system-menu box, kept on the screen.
POINT popupPosition(HWND window, const Layout& size) {
    const Window* w = find(window);
    // The window must exist; trackSystemMenu has checked this through hasSystemMenu.
    const Rect client = clientAreaOf(*w);
    int x = client.left, y = client.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The inner max keeps the upper bound from going below 0 when the menu is wider than the
    // screen, which std::clamp does not allow. On a 640-pixel screen a width of 174 moves x = 600
    // to 466.
    x = std::clamp(x, 0, std::max(0, screenWidth - size.width));
    // Without room below, the menu goes above the window: a height of 40 at y = 470 would pass
    // 480, so with the window's top at 450 it opens at 410.
    if (y + size.height > screenHeight) y = std::max(0, w->rect.top - size.height);
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

}  // namespace

std::vector<MenuItem> systemMenuItems(HWND window) {
    const Window* w = find(window);
    // Returns a copy and does not give the window its own menu, so an open popup keeps the states
    // it started with.
    return w && w->systemMenu ? *w->systemMenu : defaultSystemMenu();
}

bool systemCommandEnabled(HWND window, UINT command) {
    if (!hasSystemMenu(window)) return true;
    for (const MenuItem& item : systemMenuItems(window))
        if (item.id == command) return item.enabled();
    return true;
}

void trackSystemMenu(HWND window) {
    // Only one menu runs at a time; a request made while one is open is ignored.
    if (!hasSystemMenu(window) || currentTracker()) return;
    Tracker t;
    t.owner = window;
    t.items = systemMenuItems(window);
    if (t.items.empty()) return;
    const Layout size = layOut(t.items);
    const POINT at = popupPosition(window, size);
    // One pixel of border round the items.
    t.popup =
        CreateWindowEx(WS_EX_TOPMOST, kMenuClassName, "", WS_POPUP | WS_BORDER, at.x, at.y,
                       static_cast<int16_t>(size.width + 2), static_cast<int16_t>(size.height + 2),
                       window, HMENU{}, HINSTANCE{}, nullptr);
    if (t.popup == HWND{}) return;
    moveSelection(t, true);
    // Set before the popup is shown, so that its first WM_PAINT finds the items.
    currentTracker() = &t;
    ShowWindow(t.popup, SW_SHOWNA);
    struct Clear {
        // A destructor does this so that the pointer is also cleared when an exception such as
        // RunStopped leaves the loop.
        ~Clear() { currentTracker() = nullptr; }
    } clear;
    ModalLoop loop(t.popup, MSGF_MENU);
    ModalLoop::Steps steps;
    // The menu goes when its window is hidden or loses the activation, as
    // the keyboard would then no longer reach it.
    steps.finished = [&t] {
        return t.done || !IsWindowVisible(t.owner) || GetActiveWindow() != t.owner;
    };
    steps.preprocess = [&t](MSG& msg) { return preprocess(t, msg); };
    loop.run(steps);
    // Messages handled during the loop may already have destroyed the popup, or the window itself,
    // hence both checks.
    if (IsWindow(t.popup)) DestroyWindow(t.popup);
    if (t.chosen && IsWindow(window)) PostMessage(window, WM_SYSCOMMAND, t.chosen, 0);
}

}  // namespace platform::user

using namespace platform::user;

HMENU GetSystemMenu(HWND window, BOOL revert) {
    if (!hasSystemMenu(window)) return HMENU{};
    Window* w = find(window);
    if (revert) {
        w->systemMenu.reset();
        return HMENU{};
    }
    // Later calls keep the existing copy and its item states. EnableMenuItem relies on this copy
    // and returns -1 until it has been made.
    if (!w->systemMenu) w->systemMenu = defaultSystemMenu();
    return static_cast<HMENU>(static_cast<uint16_t>(window));
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    Window* w = windowOfMenu(menu);
    if (!w || !w->systemMenu) return -1;
    std::vector<MenuItem>& items = *w->systemMenu;
    MenuItem* item = nullptr;
    if (flags & kByPosition) {
        // Positions count separators too; a position past the end is answered with -1.
        if (id < items.size()) item = &items[id];
    } else {
        for (MenuItem& candidate : items)
            if (candidate.id == id && !candidate.separator()) item = &candidate;
    }
    if (!item) return -1;
    const UINT previous = item->state;
    // Only the two state bits are kept, so MF_BYPOSITION is not stored. Greying an enabled item
    // returns MF_ENABLED, its state before the call.
    item->state = flags & (MF_GRAYED | MF_DISABLED);
    return static_cast<BOOL>(previous);
}
