// Turns rows of 8-bit values into 0xRRGGBB pixels through a 256-entry
// colour lookup. This is the inner loop of every presentation on the palette
// device and of every DIB drawn on the true-colour device, so it looks up two
// values at a time in a table of pixel pairs (512 KB, built once per colour
// lookup, the first time it is needed), which halves the lookups and stores
// of a plain loop. Into another process's image it goes 64 values at a time
// where the processor can look up bytes in a vector register (AVX-512 VBMI),
// else one at a time: the pairs are never made for a run that only shows
// its screen on a host, which saves that run their time and memory.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gdi {

class RgbLookup {
public:
    // Takes a new lookup: `colours`[v] is the pixel for value v.
    void assign(const uint32_t* colours);
    bool sameAs(const uint32_t* colours) const;

    const uint32_t* colours() const { return single_; }
    void translate(const uint8_t* src, uint32_t* dst, int count) const;
    // The same into pixels that another process reads next (a window's
    // image): each whole 64-byte line of `dst` is written around this
    // process's cache (non-temporal stores), which spares the read of a line
    // that this process will not read again; the parts of lines at the ends
    // are written as usual. finishHostWrites() must follow before the
    // pixels are handed over.
    void translateForHost(const uint8_t* src, uint32_t* dst, int count) const;
    // Asks for the lines at the two ends of a row of `count` pixels at `dst`
    // to be fetched for writing, a few rows before translateForHost writes
    // them: those take ordinary stores, and the other process has read them
    // since they were last written, so each store would wait for its line.
    // Copies pixels into another process's image as translateForHost
    // writes them (the true-colour screen's way).
    static void copyForHost(const uint32_t* src, uint32_t* dst, int count);
    static void prepareHostRow(const uint32_t* dst, int count);
    static void finishHostWrites();

private:
    // 64 pixels at a time from the table's four byte planes, where the
    // processor can look up bytes in a 128-byte table.
    void translateWide(const uint8_t* src, uint32_t* dst, int count) const;
    void makePairs() const;

    uint32_t single_[256] = {};
    // planes_[k][v]: byte k of single_[v], for translateWide.
    alignas(64) uint8_t planes_[4][256] = {};
    bool assigned_ = false;
    // [second << 8 | first] = first's | second's << 32, made by the first
    // translate() after assign().
    mutable std::vector<uint64_t> pairs_;
    mutable bool pairsMade_ = false;
};

}  // namespace platform::gdi
