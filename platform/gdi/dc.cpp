#include "gdi/dc.h"

#include <vector>

#include "gdi/device_context.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "user/internal.h"

namespace platform::gdi {

namespace {

constexpr uint16_t kFirstDc = 0x1001;
constexpr size_t kMaxDcs = 0x0FFF;

std::vector<DeviceContext>& contexts() {
    static auto& table = *new std::vector<DeviceContext>;  // outlives every global object
    return table;
}

DeviceContext* slotOf(HDC dc) {
    const auto value = static_cast<uint16_t>(dc);
    if (value < kFirstDc) return nullptr;
    std::vector<DeviceContext>& table = contexts();
    const size_t slot = value - kFirstDc;
    if (slot >= table.size() || !table[slot].open) return nullptr;
    return &table[slot];
}

// Takes the window's visible region and origin again. A context of a
// destroyed window keeps its handle but draws nothing.
void takeClip(DeviceContext& d) {
    const Rect screenArea = screen().bounds();
    if (d.window == HWND{}) {
        d.clip.assign(screenArea);
        d.originX = d.originY = 0;
    } else if (!user::isWindow(d.window)) {
        d.clip.clear();
    } else {
        user::visibleClientRegion(d.window, &d.clip);
        d.clip.intersect(screenArea);
        const Rect client = user::clientAreaOnScreen(d.window);
        d.originX = client.left;
        d.originY = client.top;
    }
    if (d.hasExtraClip) d.clip.intersect(d.extraClip);
    d.layoutGeneration = user::windowLayoutGeneration();
}

void close(DeviceContext& d) {
    d.open = false;
    d.window = HWND{};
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

}  // namespace

DeviceContext* findDc(HDC dc) {
    DeviceContext* d = slotOf(dc);
    if (d && d->window != HWND{} && d->layoutGeneration != user::windowLayoutGeneration())
        takeClip(*d);
    return d;
}

HDC openWindowDc(HWND window, const Region* clip) {
    if (window != HWND{} && !user::isWindow(window)) return HDC{};
    HDC handle{};
    DeviceContext* d = freeSlot(handle);
    if (!d) return HDC{};
    d->open = true;
    d->window = window;
    d->hasExtraClip = clip != nullptr;
    if (clip) d->extraClip.assign(*clip);
    d->brush = defaultObject(ObjectKind::Brush);
    d->pen = defaultObject(ObjectKind::Pen);
    d->font = defaultObject(ObjectKind::Font);
    d->palette = defaultObject(ObjectKind::Palette);
    d->paletteBackground = false;
    takeClip(*d);
    return handle;
}

void closeDc(HDC dc) {
    if (DeviceContext* d = slotOf(dc)) close(*d);
}

void closeDcsOfWindow(HWND window) {
    if (window == HWND{}) return;
    for (DeviceContext& d : contexts())
        if (d.open && d.window == window) close(d);
}

void releaseObjectFromContexts(HGDIOBJ object, HGDIOBJ replacement) {
    for (DeviceContext& d : contexts()) {
        if (!d.open) continue;
        for (HGDIOBJ* held : {&d.brush, &d.pen, &d.font})
            if (held->value == object.value) *held = replacement;
        if (static_cast<uint16_t>(d.palette) == object.value) d.palette = replacement;
    }
}

void resetDcs() {
    contexts().clear();
}

}  // namespace platform::gdi

HDC GetDC(HWND window) {
    return platform::gdi::openWindowDc(window, nullptr);
}

int16_t ReleaseDC(HWND window, HDC dc) {
    platform::gdi::DeviceContext* d = platform::gdi::findDc(dc);
    if (!d || d->window != window) return 0;
    platform::gdi::closeDc(dc);
    return 1;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    using namespace platform::gdi;
    DeviceContext* d = findDc(dc);
    GdiObject* o = findObject(object);
    if (!d || !o) return HGDIOBJ{};
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case ObjectKind::Brush:
            slot = &d->brush;
            break;
        case ObjectKind::Pen:
            slot = &d->pen;
            break;
        case ObjectKind::Font:
            slot = &d->font;
            break;
        case ObjectKind::Palette:  // palettes go through SelectPalette
        case ObjectKind::None:
            return HGDIOBJ{};
    }
    const HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}
