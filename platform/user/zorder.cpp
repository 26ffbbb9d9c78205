// The z-order of the top-level windows, the visible regions it makes and the
// hit-testing of screen points.
//
// The top-level windows form two bands: topmost windows above all others.
// A window owned by a topmost window belongs to the topmost band too, so a
// popup of the topmost saver window shows above it rather than under it.
// Within a band an owned window always lies above its owner.
#include <vector>

#include "gdi/screen.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::user {

namespace {

bool inTopmostBand(const Window& window) {
    for (const Window* w = &window; w; w = find(w->owner))
        if (w->isTopmost()) return true;
    return false;
}

void moveToTopOfBand(HWND handle) {
    auto& order = state().topLevel;
    std::erase(order, handle);
    auto at = order.begin();
    if (!inTopmostBand(*find(handle)))
        while (at != order.end() && find(*at) && inTopmostBand(*find(*at))) ++at;
    order.insert(at, handle);
}

// The window, then what it owns from the bottom of the z-order up, so that
// raising them in this order keeps the owned windows' own stacking.
void collectRaised(HWND window, std::vector<HWND>* into) {
    into->push_back(window);
    const std::vector<HWND> owned = ownedWindows(window);
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) collectRaised(*it, into);
}

// The part of `area` (inside the window) that no window above it covers and
// that lies inside its parents' client areas and the screen.
void visiblePart(const Window& w, Rect area, Region* into) {
    into->clear();
    if (!isShown(w)) return;
    for (Window* p = w.isChild() ? find(w.parent) : nullptr; p;
         p = p->isChild() ? find(p->parent) : nullptr)
        area = intersect(area, clientAreaOf(*p));
    into->assign(intersect(area, gdi::screen().bounds()));
    const HWND top = topLevelOf(w.handle);
    for (HWND above : state().topLevel) {
        if (above == top) break;
        const Window* a = find(above);
        if (a && (a->style & WS_VISIBLE)) into->subtract(a->rect);
    }
}

// Newly shown pixels of a window: its client part is to be erased and
// painted, its frame part redrawn.
void markUncovered(Window& w, const Region& shown) {
    if (shown.empty()) return;
    const Rect client = clientAreaOf(w);
    bool touchesFrame = false;
    for (const Rect& r : shown.rects()) {
        const Rect inside = intersect(r, client);
        if (!inside.empty()) {
            w.update.add(inside);
            w.eraseOnPaint = true;
        }
        if (inside != r) touchesFrame = true;
    }
    if (touchesFrame) w.ncPaintPending = true;
}

}  // namespace

std::vector<HWND> ownedWindows(HWND owner) {
    std::vector<HWND> owned;
    for (HWND top : state().topLevel)
        if (const Window* o = find(top); o && o->owner == owner) owned.push_back(top);
    return owned;
}

void insertTopLevel(HWND handle) {
    moveToTopOfBand(handle);
}

void bringToTop(HWND window) {
    const Window* w = find(window);
    if (!w || w->isChild()) return;
    std::vector<HWND> raised;
    collectRaised(window, &raised);
    std::vector<Region> before(raised.size());
    for (size_t i = 0; i < raised.size(); ++i) visibleWindowRegion(raised[i], &before[i]);
    const std::vector<HWND> oldOrder = state().topLevel;
    for (HWND h : raised) moveToTopOfBand(h);
    if (state().topLevel == oldOrder) return;
    bumpLayout();
    Region now;
    for (size_t i = 0; i < raised.size(); ++i) {
        visibleWindowRegion(raised[i], &now);
        for (const Rect& r : before[i].rects()) now.subtract(r);
        markUncovered(*find(raised[i]), now);
    }
}

void bumpLayout() {
    ++state().layoutGeneration;
}

uint32_t windowLayoutGeneration() {
    return state().layoutGeneration;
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

void visibleClientRegion(HWND window, Region* visible) {
    const Window* w = find(window);
    if (w)
        visiblePart(*w, clientAreaOf(*w), visible);
    else
        visible->clear();
}

void visibleWindowRegion(HWND window, Region* visible) {
    const Window* w = find(window);
    if (w)
        visiblePart(*w, w->rect, visible);
    else
        visible->clear();
}

HWND windowAt(int x, int y) {
    for (HWND top : state().topLevel) {
        const Window* w = find(top);
        if (!w || !(w->style & WS_VISIBLE) || !w->rect.contains(x, y)) continue;
        HWND hit = top;
        // Descend into the visible child under the point, top of the z-order first.
        for (bool deeper = true; deeper;) {
            deeper = false;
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

void invalidateScreenArea(const Rect& area) {
    Region desktop(intersect(area, gdi::screen().bounds()));
    if (desktop.empty()) return;
    Region part;
    for (auto& slot : state().windows) {
        if (!slot || !isShown(*slot)) continue;
        visiblePart(*slot, intersect(slot->rect, area), &part);
        markUncovered(*slot, part);
    }
    for (HWND top : state().topLevel) {
        const Window* w = find(top);
        if (w && (w->style & WS_VISIBLE)) desktop.subtract(w->rect);
    }
    paintDesktop(desktop);
}

}  // namespace platform::user
