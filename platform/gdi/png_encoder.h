// 8-bit RGB pictures encoded as PNG in memory, for the screen snapshots and
// the tool that joins them into the README's strip. Nothing that varies from
// run to run (a time stamp) is written, so the same picture gives the same
// bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::gdi {

// Fills `rgb` with row `y` of the picture (rows top-down, 3 bytes a pixel).
using RgbRowSource = std::function<void(int y, uint8_t* rgb)>;

// Encodes a `width` x `height` picture, asking `rows` for each row in turn,
// into `out`. False when the encoder fails; `out` is of no use then.
bool encodeRgbPng(int width, int height, const RgbRowSource& rows, std::string* out);

}  // namespace platform::gdi
