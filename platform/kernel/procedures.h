// Procedure instances and the program's exported procedures, as tests and
// the platform's other parts see them.
#pragma once

#include <cstddef>

namespace platform::kernel {

// Procedure instances made and not yet freed.
size_t liveProcInstances();

}  // namespace platform::kernel
