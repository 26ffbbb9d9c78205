// Rectangles, points and the conversion between screen and client
// coordinates.
#include "user/state.h"

using namespace platform;
using namespace platform::user;

BOOL CopyRect(RECT* destination, const RECT* source) {
    if (!destination || !source) return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point) {
    if (!rect) return FALSE;
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                   point.y < rect->bottom
               ? TRUE
               : FALSE;
}

// A window that does not exist leaves the point as it is.
void ScreenToClient(HWND window, POINT* point) {
    const Window* w = find(window);
    if (!w || !point) return;
    const Rect client = clientAreaOf(*w);
    point->x = static_cast<int16_t>(point->x - client.left);
    point->y = static_cast<int16_t>(point->y - client.top);
}

void ClientToScreen(HWND window, POINT* point) {
    const Window* w = find(window);
    if (!w || !point) return;
    const Rect client = clientAreaOf(*w);
    point->x = static_cast<int16_t>(point->x + client.left);
    point->y = static_cast<int16_t>(point->y + client.top);
}
