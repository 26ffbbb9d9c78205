// What a window holds that the program reads and writes: its rectangles,
// its text, its style and its extra bytes.
#include <cstring>
#include <string>

#include "user/state.h"

namespace platform::user {

// Answers the program's questions about a window from the stored Window, with screen rectangles
// written as "left,top,right,bottom" for describeRect. The getters look the handle up with find()
// and give zeros when it names no window. Text takes another path: it is set and read by
// WM_SETTEXT and WM_GETTEXT, so the window's procedure has the say. Long and word reads try the
// named indexes first and then fall back to the extra bytes.
std::string describeRect(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

}  // namespace platform::user

namespace {

// A value the program keeps in a window's extra bytes; 0 where it would
// reach outside them.
template <typename T>
T extraValue(const platform::user::Window& w, int16_t index) {
    // The sign is tested first: -1 cast to size_t plus 4 wraps round to 3 and would pass the size
    // test. With 8 extra bytes, a 4-byte value fits at index 4 but not at 5.
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w.extraBytes.size()) return 0;
    T value;
    // Copied bytewise because the program may pick an index that is not aligned for T.
    std::memcpy(&value, w.extraBytes.data() + index, sizeof(T));
    return value;
}

}  // namespace

using namespace platform;
using namespace platform::user;

void GetClientRect(HWND window, RECT* rect) {
    if (!rect) return;
    *rect = {};
    Window* w = find(window);
    if (!w) return;
    const Rect client = clientAreaOf(*w);
    // Left and top stay 0, since client coordinates start at the client area's own corner.
    rect->right = static_cast<int16_t>(client.width());
    rect->bottom = static_cast<int16_t>(client.height());
}

void GetWindowRect(HWND window, RECT* rect) {
    if (!rect) return;
    *rect = {};
    Window* w = find(window);
    if (!w) return;
    *rect = toRECT(w->rect);
}

void SetWindowText(HWND window, LPCSTR text) {
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int16_t GetWindowText(HWND window, LPSTR buffer, int16_t bufferMax) {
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
    return extraValue<LONG>(*w, index);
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
    return extraValue<WORD>(*w, index);
}
