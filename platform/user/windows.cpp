// Window handles and the life of a window: creation, showing, enabling,
// moving and destruction. Owned windows go before their owner.
#include <algorithm>
#include <vector>

#include "core/faults.h"
#include "core/trace.h"
#include "display/backend.h"
#include "gdi/dc.h"
#include "user/dialog.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

constexpr uint16_t kFirstWindowHandle = 3;  // handles 1 and 2 never name a window

Window* allocate(const WindowClass& cls) {
    State& s = state();
    size_t slot = 0;
    while (slot < s.windows.size() && s.windows[slot]) ++slot;
    if (slot + kFirstWindowHandle > 0xFFFF) return nullptr;
    if (slot == s.windows.size()) s.windows.emplace_back();
    s.windows[slot] = std::make_unique<Window>();
    Window* w = s.windows[slot].get();
    w->handle = HWND{static_cast<uint16_t>(slot + kFirstWindowHandle)};
    w->windowClass = &cls;
    w->procedure = cls.procedure;
    w->extraBytes.assign(static_cast<size_t>(std::max<int16_t>(cls.windowExtra, 0)), 0);
    return w;
}

void release(HWND handle) {
    State& s = state();
    const size_t slot = static_cast<uint16_t>(handle) - kFirstWindowHandle;
    if (slot < s.windows.size()) s.windows[slot].reset();
}

void traceShown(const Window& w) {
    if (w.isChild()) return;
    if (isDialog(w.handle)) return traceDialogShown(w.handle);
    trace::Event("window-show")
        .num("hwnd", static_cast<uint16_t>(w.handle))
        .text("class", w.windowClass->name)
        .text("caption", w.text)
        .raw("rect", describeRect(w.rect))
        .num("topmost", w.isTopmost() ? 1 : 0);
}

void traceHidden(const Window& w) {
    if (w.isChild()) return;
    trace::Event("window-hide").num("hwnd", static_cast<uint16_t>(w.handle));
}

// Sends WM_SETCURSOR to the window under the cursor, as a mouse event would,
// so a window that appears under the cursor, or that a window going away
// uncovers there, sets its cursor at once.
void refreshCursorShape() {
    const POINT p = cursorPosition();
    const HWND under = windowAt(p.x, p.y);
    Window* w = find(under);
    if (!w) return;
    const LRESULT hit = SendMessage(under, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    if (find(under))
        SendMessage(under, WM_SETCURSOR, static_cast<WPARAM>(under),
                    MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void setVisible(Window& w, bool visible) {
    if (((w.style & WS_VISIBLE) != 0) == visible) return;
    if (visible)
        w.style |= WS_VISIBLE;
    else
        w.style &= ~WS_VISIBLE;
    bumpLayout();
    if (visible) {
        traceShown(w);
        if (!w.isChild()) display::backend().windowShown();
    } else {
        traceHidden(w);
    }
    // A child of a hidden window changes nothing on the screen: a dialog's
    // controls are made visible before the dialog is placed and shown.
    if (const Window* parent = w.isChild() ? find(w.parent) : nullptr; parent && !isShown(*parent))
        return;
    invalidateScreenArea(w.rect);
}

// Where the activation goes when the active window leaves: to its owner
// while that is still there to take it, else nowhere.
HWND successorOf(const Window& leaving) {
    const Window* owner = find(leaving.owner);
    if (!owner || owner->destroying || !isShown(*owner)) return HWND{};
    return owner->handle;
}

void destroyTree(HWND handle);

void sendDestroy(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    Window* w = find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) destroyTree(child);
}

void destroyTree(HWND handle) {
    Window* w = find(handle);
    if (!w || w->destroying) return;
    w->destroying = true;
    sendDestroy(handle);
    if ((w = find(handle)) == nullptr) return;
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    if ((w = find(handle)) == nullptr) return;
    State& s = state();
    if (s.focus == handle) s.focus = HWND{};
    if (s.active == handle) s.active = HWND{};
    // The handle may name a new window later: it must not inherit the capture.
    if (s.input.capture == handle) s.input.capture = HWND{};
    killTimersOf(handle);
    removeMessagesOf(handle);
    dropInputOf(handle);
    gdi::closeDcsOfWindow(handle);
    if (Window* parent = find(w->parent)) std::erase(parent->children, handle);
    std::erase(s.topLevel, handle);
    // A window made while its owner was being destroyed outlives it: it
    // must not keep a handle that a new window may be given.
    for (auto& other : s.windows)
        if (other && other->owner == handle) other->owner = HWND{};
    release(handle);
    bumpLayout();
}

Rect placed(const Window& w, int x, int y, int width, int height) {
    int left = x, top = y;
    if (w.isChild()) {
        const Rect origin = clientAreaOf(*find(w.parent));
        left += origin.left;
        top += origin.top;
    }
    return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

// WM_MOVE tells where the client area is: on the screen for a top-level
// window, in the parent's client area for a child.
LPARAM clientOrigin(const Window& w) {
    Rect client = clientAreaOf(w);
    if (w.isChild()) {
        const Rect parent = clientAreaOf(*find(w.parent));
        client = client.offset(-parent.left, -parent.top);
    }
    return MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top));
}

void moveDescendants(const Window& w, int dx, int dy) {
    std::vector<HWND> pending = w.children;
    while (!pending.empty()) {
        Window* c = find(pending.back());
        pending.pop_back();
        if (!c) continue;
        c->rect = c->rect.offset(dx, dy);
        pending.insert(pending.end(), c->children.begin(), c->children.end());
    }
}

bool sendCreation(HWND handle, CREATESTRUCT& cs) {
    const LPARAM createParam = reinterpret_cast<LPARAM>(&cs);
    return SendMessage(handle, WM_NCCREATE, 0, createParam) && find(handle) &&
           SendMessage(handle, WM_CREATE, 0, createParam) != -1 && find(handle);
}

}  // namespace

Window* find(HWND handle) {
    const size_t value = static_cast<uint16_t>(handle);
    if (value < kFirstWindowHandle) return nullptr;
    State& s = state();
    const size_t slot = value - kFirstWindowHandle;
    return slot < s.windows.size() ? s.windows[slot].get() : nullptr;
}

bool isWindow(HWND window) {
    return find(window) != nullptr;
}

HWND topLevelOf(HWND window) {
    Window* w = find(window);
    while (w && w->isChild() && find(w->parent)) w = find(w->parent);
    return w ? w->handle : HWND{};
}

bool isShown(const Window& window) {
    for (const Window* w = &window; w; w = find(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->isChild()) return true;
    }
    return false;
}

bool takesInput(const Window& window) {
    for (const Window* w = &window; w; w = w->isChild() ? find(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return false;
    return true;
}

bool matchesWindowFilter(HWND candidate, HWND filter) {
    if (filter == HWND{}) return true;
    for (Window* w = find(candidate); w; w = w->isChild() ? find(w->parent) : nullptr)
        if (w->handle == filter) return true;
    return false;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    return createWindowWith(nullptr, exStyle, className, windowName, style, x, y, width, height,
                            parent, menu, instance, param);
}

namespace platform::user {

HWND createWindowWith(std::unique_ptr<ClassData> creationData, DWORD exStyle, LPCSTR className,
                      LPCSTR windowName, DWORD style, int16_t x, int16_t y, int16_t width,
                      int16_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    const WindowClass* cls = findClass(className, instance);
    if (!cls) return HWND{};
    if ((style & WS_CHILD) && !find(parent)) return HWND{};
    if (faults::shouldFail(faults::Kind::CreateWindow)) return HWND{};
    Window* w = allocate(*cls);
    if (!w) return HWND{};
    const HWND handle = w->handle;
    w->creationData = std::move(creationData);
    w->instance = instance;
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    if (w->isChild()) {
        w->parent = parent;
        w->id = static_cast<UINT>(menu);
        find(parent)->children.push_back(handle);  // later children lie below
    } else {
        w->owner = topLevelOf(parent);
        insertTopLevel(handle);
    }
    w->rect = placed(*w, x, y, width, height);
    bumpLayout();

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    const bool created = sendCreation(handle, cs);
    if (Window* made = find(handle)) made->creationData.reset();
    if (!created) {
        DestroyWindow(handle);
        return HWND{};
    }
    const Rect client = clientAreaOf(*find(handle));
    SendMessage(handle, WM_SIZE, 0, MAKELPARAM(client.width(), client.height()));
    if (!find(handle)) return HWND{};
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return find(handle) ? handle : HWND{};
}

}  // namespace platform::user

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

BOOL DestroyWindow(HWND window) {
    Window* w = find(window);
    if (!w || w->destroying) return w ? TRUE : FALSE;
    const bool uncovers = (w->style & WS_VISIBLE) && !w->isChild();
    if (w->style & WS_VISIBLE) {
        SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
        if ((w = find(window)) == nullptr) return TRUE;
        setVisible(*w, false);
    }
    // Owned windows go first, as their owner is about to disappear.
    w->destroying = true;
    for (HWND o : ownedWindows(window)) DestroyWindow(o);
    if ((w = find(window)) == nullptr) return TRUE;
    w->destroying = false;
    if (state().active == window) activate(successorOf(*w), true);
    destroyTree(window);
    if (uncovers) refreshCursorShape();
    return TRUE;
}

BOOL ShowWindow(HWND window, int16_t command) {
    Window* w = find(window);
    if (!w) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if ((w = find(window)) == nullptr) return FALSE;
        setVisible(*w, show);
        const bool topLevel = !w->isChild();
        if (topLevel) {
            if (show && command != SW_SHOWNA && !(w->style & WS_DISABLED))
                activate(window, false);
            else if (!show && state().active == window)
                activate(successorOf(*w), true);
        }
        // A top-level window that goes uncovers the one beneath it, which
        // sets its own cursor there at once, as the new window does.
        if (show || topLevel) refreshCursorShape();
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindow(HWND window) {
    return find(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    Window* w = find(window);
    return w && isShown(*w) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    Window* w = find(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = find(window);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the focus. A focused child of it
        // keeps it but, taking no input, gets no keys.
        if (state().focus == window) SetFocus(HWND{});
        SendMessage(window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND GetParent(HWND window) {
    Window* w = find(window);
    if (!w) return HWND{};
    return w->isChild() ? w->parent : w->owner;
}

BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint) {
    Window* w = find(window);
    if (!w) return FALSE;
    const Rect old = w->rect;
    const Rect moved = placed(*w, x, y, width, height);
    const int dx = moved.left - old.left, dy = moved.top - old.top;
    w->rect = moved;
    moveDescendants(*w, dx, dy);  // children keep their place in their parent
    w->update.clear();
    bumpLayout();
    if (isShown(*w)) {
        invalidateScreenArea(old);
        invalidateScreenArea(moved);
    }
    (void)repaint;  // the uncovered and the new area are redrawn either way
    if (dx || dy) SendMessage(window, WM_MOVE, 0, clientOrigin(*w));
    if ((w = find(window)) != nullptr &&
        (old.width() != moved.width() || old.height() != moved.height())) {
        const Rect client = clientAreaOf(*w);
        SendMessage(window, WM_SIZE, 0, MAKELPARAM(client.width(), client.height()));
    }
    return TRUE;
}
