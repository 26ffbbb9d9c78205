/*
 * Hands out device-context handles that index one table in the shared state, and keeps each
 * context's clip and origin matching what it draws on. Opening takes a free slot, resets its
 * attributes and works out its clip; findDc takes a window's clip again once the layout generation
 * has changed. Closing only marks the slot free, so a later open can give the same handle value to
 * another context. A pointer to a context must not be held across an open, which may grow the
 * table and move its elements.
 */
#include "gdi/dc.h"

#include <vector>

#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "gdi/state.h"
#include "gdi/window_source.h"

namespace platform::gdi {

namespace {

constexpr uint16_t kFirstDc = 0x1001;
// Handles run from 0x1001 to 0x1FFF: the last slot, 0xFFE, gives 0x1001 + 0xFFE.
constexpr size_t kMaxDcs = 0x0FFF;

std::vector<DeviceContext>& contexts() {
    return state().contexts;
}

DeviceContext* slotOf(HDC dc) {
    const auto value = static_cast<uint16_t>(dc);
    if (value < kFirstDc) return nullptr;
    std::vector<DeviceContext>& table = contexts();
    const size_t slot = value - kFirstDc;
    if (slot >= table.size() || !table[slot].open) return nullptr;
    return &table[slot];
}

bool isWindow(const WindowSource* source, HWND window) {
    return source && source->isWindow(window);
}

// Takes the window's visible region and origin again. A context of a
// destroyed window keeps its handle but draws nothing.
void takeClip(DeviceContext& d) {
    const WindowSource* source = windowSource();
    // The surface is tested first because its context has a null window too and would otherwise be
    // taken for the whole screen.
    if (d.surface) {
        d.clip.assign(d.surface->bounds());
        d.originX = d.originY = 0;
    } else if (d.window == HWND{}) {
        d.clip.assign(screen().bounds());
        d.originX = d.originY = 0;
    } else if (!isWindow(source, d.window)) {
        d.clip.clear();
    } else {
        source->visibleClientRegion(d.window, &d.clip);
        d.clip.intersect(screen().bounds());
        const Rect client = source->clientAreaOnScreen(d.window);
        d.originX = client.left;
        d.originY = client.top;
    }
    // Comes last because the branches above replace the clip outright.
    if (d.hasExtraClip) d.clip.intersect(d.extraClip);
    if (source) d.layoutGeneration = source->layoutGeneration();
}

void close(DeviceContext& d) {
    d.open = false;
    d.window = HWND{};
    d.surface = nullptr;
    d.hasExtraClip = false;
    d.extraClip.clear();
    d.clip.clear();
}

DeviceContext* freeSlot(HDC& handle) {
    std::vector<DeviceContext>& table = contexts();
    for (size_t slot = 0; slot < table.size(); ++slot) {
        if (!table[slot].open) {
            handle = HDC{static_cast<uint16_t>(kFirstDc + slot)};
            return &table[slot];
        }
    }
    if (table.size() >= kMaxDcs) return nullptr;
    table.emplace_back();
    handle = HDC{static_cast<uint16_t>(kFirstDc + table.size() - 1)};
    return &table.back();
}

DcAttributes startingAttributes() {
    DcAttributes a;
    a.brush = defaultObject(ObjectKind::Brush);
    a.pen = defaultObject(ObjectKind::Pen);
    a.font = defaultObject(ObjectKind::Font);
    a.palette = defaultObject(ObjectKind::Palette);
    return a;
}

HDC open(HWND window, Surface* surface, const Region* clip) {
    HDC handle{};
    DeviceContext* d = freeSlot(handle);
    if (!d) return HDC{};
    d->open = true;
    d->window = window;
    d->surface = surface;
    d->hasExtraClip = clip != nullptr;
    if (clip) d->extraClip.assign(*clip);
    // A reused slot still holds the attributes its last user left.
    d->attributes = startingAttributes();
    takeClip(*d);
    return handle;
}

}  // namespace

DeviceContext* findDc(HDC dc) {
    DeviceContext* d = slotOf(dc);
    // Screen and surface contexts have a null window and skip this, since their clip does not
    // follow the layout.
    if (d && d->window != HWND{}) {
        const WindowSource* source = windowSource();
        if (source && d->layoutGeneration != source->layoutGeneration()) takeClip(*d);
    }
    return d;
}

HDC openWindowDc(HWND window, const Region* clip) {
    // Without a window source no window counts as existing, so only the null one can be opened.
    if (window != HWND{} && !isWindow(windowSource(), window)) return HDC{};
    return open(window, nullptr, clip);
}

HDC openSurfaceDc(Surface& surface) {
    return open(HWND{}, &surface, nullptr);
}

void closeDc(HDC dc) {
    if (DeviceContext* d = slotOf(dc)) close(*d);
}

void closeDcsOfWindow(HWND window) {
    // Screen and surface contexts hold the null window and would all match it.
    if (window == HWND{}) return;
    for (DeviceContext& d : contexts())
        if (d.open && d.window == window) close(d);
}

void releaseObjectFromContexts(HGDIOBJ object, HGDIOBJ replacement) {
    for (DeviceContext& d : contexts()) {
        // A closed slot may keep the old handle, because open overwrites it.
        if (!d.open) continue;
        DcAttributes& a = d.attributes;
        for (HGDIOBJ* held : {&a.brush, &a.pen, &a.font})
            if (held->value == object.value) *held = replacement;
        if (static_cast<uint16_t>(a.palette) == object.value) a.palette = replacement;
    }
}

}  // namespace platform::gdi

HDC GetDC(HWND window) {
    return platform::gdi::openWindowDc(window, nullptr);
}

int16_t ReleaseDC(HWND window, HDC dc) {
    platform::gdi::DeviceContext* d = platform::gdi::findDc(dc);
    // A surface context also has a null window, so the window test alone would let a null window
    // release it.
    if (!d || d->window != window || d->surface) return 0;
    platform::gdi::closeDc(dc);
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    using namespace platform::gdi;
    DeviceContext* d = findDc(dc);
    GdiObject* o = findObject(object);
    if (!d || !o) return HGDIOBJ{};
    // The object's own kind picks the attribute it replaces, so a pen cannot land in the brush's
    // place.
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case ObjectKind::Brush:
            slot = &d->attributes.brush;
            break;
        case ObjectKind::Pen:
            slot = &d->attributes.pen;
            break;
        case ObjectKind::Font:
            slot = &d->attributes.font;
            break;
        case ObjectKind::Palette:  // palettes go through SelectPalette
        case ObjectKind::None:
            return HGDIOBJ{};
    }
    const HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}
