// Update regions and the paint cycle. A window's update region grows when
// it is invalidated or uncovered; BeginPaint takes it, erases it when asked,
// and hands out a context clipped to it.
#include "gdi/dc.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

Region clientPart(const Window& w, const RECT* rect) {
    Region part = visibleClientRegion(w.handle);
    if (rect) {
        const Rect client = clientAreaOf(w);
        part.intersect(
            Rect{rect->left, rect->top, rect->right, rect->bottom}.offset(client.left, client.top));
    }
    return part;
}

}  // namespace

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    Window* w = find(window);
    if (!w) return;
    const Region part = clientPart(*w, rect);
    for (const Rect& r : part.rects()) w->update.add(r);
    if (erase && !part.empty()) w->eraseOnPaint = true;
}

void ValidateRect(HWND window, const RECT* rect) {
    Window* w = find(window);
    if (!w) return;
    if (!rect) {
        w->update.clear();
        w->eraseOnPaint = false;
        return;
    }
    const Rect client = clientAreaOf(*w);
    w->update.subtract(
        Rect{rect->left, rect->top, rect->right, rect->bottom}.offset(client.left, client.top));
    if (w->update.empty()) w->eraseOnPaint = false;
}

void UpdateWindow(HWND window) {
    sendPendingNonClientPaint(window);
    Window* w = find(window);
    if (w && !w->update.empty()) SendMessage(window, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    if (!paint) return HDC{};
    sendPendingNonClientPaint(window);
    Window* w = find(window);
    if (!w) return HDC{};
    Region update = w->update;
    update.intersect(visibleClientRegion(window));
    const bool erase = w->eraseOnPaint;
    w->update.clear();
    w->eraseOnPaint = false;

    const HDC dc = gdi::openWindowDc(window, &update);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    const Rect client = clientAreaOf(*w);
    paint->rcPaint = toRECT(update.bounds().offset(-client.left, -client.top));
    // fErase tells the program that the background still needs erasing:
    // erasure was asked for and WM_ERASEBKGND left it undone.
    paint->fErase = FALSE;
    if (erase && !update.empty())
        paint->fErase =
            SendMessage(window, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

void EndPaint(HWND, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc != HDC{}) gdi::closeDc(paint->hdc);
}
