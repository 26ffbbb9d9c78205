#include "gdi/screen.h"

#include <algorithm>
#include <cstring>

#include "gdi/system_palette.h"

namespace platform::gdi {

namespace {

// Past this many separate areas the list collapses into one bounding box:
// presenting a little more costs less than tracking many fragments.
constexpr size_t kMaxDirtyAreas = 64;

bool touches(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

long long area(const Rect& r) {
    return static_cast<long long>(r.width()) * r.height();
}

// Two areas are worth merging when they meet and their bounding box is no
// larger than presenting both on their own.
bool worthMerging(const Rect& a, const Rect& b) {
    return touches(a, b) && area(boundingBox(a, b)) <= area(a) + area(b);
}

}  // namespace

Screen::Screen(int width, int height, DisplayKind kind)
    : Surface(width, height,
              kind == DisplayKind::Palette ? PixelFormat::Index8 : PixelFormat::Rgb32,
              &systemPalette_) {
    fillStartingPalette(systemPalette_.entries);
}

PALETTEENTRY* Screen::systemPaletteForUpdate() {
    ++systemPalette_.generation;
    markDirty(bounds());
    return systemPalette_.entries;
}

const RgbLookup& Screen::paletteLookup() const {
    if (paletteLookupGeneration_ != systemPalette_.generation) {
        uint32_t colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = packRgb(systemPalette_.entries[i]);
        paletteLookup_.assign(colours);
        paletteLookupGeneration_ = systemPalette_.generation;
    }
    return paletteLookup_;
}

const uint32_t* Screen::paletteRgb() const {
    return paletteLookup().colours();
}

void Screen::readRgb(const Rect& wanted, uint32_t* dst, int pitch) const {
    const Rect part = intersect(wanted, bounds());
    if (part.empty()) return;
    dst += static_cast<ptrdiff_t>(part.top - wanted.top) * pitch + (part.left - wanted.left);
    const int count = part.width();
    if (hasPalette()) {
        const RgbLookup& lookup = paletteLookup();
        for (int y = part.top; y < part.bottom; ++y, dst += pitch)
            lookup.translate(indexRow(y) + part.left, dst, count);
    } else {
        for (int y = part.top; y < part.bottom; ++y, dst += pitch)
            std::memcpy(dst, rgbRow(y) + part.left, count * sizeof(uint32_t));
    }
}

void Screen::readRgbForHost(const Rect& wanted, uint32_t* dst, int pitch) const {
    const Rect part = intersect(wanted, bounds());
    if (part.empty()) return;
    dst += static_cast<ptrdiff_t>(part.top - wanted.top) * pitch + (part.left - wanted.left);
    // Two rows ahead: time for a line to come from the cache of the core
    // that read it, and little for it to be pushed out again before use.
    constexpr int kRowsAhead = 2;
    const int width = part.width();
    const RgbLookup* lookup = hasPalette() ? &paletteLookup() : nullptr;
    for (int y = part.top; y < part.bottom; ++y, dst += pitch) {
        if (y + kRowsAhead < part.bottom)
            RgbLookup::prepareHostRow(dst + kRowsAhead * static_cast<ptrdiff_t>(pitch), width);
        if (lookup)
            lookup->translateForHost(indexRow(y) + part.left, dst, width);
        else
            RgbLookup::copyForHost(rgbRow(y) + part.left, dst, width);
    }
    RgbLookup::finishHostWrites();
}

void Screen::markDirty(const Rect& wanted) {
    Rect merged = intersect(wanted, bounds());
    if (merged.empty()) return;
    // Growing the area can make it meet areas it missed before: go round
    // again until nothing more merges.
    for (size_t i = 0; i < dirty_.size();) {
        if (worthMerging(dirty_[i], merged)) {
            merged = boundingBox(merged, dirty_[i]);
            dirty_[i] = dirty_.back();
            dirty_.pop_back();
            i = 0;
        } else {
            ++i;
        }
    }
    dirty_.push_back(merged);
    if (dirty_.size() > kMaxDirtyAreas) {
        Rect box;
        for (const Rect& r : dirty_) box = boundingBox(box, r);
        dirty_.assign(1, box);
    }
}

std::vector<Rect> Screen::takeDirty() {
    std::vector<Rect> taken;
    taken.swap(dirty_);
    return taken;
}

void Screen::takeDirty(std::vector<Rect>& into) {
    // Copied rather than swapped, so that both lists keep their storage.
    into.assign(dirty_.begin(), dirty_.end());
    dirty_.clear();
}

}  // namespace platform::gdi
