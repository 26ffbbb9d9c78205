// The mouse cursor: its position, its shape and whether it shows. It shows
// when a cursor shape is set and the ShowCursor count is not negative.
#include <algorithm>

#include "core/trace.h"
#include "display/backend.h"
#include "gdi/screen.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

Cursor& cursor() {
    return state().cursor;
}

POINT clamped(int x, int y) {
    const gdi::Screen& screen = gdi::screen();
    return {static_cast<int16_t>(std::clamp(x, 0, std::max(screen.width() - 1, 0))),
            static_cast<int16_t>(std::clamp(y, 0, std::max(screen.height() - 1, 0)))};
}

void updateVisibility() {
    Cursor& c = cursor();
    const bool shown = c.shape != HCURSOR{} && c.showCount >= 0;
    if (shown == c.shown) return;
    c.shown = shown;
    trace::Event("cursor").word(shown ? "shown" : "hidden");
    display::backend().cursorVisibilityChanged(shown);
}

}  // namespace

POINT cursorPosition() {
    Cursor& c = cursor();
    if (!c.positioned) {
        // The cursor starts in the middle of the screen.
        c.position = clamped(gdi::screen().width() / 2, gdi::screen().height() / 2);
        c.positioned = true;
    }
    return c.position;
}

void setCursorPositionFromInput(int x, int y) {
    cursor().position = clamped(x, y);
    cursor().positioned = true;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

HCURSOR SetCursor(HCURSOR shape) {
    const HCURSOR previous = cursor().shape;
    cursor().shape = shape;
    updateVisibility();
    return previous;
}

int16_t ShowCursor(BOOL show) {
    cursor().showCount = static_cast<int16_t>(cursor().showCount + (show ? 1 : -1));
    updateVisibility();
    return cursor().showCount;
}

void GetCursorPos(POINT* point) {
    if (point) *point = cursorPosition();
}

void SetCursorPos(int16_t x, int16_t y) {
    const POINT p = clamped(x, y);
    cursor().position = p;
    cursor().positioned = true;
    trace::Event("cursor-pos").num("x", p.x).num("y", p.y);
    display::backend().cursorMovedByProgram(p.x, p.y);
}
