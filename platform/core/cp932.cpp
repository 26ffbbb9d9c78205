#include "core/cp932.h"

namespace platform {

int compareIgnoreCase(std::string_view a, std::string_view b) {
    // Both texts stay in step: as long as their bytes compare equal, a byte
    // is a trail byte in one exactly when it is one in the other.
    size_t i = 0;
    bool trail = false;
    while (i < a.size() && i < b.size()) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        const bool thisIsTrail = trail;
        if (!thisIsTrail) {
            trail = charLength(a, i) == 2;
            x = foldAsciiUpper(x);
            y = foldAsciiUpper(y);
        } else {
            trail = false;
        }
        if (x != y) return x < y ? -1 : 1;
        ++i;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

size_t previousCharBoundary(std::string_view text, size_t at) {
    size_t i = 0, previous = 0;
    while (i < at && i < text.size()) {
        previous = i;
        i = nextCharBoundary(text, i);
    }
    return previous;
}

size_t prefixWithoutSplit(std::string_view text, size_t maxBytes) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = charLength(text, at);
        if (at + length > maxBytes) break;
        at += length;
    }
    return at;
}

}  // namespace platform
