/*
 * Puts the clock, KERNEL, GDI and USER back to their starting state, in that order, then installs
 * the caller's backend, whose ownership it takes.
 */
#include "testing/reset.h"

#include "core/clock.h"
#include "gdi/state.h"
#include "kernel/state.h"
#include "user/internal.h"

namespace platform::testing {

void resetPlatformWith(std::unique_ptr<display::Backend> backend, int width, int height,
                       DisplayKind kind) {
    clock().configure(Clock::Mode::Virtual, 0);
    kernel::reset();
    gdi::reset(width, height, kind);
    user::reset();
    display::installBackend(std::move(backend));
}

}  // namespace platform::testing
