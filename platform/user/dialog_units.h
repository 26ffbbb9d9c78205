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

}  // namespace platform::user
