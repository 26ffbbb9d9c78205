// USER's state in one place, and the one reset that puts all of it back.
#include "user/state.h"
#include "user/internal.h"

namespace platform::user {

State& state() {
    static State instance;
    static const bool gdiLinked = (linkGdi(), true);
    (void)gdiLinked;
    return instance;
}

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
