// Turns rows of 8-bit values into 0xRRGGBB pixels through a 256-entry
// colour lookup: the inner loop of every presentation on the palette device
// and of every DIB drawn on the true-colour device. The 1 KB table stays in
// the first-level cache; a table of pixel pairs (512 KB) was measured no
// faster in the running saver, where it falls out of the cache between frames.
#pragma once

#include <cstdint>

namespace platform::gdi {

class RgbLookup {
public:
    // Takes a new lookup: `colours`[v] is the pixel for value v.
    void assign(const uint32_t* colours);
    bool sameAs(const uint32_t* colours) const;

    const uint32_t* colours() const { return single_; }
    void translate(const uint8_t* src, uint32_t* dst, int count) const;

private:
    uint32_t single_[256] = {};
    bool assigned_ = false;
};

}  // namespace platform::gdi
