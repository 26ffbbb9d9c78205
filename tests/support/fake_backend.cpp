/*
 * Replaces real waiting by moving the platform's clock straight to the deadline.
 */
#include "support/fake_backend.h"

#include <memory>

#include "core/clock.h"
#include "gdi/screen.h"
#include "testing/reset.h"

namespace testing_support {

void FakeBackend::present(platform::gdi::Screen& screen) {
    screen.clearDirty();
}

platform::display::WaitOutcome FakeBackend::wait(std::optional<uint32_t> deadline) {
    ++waits;
    // Already counted above, so waits includes the call that throws.
    if (!deadline) throw NothingToWake();
    platform::clock().advanceTo(*deadline);
    return platform::display::WaitOutcome::Ready;
}

}  // namespace testing_support

namespace platform::testing {

testing_support::FakeBackend& resetPlatform(int width, int height, DisplayKind kind) {
    auto backend = std::make_unique<testing_support::FakeBackend>();
    // Taken before the move below; the object stays at its heap address, so the reference holds
    // while the platform keeps the backend.
    testing_support::FakeBackend& installed = *backend;
    resetPlatformWith(std::move(backend), width, height, kind);
    return installed;
}

}  // namespace platform::testing
