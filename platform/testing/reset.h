// The one reset of the whole platform between tests; every fixture that
// wants a fresh platform comes through here, so the layers are always put
// back in the same order.
#pragma once

#include <memory>

#include "core/config.h"
#include "display/backend.h"

namespace platform::testing {

// The whole platform as it starts: the virtual clock at 0, KERNEL (no
// procedure instances, the embedded resources, no faults; see
// kernel/state.h), GDI with a new screen of this size and kind, USER with no
// windows, classes, timers, hooks or queued messages, and `backend`
// installed.
void resetPlatformWith(std::unique_ptr<display::Backend> backend, int width, int height,
                       DisplayKind kind);

}  // namespace platform::testing
