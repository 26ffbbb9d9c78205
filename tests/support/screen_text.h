// An area of the screen as rows of text, so that a test can compare what was
// drawn with a picture written out by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/geometry.h"

namespace testing_support {

// One string a row of `area`: '#' for black, '.' for `background`, '?' for
// any other colour.
std::vector<std::string> screenText(const platform::Rect& area, uint32_t background);

}  // namespace testing_support
