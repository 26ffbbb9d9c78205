// Dialog units: a template's positions and sizes are in quarters of the
// dialog font's average character width across and eighths of its height
// down. The one font is the built-in system font, 8 x 16 pixels, so one
// unit is 2 pixels either way.
#pragma once

#include "platform.h"

namespace platform::user {

constexpr int kDialogBaseWidth = 8;
constexpr int kDialogBaseHeight = 16;

constexpr int dialogUnitsToPixelsX(int units) {
    return units * kDialogBaseWidth / 4;
}
constexpr int dialogUnitsToPixelsY(int units) {
    return units * kDialogBaseHeight / 8;
}

// Two pixels a unit can take a template's largest values past what a 16-bit
// coordinate holds; they stop at its ends instead of wrapping round.
constexpr int16_t toCoordinate(int pixels) {
    return static_cast<int16_t>(pixels < -32768 ? -32768 : pixels > 32767 ? 32767 : pixels);
}

}  // namespace platform::user
