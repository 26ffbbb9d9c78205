// Window timers and timer procedures. A timer produces at most one WM_TIMER
// at a time: the message is made when the queue is read and the timer is due.
#include <vector>

#include "core/clock.h"
#include "core/faults.h"
#include "user/state.h"

namespace platform::user {

namespace {

Timers& timers() {
    return state().timers;
}

bool isDue(uint32_t due, uint32_t now) {
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

bool takeDueTimer(HWND filter, bool remove, DueTimer* out) {
    const uint32_t now = clock().now();
    Timer* earliest = nullptr;
    for (Timer& t : timers().list) {
        if (!isDue(t.due, now) || !matchesWindowFilter(t.window, filter)) continue;
        if (!earliest || static_cast<int32_t>(t.due - earliest->due) < 0) earliest = &t;
    }
    if (!earliest) return false;
    out->window = earliest->window;
    out->id = earliest->id;
    out->procedure = earliest->procedure;
    if (!remove) return true;  // only looked at: the tick stays due
    // The next tick keeps the timer's own rhythm; ticks missed while the
    // program was busy are dropped rather than delivered in a burst.
    earliest->due += earliest->period;
    if (isDue(earliest->due, now)) earliest->due = now + earliest->period;
    return true;
}

bool nextTimerDeadline(uint32_t* deadline) {
    return nextTimerDeadline(HWND{}, false, deadline);
}

bool nextTimerDeadline(HWND filter, bool timersTaken, uint32_t* deadline) {
    const uint32_t now = clock().now();
    bool found = false;
    for (const Timer& t : timers().list) {
        // A due timer the reader passes over would only make the wait spin.
        // One it takes may have fallen due since the queue was read (time
        // passes presenting, or on a busy machine): it ends the wait at once
        // rather than be slept through, for ever if no input comes.
        const bool taken = timersTaken && matchesWindowFilter(t.window, filter);
        if (isDue(t.due, now) && !taken) continue;
        if (!found || static_cast<int32_t>(t.due - *deadline) < 0) *deadline = t.due;
        found = true;
    }
    return found;
}

void killTimersOf(HWND window) {
    std::erase_if(timers().list, [window](const Timer& t) { return t.window == window; });
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure) {
    if (window != HWND{} && !find(window)) return 0;
    if (faults::shouldFail(faults::Kind::Timer)) return 0;
    const UINT period = milliseconds ? milliseconds : 1;
    const uint32_t due = platform::clock().now() + period;
    auto& list = timers().list;
    if (window != HWND{}) {
        for (Timer& t : list)
            if (t.window == window && t.id == id) {
                t.period = period;
                t.procedure = procedure;
                t.due = due;
                return id;
            }
    } else {
        id = timers().nextFreeId++;
        if (timers().nextFreeId == 0) timers().nextFreeId = 1;
    }
    list.push_back({window, id, period, procedure, due});
    return window != HWND{} && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id) {
    auto& list = timers().list;
    const auto removed = std::erase_if(
        list, [window, id](const Timer& t) { return t.window == window && t.id == id; });
    return removed ? TRUE : FALSE;
}
