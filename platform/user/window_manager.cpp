// Window classes, windows, their z-order and their visible regions.
#include <cstring>
#include <string>

#include "core/trace.h"
#include "gdi/dc.h"
#include "gdi/screen.h"
#include "kernel/faults.h"
#include "user/controls/system_classes.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

// Keeps the table of windows and carries each window from creation to destruction. A handle is a
// table slot plus this constant, so lookup is plain indexing and a freed slot's handle is given
// out again. Changes to styles, rectangles and lists in the shared state are followed by
// bumpLayout() and, where the screen is affected, by invalidateScreenArea(), which fills the
// update regions of shown windows. Rectangles are in screen coordinates, for children too. A sent
// message may run program code that destroys the window, so a Window pointer must be looked up
// again from its handle afterwards.
constexpr uint16_t kFirstWindowHandle = 3;  // handles 1 and 2 never name a window

// Heights of the non-client parts, in pixels.
constexpr int kCaptionHeight = 18;
constexpr int kDialogFrame = 4;
constexpr int kBorder = 1;
constexpr DWORD kModalFrameStyle = 0x0080;  // DS_MODALFRAME

bool sameName(const std::string& a, LPCSTR b) {
    return lstrcmpi(a.c_str(), b) == 0;
}

// Takes the lowest free slot and fills in only what comes from the class. The caller still has to
// link the window into its parent's children or the top-level order.
Window* create(const WindowClass& cls) {
    State& s = state();
    size_t slot = 0;
    while (slot < s.windows.size() && s.windows[slot]) ++slot;
    // Handles have 16 bits: slot 65532 gives the last one, 65535.
    if (slot + kFirstWindowHandle > 0xFFFF) return nullptr;
    if (slot == s.windows.size()) s.windows.emplace_back();
    // The table holds pointers, so growing it leaves existing windows at their addresses.
    s.windows[slot] = std::make_unique<Window>();
    Window* w = s.windows[slot].get();
    w->handle = HWND{static_cast<uint16_t>(slot + kFirstWindowHandle)};
    w->windowClass = &cls;
    w->procedure = cls.procedure;
    // A negative size from the class counts as 0; cast directly to size_t it would become
    // enormous.
    w->extraBytes.assign(static_cast<size_t>(std::max<int16_t>(cls.windowExtra, 0)), 0);
    return w;
}

void release(HWND handle) {
    State& s = state();
    // A handle below 3 wraps to a huge slot number and fails the range test.
    const size_t slot = static_cast<uint16_t>(handle) - kFirstWindowHandle;
    if (slot < s.windows.size()) s.windows[slot].reset();
}

// Where a new top-level window goes: topmost windows stay above the others.
void insertTopLevel(HWND handle, bool topmost) {
    // The order runs from front to back. With topmost T1 and T2 before A, a new ordinary window
    // lands between T2 and A, while a new topmost one goes in front of T1.
    auto& order = state().topLevel;
    auto at = order.begin();
    if (!topmost)
        while (at != order.end() && find(*at) && find(*at)->isTopmost()) ++at;
    order.insert(at, handle);
}

void eraseFrom(std::vector<HWND>& list, HWND handle) {
    std::erase(list, handle);
}

void traceShown(const Window& w) {
    if (w.isChild()) return;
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
// so a window that appears under the cursor sets its cursor at once.
void refreshCursorShape() {
    const POINT p = cursorPosition();
    const HWND under = windowAt(p.x, p.y);
    if (find(under))
        SendMessage(under, WM_SETCURSOR, static_cast<WPARAM>(under),
                    MAKELPARAM(1 /* HTCLIENT */, WM_MOUSEMOVE));
}

void setVisible(Window& w, bool visible) {
    // Without a real change there is no trace, no layout bump and no repaint.
    if (((w.style & WS_VISIBLE) != 0) == visible) return;
    const Rect area = w.rect;
    if (visible) {
        w.style |= WS_VISIBLE;
        bumpLayout();
        traceShown(w);
        invalidateScreenArea(area);
    } else {
        // The bit goes before the area is invalidated: visibleClientRegion() then no longer counts
        // this window as cover, and the windows beneath get the area to repaint.
        w.style &= ~WS_VISIBLE;
        bumpLayout();
        traceHidden(w);
        invalidateScreenArea(area);
    }
}

void destroyTree(HWND handle);

// A parent hears WM_DESTROY before its children do. The child list is copied because each
// destroyTree() call erases its window from the original.
void sendDestroy(HWND handle) {
    SendMessage(handle, WM_DESTROY, 0, 0);
    Window* w = find(handle);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) destroyTree(child);
}

// Tears down one window and its descendants: WM_DESTROY on the way down, children released, then
// WM_NCDESTROY, and only then are the references to the handle dropped and the slot freed.
void destroyTree(HWND handle) {
    Window* w = find(handle);
    if (!w || w->destroying) return;
    // Set before the first message, so a handler that calls DestroyWindow on the same window
    // returns at once instead of starting a second teardown.
    w->destroying = true;
    sendDestroy(handle);
    if ((w = find(handle)) == nullptr) return;
    SendMessage(handle, WM_NCDESTROY, 0, 0);
    if ((w = find(handle)) == nullptr) return;
    State& s = state();
    if (s.focus == handle) s.focus = HWND{};
    if (s.active == handle) s.active = HWND{};
    // Whatever is still tied to the handle goes before release(), because the next window created
    // may receive the same handle and would inherit old timers, messages or input.
    killTimersOf(handle);
    removeMessagesOf(handle);
    dropInputOf(handle);
    gdi::closeDcsOfWindow(handle);
    if (Window* parent = find(w->parent)) eraseFrom(parent->children, handle);
    eraseFrom(s.topLevel, handle);
    release(handle);
    bumpLayout();
}

}  // namespace

State& state() {
    static State instance;
    // The comma expression makes linkGdi() run once, on the first call. It must not call state()
    // itself, as re-entering a static's initialisation is undefined.
    static const bool gdiLinked = (linkGdi(), true);
    (void)gdiLinked;
    return instance;
}

Window* find(HWND handle) {
    const size_t value = static_cast<uint16_t>(handle);
    if (value < kFirstWindowHandle) return nullptr;
    State& s = state();
    const size_t slot = value - kFirstWindowHandle;
    // A freed slot holds a null pointer, so an old handle finds nothing until its slot is used
    // again.
    return slot < s.windows.size() ? s.windows[slot].get() : nullptr;
}

// The program's classes are searched before the system ones. The instance plays no part, so a
// class name is shared by all instances.
WindowClass* findClass(LPCSTR name, HINSTANCE) {
    if (!name) return nullptr;
    for (auto& cls : state().classes)
        if (sameName(cls->name, name)) return cls.get();
    return controls::systemClass(name);
}

std::string describeRect(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

HWND topLevelOf(HWND window) {
    // Follows parents only, not owners: an owned dialog is its own top-level window.
    Window* w = find(window);
    while (w && w->isChild() && find(w->parent)) w = find(w->parent);
    return w ? w->handle : HWND{};
}

// A child is shown only if it and each ancestor up to the top-level window have WS_VISIBLE. A
// hidden owner does not matter, and a child whose parent is gone counts as hidden.
bool isShown(const Window& window) {
    const Window* w = &window;
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->isChild()) return true;
        w = find(w->parent);
    }
    return false;
}

// Takes the frame and caption off the window's rectangle, staying in screen coordinates. A
// captioned window without the modal frame at 0,0,100,80 loses 1 pixel on each side and 18 more at
// the top, leaving 1,19,99,79.
Rect clientAreaOf(const Window& w) {
    Rect r = w.rect;
    int frame = 0;
    const bool pureDialogFrame = (w.style & WS_DLGFRAME) && !(w.style & WS_BORDER);
    if (pureDialogFrame || (!w.isChild() && (w.style & kModalFrameStyle)))
        frame = kDialogFrame;
    else if (w.style & WS_BORDER)
        frame = kBorder;
    r.left += frame;
    r.right -= frame;
    r.top += frame;
    r.bottom -= frame;
    // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so both bits must be present; a plain
    // nonzero test would give a caption to a window with only a border.
    if ((w.style & WS_CAPTION) == WS_CAPTION) r.top += kCaptionHeight;
    // A window smaller than its frame gets an empty client area rather than one with negative
    // size.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

void bumpLayout() {
    ++state().layoutGeneration;
}

uint32_t windowLayoutGeneration() {
    return state().layoutGeneration;
}

bool isWindow(HWND window) {
    return find(window) != nullptr;
}

Rect clientAreaOnScreen(HWND window) {
    Window* w = find(window);
    return w ? clientAreaOf(*w) : Rect{};
}

Region visibleClientRegion(HWND window) {
    Region visible;
    visibleClientRegion(window, &visible);
    return visible;
}

// Clips the client area to the client areas of its ancestors and to the screen, then cuts out the
// visible top-level windows in front. Siblings and children are not cut out. The region is left
// empty for an unknown or hidden window.
void visibleClientRegion(HWND window, Region* visible) {
    visible->clear();
    Window* w = find(window);
    if (!w || !isShown(*w)) return;
    Rect area = clientAreaOf(*w);
    for (Window* p = w->isChild() ? find(w->parent) : nullptr; p;
         p = p->isChild() ? find(p->parent) : nullptr)
        area = intersect(area, clientAreaOf(*p));
    area = intersect(area, gdi::screen().bounds());
    visible->assign(area);
    const HWND top = topLevelOf(window);
    for (HWND above : state().topLevel) {
        // The list runs front to back, so whatever follows the window's own top-level window lies
        // beneath it.
        if (above == top) break;
        const Window* a = find(above);
        if (a && (a->style & WS_VISIBLE)) visible->subtract(a->rect);
    }
}

// Tests whole window rectangles, frame and caption included, and also finds disabled windows. Null
// means that the point is on the bare desktop.
HWND windowAt(int x, int y) {
    for (HWND top : state().topLevel) {
        const Window* w = find(top);
        if (!w || !(w->style & WS_VISIBLE) || !w->rect.contains(x, y)) continue;
        HWND hit = top;
        // Descend into the visible child under the point, top of the z-order first.
        for (bool deeper = true; deeper;) {
            deeper = false;
            // The hit window was looked up just before and no message is sent in this loop, so
            // find() cannot fail here.
            for (HWND child : find(hit)->children) {
                const Window* c = find(child);
                if (c && (c->style & WS_VISIBLE) && c->rect.contains(x, y)) {
                    hit = child;
                    deeper = true;
                    break;
                }
            }
        }
        return hit;
    }
    return HWND{};
}

// Splits a screen area among the shown windows, adding to each the part of its visible client
// region that lies inside, and repaints what no top-level window covers. Nothing happens for an
// area wholly off the screen.
void invalidateScreenArea(const Rect& area) {
    Region desktop(intersect(area, gdi::screen().bounds()));
    if (desktop.empty()) return;
    for (auto& slot : state().windows) {
        if (!slot || !isShown(*slot)) continue;
        Region part = visibleClientRegion(slot->handle);
        part.intersect(area);
        if (part.empty()) continue;
        // Update regions collect screen rectangles, which is why moving a window has to clear
        // them.
        for (const Rect& r : part.rects()) slot->update.add(r);
        slot->eraseOnPaint = true;
    }
    // Whole rectangles are taken out here, not client areas, so the desktop colour never lands on
    // a window's frame.
    for (HWND top : state().topLevel) {
        const Window* w = find(top);
        if (w && (w->style & WS_VISIBLE)) desktop.subtract(w->rect);
    }
    if (desktop.empty()) return;
    // The desktop has no window of its own: its colour is put back at once.
    const HDC dc = gdi::openWindowDc(HWND{}, &desktop);
    const RECT whole{0, 0, static_cast<int16_t>(gdi::screen().width()),
                     static_cast<int16_t>(gdi::screen().height())};
    const HBRUSH brush = CreateSolidBrush(RGB(0, 128, 128));
    FillRect(dc, &whole, brush);
    DeleteObject(brush);
    gdi::closeDc(dc);
}

// Windows vanish without WM_DESTROY or WM_NCDESTROY. The layout generation is raised rather than
// set back, so one noted before the reset does not match the state after it.
void resetForTests() {
    State& s = state();
    s.windows.clear();
    s.topLevel.clear();
    s.classes.clear();
    s.active = s.focus = HWND{};
    s.appActive = false;
    bumpLayout();
    resetTimers();
    resetQueue();
    resetInput();
    resetHooks();
    resetCursor();
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (faults::shouldFail(faults::Kind::RegisterClass)) return 0;
    // The lookup covers system classes too, so a program cannot register a name that one of them
    // already has, in whatever letter case.
    if (findClass(wc->lpszClassName, wc->hInstance)) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->procedure = wc->lpfnWndProc;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    cls->classExtra = wc->cbClsExtra;
    cls->windowExtra = wc->cbWndExtra;
    state().classes.push_back(std::move(cls));
    return static_cast<ATOM>(0xC000 + state().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    WindowClass* cls = findClass(className, instance);
    if (!cls || controls::isSystemClass(cls)) return FALSE;
    // Each window keeps a plain pointer to its class, which would dangle if the class went while a
    // window still used it.
    for (auto& w : state().windows)
        if (w && w->windowClass == cls) return FALSE;
    std::erase_if(state().classes, [cls](const auto& c) { return c.get() == cls; });
    return TRUE;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    const WindowClass* cls = findClass(className, instance);
    if (!cls) return HWND{};
    // A child needs a living parent, since its position is worked out from the parent's client
    // area. A top-level window may be given none.
    if ((style & WS_CHILD) && !find(parent)) return HWND{};
    if (faults::shouldFail(faults::Kind::CreateWindow)) return HWND{};
    Window* w = create(*cls);
    if (!w) return HWND{};
    const HWND handle = w->handle;
    w->instance = instance;
    // The window stays hidden through its creation messages. ShowWindow() at the end sets the bit,
    // so the program also gets WM_SHOWWINDOW and the activation that go with it.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : "";
    int left = x, top = y;
    if (w->isChild()) {
        Window* p = find(parent);
        const Rect origin = clientAreaOf(*p);
        // A child's position is relative to the parent's client area: with that area starting at
        // 101,119, a child at 10,10 is stored at 111,129.
        left += origin.left;
        top += origin.top;
        w->parent = parent;
        // For a child, the menu argument carries the control's id.
        w->id = static_cast<UINT>(menu);
        p->children.insert(p->children.end(), handle);  // later children lie below
    } else {
        // A child passed as parent is replaced by its top-level window, so an owner is never a
        // child when it is set.
        w->owner = topLevelOf(parent);
        insertTopLevel(handle, w->isTopmost());
    }
    w->rect = {left, top, left + std::max<int>(width, 0), top + std::max<int>(height, 0)};
    bumpLayout();

    // Carries the arguments as the program gave them, with WS_VISIBLE still in the style and x and
    // y not yet turned into screen coordinates. It lives on the stack, so a handler must not keep
    // the pointer.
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
    const LPARAM createParam = reinterpret_cast<LPARAM>(&cs);
    // The order matters: WM_CREATE is sent only if WM_NCCREATE returned nonzero and the window
    // survived it. If a handler has already destroyed the window, DestroyWindow() finds nothing
    // and returns FALSE.
    if (!SendMessage(handle, WM_NCCREATE, 0, createParam) || !find(handle) ||
        SendMessage(handle, WM_CREATE, 0, createParam) == -1 || !find(handle)) {
        DestroyWindow(handle);
        return HWND{};
    }
    const Rect client = clientAreaOf(*find(handle));
    SendMessage(handle, WM_SIZE, 0, MAKELPARAM(client.width(), client.height()));
    if (!find(handle)) return HWND{};
    if (style & WS_VISIBLE) ShowWindow(handle, SW_SHOW);
    return find(handle) ? handle : HWND{};
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

BOOL DestroyWindow(HWND window) {
    Window* w = find(window);
    // A window already being torn down reports success, an unknown handle failure.
    if (!w || w->destroying) return w ? TRUE : FALSE;
    // Hiding comes before WM_DESTROY, so the area is handed to the windows beneath while this one
    // can still be looked up.
    if (w->style & WS_VISIBLE) {
        SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
        if ((w = find(window)) == nullptr) return TRUE;
        setVisible(*w, false);
    }
    // Owned windows go first, as their owner is about to disappear.
    std::vector<HWND> owned;
    // Collected first, because destroying an owned window erases it from the list being walked.
    for (HWND top : state().topLevel)
        if (const Window* o = find(top); o && o->owner == window) owned.push_back(top);
    for (HWND o : owned) DestroyWindow(o);
    // The activation is taken away while the window still exists; destroyTree() would merely clear
    // the field.
    if (state().active == window) activate(HWND{}, true);
    destroyTree(window);
    return TRUE;
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives FALSE.
BOOL ShowWindow(HWND window, int16_t command) {
    Window* w = find(window);
    if (!w) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool show = command != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(window, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if ((w = find(window)) == nullptr) return FALSE;
        setVisible(*w, show);
        if (!w->isChild()) {
            // SW_SHOWNA shows without activating, and a disabled window is not activated either.
            // Children never take part in activation here.
            if (show && command != SW_SHOWNA && !(w->style & WS_DISABLED))
                activate(window, false);
            else if (!show && state().active == window)
                activate(w->owner, true);
        }
        if (show) refreshCursorShape();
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

// Looks only at the window's own bit: a child of a disabled window still counts as enabled, unlike
// visibility, which depends on the ancestors.
BOOL IsWindowEnabled(HWND window) {
    Window* w = find(window);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before the call. WM_ENABLE is sent only on a real
// change, after the style bit has been updated, so a handler that asks sees the new state.
BOOL EnableWindow(HWND window, BOOL enable) {
    Window* w = find(window);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(window, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        if (state().focus == window) SetFocus(HWND{});
        SendMessage(window, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND GetParent(HWND window) {
    Window* w = find(window);
    if (!w) return HWND{};
    // A top-level window has no parent, so its owner is returned, which may be null.
    return w->isChild() ? w->parent : w->owner;
}

BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint) {
    Window* w = find(window);
    if (!w) return FALSE;
    int left = x, top = y;
    if (w->isChild()) {
        const Rect origin = clientAreaOf(*find(w->parent));
        left += origin.left;
        top += origin.top;
    }
    const Rect old = w->rect;
    const Rect moved{left, top, left + std::max<int>(width, 0), top + std::max<int>(height, 0)};
    // Stored rectangles are absolute, so each descendant must be shifted by the same amount. The
    // list serves as a stack: a window is taken off, moved, and its own children put on.
    const int dx = moved.left - old.left, dy = moved.top - old.top;
    w->rect = moved;
    // Children keep their place in their parent.
    std::vector<HWND> pending = w->children;
    while (!pending.empty()) {
        Window* c = find(pending.back());
        pending.pop_back();
        if (!c) continue;
        c->rect = c->rect.offset(dx, dy);
        pending.insert(pending.end(), c->children.begin(), c->children.end());
    }
    // The pending update region describes the old place; the invalidation below marks what needs
    // painting at the new one.
    w->update.clear();
    bumpLayout();
    if (isShown(*w)) {
        // The old area lets the windows beneath repaint what was uncovered, the new one repaints
        // this window where it now stands.
        invalidateScreenArea(old);
        invalidateScreenArea(moved);
    }
    (void)repaint;  // the uncovered and the new area are redrawn either way
    // Read before WM_MOVE goes out, since its handler may destroy the window and leave w dangling.
    const Rect client = clientAreaOf(*w);
    if (dx || dy) SendMessage(window, WM_MOVE, 0, MAKELPARAM(x, y));
    // A pure move sends no WM_SIZE, and a resize with the same corner sends no WM_MOVE.
    if (find(window) && (old.width() != moved.width() || old.height() != moved.height()))
        SendMessage(window, WM_SIZE, 0, MAKELPARAM(client.width(), client.height()));
    return TRUE;
}

void GetClientRect(HWND window, RECT* rect) {
    if (!rect) return;
    *rect = {};
    Window* w = find(window);
    if (!w) return;
    const Rect client = clientAreaOf(*w);
    // Only the size is filled in; left and top remain 0.
    rect->right = static_cast<int16_t>(client.width());
    rect->bottom = static_cast<int16_t>(client.height());
}

void GetWindowRect(HWND window, RECT* rect) {
    if (!rect) return;
    *rect = {};
    Window* w = find(window);
    if (!w) return;
    *rect = {static_cast<int16_t>(w->rect.left), static_cast<int16_t>(w->rect.top),
             static_cast<int16_t>(w->rect.right), static_cast<int16_t>(w->rect.bottom)};
}

void SetWindowText(HWND window, LPCSTR text) {
    // Null becomes an empty string, so the window procedure is not handed a null pointer.
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int16_t GetWindowText(HWND window, LPSTR buffer, int16_t bufferMax) {
    // A negative size must stop here, as the cast to WPARAM would turn it into a large buffer
    // length.
    if (!buffer || bufferMax <= 0) return 0;
    return static_cast<int16_t>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(bufferMax),
                                            reinterpret_cast<LPARAM>(buffer)));
}

LONG GetWindowLong(HWND window, int16_t index) {
    Window* w = find(window);
    if (!w) return 0;
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        default:
            break;
    }
    // The whole value has to fit: with 6 extra bytes, index 2 is the last that can be read as a
    // LONG. Other indexes give 0.
    if (index >= 0 && static_cast<size_t>(index) + 4 <= w->extraBytes.size()) {
        LONG value;
        std::memcpy(&value, w->extraBytes.data() + index, 4);
        return value;
    }
    return 0;
}

WORD GetWindowWord(HWND window, int16_t index) {
    Window* w = find(window);
    if (!w) return 0;
    switch (index) {
        case GWW_HINSTANCE:
            return static_cast<WORD>(w->instance);
        case GWW_HWNDPARENT:
            return static_cast<WORD>(w->isChild() ? w->parent : w->owner);
        case GWW_ID:
            return w->id;
        default:
            break;
    }
    // Negative indexes not handled above are ruled out before the cast, which would wrap them
    // round.
    if (index >= 0 && static_cast<size_t>(index) + 2 <= w->extraBytes.size()) {
        WORD value;
        std::memcpy(&value, w->extraBytes.data() + index, 2);
        return value;
    }
    return 0;
}
