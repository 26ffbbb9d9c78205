// USER's state, all of it in one State (windows, classes, z-order, queue,
// timers, input, hooks, cursor, icons), and the functions its files share
// with each other and with nothing outside USER.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "display/backend.h"
#include "platform.h"
#include "user/icons.h"
#include "user/menu.h"

namespace platform::user {

struct WindowClass {
    std::string name;  // as registered (code page 932); compared case-insensitively
    UINT style = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance{};
    HICON icon{};
    HCURSOR cursor{};
    HBRUSH background{};
    int16_t classExtra = 0;
    int16_t windowExtra = 0;
};

// What a system class keeps for each of its windows (a control's caret,
// check state, text; a dialog's state): made when the window is, gone with
// it.
struct ClassData {
    virtual ~ClassData() = default;
};

struct Window {
    HWND handle{};
    const WindowClass* windowClass = nullptr;
    WNDPROC procedure = nullptr;
    HINSTANCE instance{};
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    Rect rect;      // the whole window, screen coordinates
    HWND parent{};  // child windows only
    HWND owner{};   // top-level windows only
    UINT id = 0;    // child windows: the control id
    Region update;  // screen coordinates
    bool eraseOnPaint = false;
    bool ncPaintPending = false;  // part of the frame or caption must be redrawn
    bool activeLook = false;      // the caption shows the active colour
    bool destroying = false;
    std::vector<HWND> children;  // top of the z-order first
    std::vector<uint8_t> extraBytes;
    std::unique_ptr<ClassData> classData;
    // What its maker hands the window's default procedure while it is made
    // (createWindowWith): a dialog's state, which DefDlgProc takes at
    // WM_NCCREATE. Dropped when creation is over, taken or not.
    std::unique_ptr<ClassData> creationData;
    // The window's own copy of its system menu, once GetSystemMenu made one.
    std::optional<std::vector<MenuItem>> systemMenu;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool isTopmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
};

// Messages posted and not yet taken (message_queue.cpp).
struct Queue {
    std::deque<MSG> posted;
    bool quitPosted = false;
    int16_t quitCode = 0;
    std::vector<std::string> registeredNames;  // RegisterWindowMessage, id 0xC000 + index
    POINT lastTakenPos;                        // of the message last taken (GetMessagePos)
};

// Window timers and timer procedures (timers.cpp).
struct Timer {
    HWND window{};
    UINT id = 0;
    UINT period = 1;
    TIMERPROC procedure = nullptr;
    uint32_t due = 0;
};

struct Timers {
    std::vector<Timer> list;  // in creation order
    UINT nextFreeId = 1;      // ids for timers without a window
};

// Host input not yet taken as messages (input.cpp).
struct LastClick {
    HWND window{};
    display::MouseButton button = display::MouseButton::Left;
    uint32_t time = 0;
    int x = 0;
    int y = 0;
    bool valid = false;
};

struct Input {
    std::deque<display::InputEvent> events;
    std::deque<MSG> converted;  // made from events, not yet taken
    WPARAM buttonState = 0;     // MK_LBUTTON | MK_RBUTTON | MK_MBUTTON
    bool shift = false;
    bool ctrl = false;
    LastClick lastClick;
    HWND capture{};      // takes every mouse message while set (SetCapture)
    HWND lastKeyDown{};  // where the last key press went
};

// The message-filter hooks (hooks.cpp).
struct Hooks {
    std::vector<FARPROC> installed;  // HHOOK value n names installed[n - 1]
    std::vector<FARPROC> chain;      // the active chain, most recent last
};

// The mouse cursor (cursor.cpp).
struct Cursor {
    bool positioned = false;
    POINT position;
    HCURSOR shape = kArrowCursor;
    int16_t showCount = 0;
    bool shown = true;
};

// All of USER's state: reset() puts back a fresh one.
struct State {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<Window>> windows;  // indexed by handle value - base
    std::vector<HWND> topLevel;                    // z-order, top first
    uint32_t layoutGeneration = 1;
    HWND active{};
    HWND focus{};
    bool appActive = false;
    Queue queue;
    Timers timers;
    Input input;
    Hooks hooks;
    Cursor cursor;
    ProgramIcons icons;
    bool imeEnabled = true;
};

State& state();

// --- Windows (windows.cpp) ---

// The window behind a handle; null for a handle that names no live window.
//
// Any SendMessage may destroy windows: the receiver's procedure (or a hook,
// or what it calls in turn) can destroy the window it was sent, its parent,
// or any other. So a handle is looked up again with find() after every
// SendMessage, and a Window* or Window& taken before one is never used
// after it. The same holds for anything that sends (ShowWindow, SetFocus,
// SetActiveWindow, DestroyWindow, a control's notification to its parent).
Window* find(HWND handle);
// CreateWindowEx with `creationData` in the window's record while it is
// made (see Window::creationData).
HWND createWindowWith(std::unique_ptr<ClassData> creationData, DWORD exStyle, LPCSTR className,
                      LPCSTR windowName, DWORD style, int16_t x, int16_t y, int16_t width,
                      int16_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// The first window up the parent chain that is not a child.
HWND topLevelOf(HWND window);
// Whether the window and all its parents are visible.
bool isShown(const Window& window);
// Whether the window and all its parents are enabled: a disabled window (or
// one inside a disabled window) takes no mouse or keyboard input.
bool takesInput(const Window& window);
// The one rule by which a window filter (GetMessage, PeekMessage) picks
// messages, timers and input alike: the window itself and its descendants;
// a null filter takes everything.
bool matchesWindowFilter(HWND candidate, HWND filter);

// --- Classes (classes.cpp) ---
WindowClass* findClass(LPCSTR name, HINSTANCE instance);

// --- Z-order, visible regions and hit-testing (zorder.cpp) ---

// Puts a new top-level window at the top of its band (see zorder.cpp).
void insertTopLevel(HWND handle);
// The top-level windows that `owner` owns, top of the z-order first.
std::vector<HWND> ownedWindows(HWND owner);
// Brings a top-level window and the windows it owns to the top of their
// bands, owned windows above it, and redraws what that uncovers.
void bringToTop(HWND window);
// The part of the whole window (frame included) that shows on the screen.
void visibleWindowRegion(HWND window, Region* into);
// The visible window at a screen point (the deepest child), or null.
HWND windowAt(int x, int y);
// An area of the screen was uncovered or must be redrawn: every window that
// shows part of it gets that part in its update region (with erasure) or,
// for its frame, a pending WM_NCPAINT; the desktop's share is filled at once.
void invalidateScreenArea(const Rect& area);
void bumpLayout();

// Installs USER as GDI's window source (user/gdi_link.cpp); done once, when
// USER's state is first built.
void linkGdi();

// --- Non-client area (nonclient.cpp) ---

// The client area in screen coordinates, as the frame and caption leave it.
Rect clientAreaOf(const Window& window);
bool hasNonClientArea(const Window& window);
// What a screen point of the window is (HTCLIENT, HTCAPTION, ...).
LRESULT hitTestNonClient(const Window& window, int x, int y);
// Draws the frame and caption in the colours of the window's active look.
void paintNonClient(HWND window);
// Sends WM_NCPAINT when the frame waits to be redrawn.
void sendPendingNonClientPaint(HWND window);

// --- Desktop (desktop.cpp) ---

// Fills an area of the screen (screen coordinates) with the desktop colour.
void paintDesktop(const Region& area);

// Activation (focus.cpp).
void activate(HWND window, bool byDestruction);
void deactivateApp();
void activateApp();

// Cursor bookkeeping (cursor.cpp).
void setCursorPositionFromInput(int x, int y);

// Timers (timers.cpp).
struct DueTimer {
    HWND window{};
    UINT id = 0;
    TIMERPROC procedure = nullptr;
};
// The earliest due timer the filter takes; `remove` reschedules it.
bool takeDueTimer(HWND filter, bool remove, DueTimer* due);
// When a wait must end for the timers: the earliest due time of those still
// to come and, for a reader that takes timers (of windows its filter
// matches), of those already due.
bool nextTimerDeadline(HWND filter, bool timersTaken, uint32_t* deadline);
// The timers still to come only.
bool nextTimerDeadline(uint32_t* deadline);
void killTimersOf(HWND window);

// Messages (message_queue.cpp).
void removeMessagesOf(HWND window);

// Input (input.cpp).
bool takeInputMessage(HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg);
void dropInputOf(HWND window);

// A rectangle as a trace value ("left,top,right,bottom").
std::string describeRect(const Rect& r);

// A rectangle as the program's 16-bit RECT.
inline RECT toRECT(const Rect& r) {
    return RECT{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top),
                static_cast<int16_t>(r.right), static_cast<int16_t>(r.bottom)};
}

}  // namespace platform::user
