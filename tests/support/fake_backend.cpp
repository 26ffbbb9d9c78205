#include "support/fake_backend.h"

#include <memory>

#include "core/clock.h"
#include "core/config.h"
#include "gdi/screen.h"
#include "gdi/testing.h"
#include "user/internal.h"

namespace testing_support {

void FakeBackend::present() {
    platform::gdi::screen().clearDirty();
}

platform::display::WaitOutcome FakeBackend::wait(std::optional<uint32_t> deadline) {
    ++waits;
    if (!deadline) throw NothingToWake();
    platform::clock().advanceTo(*deadline);
    return platform::display::WaitOutcome::Ready;
}

FakeBackend& resetPlatform(int width, int height, uint32_t tick) {
    platform::config().screenWidth = width;
    platform::config().screenHeight = height;
    platform::clock().configure(platform::Clock::Mode::Virtual, tick);
    platform::gdi::resetForTests(width, height, platform::config().display);
    platform::user::resetForTests();
    auto backend = std::make_unique<FakeBackend>();
    FakeBackend& ref = *backend;
    platform::display::setBackend(std::move(backend));
    return ref;
}

}  // namespace testing_support
