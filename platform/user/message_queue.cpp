// The one message queue: posted messages, then input, then WM_PAINT for
// windows with an update region, then WM_TIMER for due timers. When nothing
// is there, the screen is shown and the backend waits.
#include <deque>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/run_stopped.h"
#include "display/backend.h"
#include "gdi/screen.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

Queue& queue() {
    return state().queue;
}

bool inRange(UINT message, UINT low, UINT high) {
    if (low == 0 && high == 0) return true;
    return message >= low && message <= high;
}

MSG stamped(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = clock().now();
    msg.pt = cursorPosition();
    return msg;
}

bool takePosted(HWND filter, UINT low, UINT high, bool remove, MSG* msg) {
    auto& posted = queue().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!inRange(it->message, low, high) || !matchesWindowFilter(it->hwnd, filter)) continue;
        *msg = *it;
        if (remove) posted.erase(it);
        return true;
    }
    return false;
}

bool takeQuit(bool remove, MSG* msg) {
    if (!queue().quitPosted) return false;
    *msg = stamped(HWND{}, WM_QUIT, static_cast<WPARAM>(queue().quitCode), 0);
    if (remove) queue().quitPosted = false;
    return true;
}

bool takePaint(HWND filter, UINT low, UINT high, MSG* msg) {
    if (!inRange(WM_PAINT, low, high)) return false;
    auto& windows = state().windows;
    for (size_t i = 0; i < windows.size(); ++i) {
        const Window* w = windows[i].get();
        if (!w || !matchesWindowFilter(w->handle, filter)) continue;
        if (w->update.empty()) {
            // Only the frame was uncovered: it is redrawn now, as BeginPaint
            // would have done before a client paint.
            sendPendingNonClientPaint(w->handle);
            continue;
        }
        *msg = stamped(w->handle, WM_PAINT, 0, 0);
        return true;
    }
    return false;
}

bool takeTimer(HWND filter, UINT low, UINT high, bool remove, MSG* msg) {
    if (!inRange(WM_TIMER, low, high)) return false;
    DueTimer due;
    if (!takeDueTimer(filter, remove, &due)) return false;
    *msg = stamped(due.window, WM_TIMER, due.id, reinterpret_cast<LPARAM>(due.procedure));
    return true;
}

bool take(HWND filter, UINT low, UINT high, bool remove, MSG* msg) {
    // Turning input into messages can post (a system command's close posts
    // the quit): what it posted comes before paints and timers, at once.
    return takePosted(filter, low, high, remove, msg) || takeQuit(remove, msg) ||
           takeInputMessage(filter, low, high, remove, msg) ||
           takePosted(filter, low, high, remove, msg) || takeQuit(remove, msg) ||
           takePaint(filter, low, high, msg) || takeTimer(filter, low, high, remove, msg);
}

void waitForSomething(HWND filter, UINT low, UINT high) {
    display::Backend& backend = display::backend();
    backend.present(gdi::screen());
    uint32_t deadline = 0;
    const bool hasDeadline = nextTimerDeadline(filter, inRange(WM_TIMER, low, high), &deadline);
    if (backend.wait(hasDeadline ? std::optional<uint32_t>(deadline) : std::nullopt) ==
        display::WaitOutcome::Stop)
        throw RunStopped{};
}

}  // namespace

void removeMessagesOf(HWND window) {
    std::erase_if(queue().posted, [window](const MSG& m) { return m.hwnd == window; });
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax) {
    MSG local;
    MSG* out = msg ? msg : &local;
    while (!take(window, filterMin, filterMax, true, out))
        waitForSomething(window, filterMin, filterMax);
    queue().lastTakenPos = out->pt;
    return out->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    MSG local;
    MSG* out = msg ? msg : &local;
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (!take(window, filterMin, filterMax, remove, out)) return FALSE;
    // Only a message taken counts: a look ahead leaves the position of the
    // message being handled.
    if (remove) queue().lastTakenPos = out->pt;
    return TRUE;
}

DWORD GetMessagePos() {
    const POINT p = queue().lastTakenPos;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Characters typed as text arrive as WM_CHAR of their own; the keys that
    // stand for control characters are translated here.
    const bool alt = (static_cast<DWORD>(msg->lParam) & 0x20000000u) != 0;
    WPARAM ch = 0;
    switch (msg->wParam) {
        case VK_RETURN:
            ch = 0x0D;
            break;
        case VK_ESCAPE:
            ch = 0x1B;
            break;
        case VK_BACK:
            ch = 0x08;
            break;
        case VK_TAB:
            ch = 0x09;
            break;
        case VK_SPACE:
            if (alt) ch = ' ';  // Alt+Space: the system menu's key
            break;
        default:
            if (alt && msg->wParam >= 'A' && msg->wParam <= 'Z')
                ch = msg->wParam + ('a' - 'A');
            else if (alt && msg->wParam >= '0' && msg->wParam <= '9')
                ch = msg->wParam;
            break;
    }
    if (!ch) return FALSE;
    PostMessage(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam);
    return TRUE;
}

LONG DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto procedure = reinterpret_cast<TIMERPROC>(msg->lParam);
        procedure(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    Window* w = find(msg->hwnd);
    if (!w) return 0;
    const LRESULT result = w->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A window procedure that answers WM_PAINT without painting would be
    // asked again for ever; its update region is dropped instead.
    if (msg->message == WM_PAINT && (w = find(msg->hwnd)) != nullptr) {
        w->update.clear();
        w->eraseOnPaint = false;
    }
    return result;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(window);
    if (!w || !w->procedure) return 0;
    return w->procedure(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window != HWND{} && !find(window)) return FALSE;
    queue().posted.push_back(stamped(window, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int16_t exitCode) {
    queue().quitPosted = true;
    queue().quitCode = exitCode;
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) return 0;
    auto& names = queue().registeredNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (lstrcmpi(names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    if (names.size() >= 0x4000) return 0;
    names.emplace_back(name);
    return static_cast<UINT>(0xC000 + names.size() - 1);
}
