// What a window does with a message its procedure passes on.
#include <cstring>

#include "user/menu.h"
#include "user/state.h"

namespace platform::user {

namespace {

// A class background of a system colour's index + 1 (COLOR_WINDOW + 1)
// paints with that colour as the scheme has it now.
LRESULT onEraseBackground(HWND window, WPARAM wParam) {
    const Window* w = find(window);
    if (!w || w->windowClass->background == HBRUSH{}) return 0;
    RECT client;
    GetClientRect(window, &client);
    const auto background = static_cast<uint16_t>(w->windowClass->background);
    if (background > COLOR_BTNHIGHLIGHT + 1) {
        FillRect(static_cast<HDC>(wParam), &client, w->windowClass->background);
        return 1;
    }
    const HBRUSH brush = CreateSolidBrush(GetSysColor(static_cast<int16_t>(background - 1)));
    if (brush == HBRUSH{}) return 0;
    FillRect(static_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
}

LRESULT onPaint(HWND window) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
}

// The client area shows the class's cursor; the frame and caption the arrow.
LRESULT onSetCursor(HWND window, LPARAM lParam) {
    const Window* w = find(window);
    if (!w) return FALSE;
    if (LOWORD(static_cast<DWORD>(lParam)) != HTCLIENT) {
        SetCursor(kArrowCursor);
        return TRUE;
    }
    if (w->windowClass->cursor == HCURSOR{}) return FALSE;
    SetCursor(w->windowClass->cursor);
    return TRUE;
}

// Alt+F4 is the Close item's key, so it does nothing while that item is grey.
LRESULT onSysKeyDown(HWND window, WPARAM key, LPARAM lParam) {
    const bool alt = (static_cast<DWORD>(lParam) & 0x20000000u) != 0;
    const HWND top = topLevelOf(window);
    if (alt && key == VK_F4 && systemCommandEnabled(top, SC_CLOSE))
        SendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// Alt+Space opens the system menu of the window the key was typed in.
LRESULT onSysChar(HWND window, WPARAM ch) {
    if (ch == ' ') SendMessage(topLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, ' ');
    return 0;
}

LRESULT onSysCommand(HWND window, WPARAM command, LPARAM lParam) {
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(window, WM_CLOSE, 0, 0);
            break;
        case SC_MOUSEMENU:
            trackSystemMenu(window);
            break;
        case SC_KEYMENU:
            // The menu bar's keys (Alt alone, F10) open nothing: no window
            // here has a menu bar.
            if (lParam == ' ') trackSystemMenu(window);
            break;
        default:
            break;
    }
    return 0;
}

// A press on the system-menu box opens the menu.
LRESULT onNcLeftButtonDown(HWND window, WPARAM hit, LPARAM lParam) {
    if (static_cast<LRESULT>(hit) == HTSYSMENU)
        SendMessage(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
    return 0;
}

// The caption shows whether the window is active; the frame is redrawn at
// once in the new colours.
LRESULT onNcActivate(HWND window, WPARAM active) {
    Window* w = find(window);
    if (!w) return TRUE;
    const bool look = active != 0;
    if (w->activeLook != look) {
        w->activeLook = look;
        if (hasNonClientArea(*w) && isShown(*w)) paintNonClient(window);
    }
    return TRUE;
}

LRESULT onNcHitTest(HWND window, LPARAM lParam) {
    const Window* w = find(window);
    if (!w) return HTNOWHERE;
    const auto x = static_cast<int16_t>(LOWORD(lParam));
    const auto y = static_cast<int16_t>(HIWORD(lParam));
    return hitTestNonClient(*w, x, y);
}

LRESULT onSetText(HWND window, LPARAM lParam) {
    if (Window* w = find(window)) w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    return TRUE;
}

LRESULT onGetText(HWND window, WPARAM size, LPARAM lParam) {
    const Window* w = find(window);
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!w || !buffer || size == 0) return 0;
    const size_t count = std::min<size_t>(w->text.size(), size - 1u);
    std::memcpy(buffer, w->text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

}  // namespace

}  // namespace platform::user

using namespace platform::user;

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (cs && cs->lpszName) onSetText(window, reinterpret_cast<LPARAM>(cs->lpszName));
            return TRUE;
        }
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_ERASEBKGND:
            return onEraseBackground(window, wParam);
        case WM_PAINT:
            return onPaint(window);
        case WM_SETCURSOR:
            return onSetCursor(window, lParam);
        case WM_ACTIVATE:
            if (wParam != WA_INACTIVE) SetFocus(window);
            return 0;
        case WM_NCACTIVATE:
            return onNcActivate(window, wParam);
        case WM_NCPAINT:
            paintNonClient(window);
            return 0;
        case WM_NCHITTEST:
            return onNcHitTest(window, lParam);
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_NCLBUTTONDOWN:
            return onNcLeftButtonDown(window, wParam, lParam);
        case WM_SYSKEYDOWN:
            return onSysKeyDown(window, wParam, lParam);
        case WM_SYSCHAR:
            return onSysChar(window, wParam);
        case WM_SYSCOMMAND:
            return onSysCommand(window, wParam, lParam);
        case WM_SETTEXT:
            return onSetText(window, lParam);
        case WM_GETTEXT:
            return onGetText(window, wParam, lParam);
        case WM_GETTEXTLENGTH: {
            const Window* w = find(window);
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        default:
            return 0;
    }
}
