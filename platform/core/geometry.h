// Rectangles and regions in 32-bit host coordinates, for the platform's own
// bookkeeping (window areas, visible regions, dirty areas). The 16-bit RECT
// of the API converts at the edges.
#pragma once

#include <algorithm>
#include <vector>

namespace platform {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    bool operator==(const Rect&) const = default;
};

inline Rect intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.empty()) return {};
    return r;
}

inline Rect boundingBox(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A set of pixels as non-overlapping rectangles. The operations work in
// place, so a region that is reused (a device context's clip, taken every
// frame) allocates nothing once its storage has grown.
class Region {
public:
    Region() = default;
    explicit Region(const Rect& r) {
        if (!r.empty()) rects_.push_back(r);
    }

    const std::vector<Rect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    Rect bounds() const;

    void assign(const Rect& r) {
        rects_.clear();
        if (!r.empty()) rects_.push_back(r);
    }
    void assign(const Region& other) { rects_.assign(other.rects_.begin(), other.rects_.end()); }
    void add(const Rect& r);       // union
    void subtract(const Rect& r);  // difference
    void intersect(const Rect& r);
    void intersect(const Region& other);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }
    bool contains(int x, int y) const;

private:
    std::vector<Rect> rects_;
};

}  // namespace platform
