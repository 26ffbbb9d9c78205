/*
 * Keeps a region as a list of rectangles that never overlap. Subtracting splits each rectangle
 * that is hit into the parts around the cut, and adding first subtracts the existing rectangles
 * from the new one, so only uncovered pixels are appended. Empty rectangles are not stored.
 */
#include "core/geometry.h"

namespace platform {

Rect Region::bounds() const {
    Rect box;
    // boundingBox ignores an empty operand, so the initial empty box does not pull the origin into
    // the result.
    for (const Rect& r : rects_) box = boundingBox(box, r);
    return box;
}

void Region::subtract(const Rect& cut) {
    if (cut.empty()) return;
    // Pieces of the cut rectangles go to the end; the rest is compacted in
    // front of them, and the pieces moved down behind it.
    const size_t count = rects_.size();
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        // A copy, because the push_back calls below may move the storage.
        const Rect r = rects_[i];
        const Rect overlap = platform::intersect(r, cut);
        if (overlap.empty()) {
            rects_[kept++] = r;
            continue;
        }
        // Up to four pieces around the overlap: above, below, left, right.
        if (r.top < overlap.top) rects_.push_back({r.left, r.top, r.right, overlap.top});
        if (overlap.bottom < r.bottom)
            rects_.push_back({r.left, overlap.bottom, r.right, r.bottom});
        // The side pieces span only the overlap's height, so they do not meet those above and
        // below. Cutting (2,3,5,6) from (0,0,10,10) leaves (0,0,10,3), (0,6,10,10), (0,3,2,6) and
        // (5,3,10,6).
        if (r.left < overlap.left)
            rects_.push_back({r.left, overlap.top, overlap.left, overlap.bottom});
        if (overlap.right < r.right)
            rects_.push_back({overlap.right, overlap.top, r.right, overlap.bottom});
    }
    const size_t pieces = rects_.size() - count;
    // kept is at most count, so copying upwards never overwrites a piece not yet moved.
    for (size_t i = 0; i < pieces; ++i) rects_[kept + i] = rects_[count + i];
    rects_.resize(kept + pieces);
}

void Region::add(const Rect& r) {
    if (r.empty()) return;
    Region piece(r);
    for (const Rect& existing : rects_) piece.subtract(existing);
    rects_.insert(rects_.end(), piece.rects_.begin(), piece.rects_.end());
}

void Region::intersect(const Rect& clip) {
    size_t kept = 0;
    for (const Rect& r : rects_) {
        const Rect overlap = platform::intersect(r, clip);
        if (!overlap.empty()) rects_[kept++] = overlap;
    }
    rects_.resize(kept);
}

void Region::intersect(const Region& other) {
    std::vector<Rect> kept;
    // Both lists are free of overlaps, so the pairwise overlaps are too.
    for (const Rect& a : rects_)
        for (const Rect& b : other.rects_) {
            const Rect overlap = platform::intersect(a, b);
            if (!overlap.empty()) kept.push_back(overlap);
        }
    rects_.swap(kept);
}

void Region::offset(int dx, int dy) {
    for (Rect& r : rects_) r = r.offset(dx, dy);
}

bool Region::contains(int x, int y) const {
    for (const Rect& r : rects_)
        if (r.contains(x, y)) return true;
    return false;
}

}  // namespace platform
