#include "core/clock.h"

#include <time.h>

namespace platform {

namespace {

uint64_t hostMonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

Clock& clock() {
    static Clock instance;
    return instance;
}

uint32_t Clock::now() const {
    if (mode_ == Mode::Virtual) return virtualNow_;
    return realStart_ + static_cast<uint32_t>(hostMonotonicMs() - realOrigin_);
}

void Clock::advanceTo(uint32_t tick) {
    // Ticks wrap: "later" is a forward distance below half the range.
    if (mode_ == Mode::Virtual && static_cast<int32_t>(tick - virtualNow_) > 0) virtualNow_ = tick;
}

void Clock::advanceBy(uint64_t ms) {
    if (mode_ == Mode::Virtual) virtualNow_ += static_cast<uint32_t>(ms);
}

void Clock::configure(Mode mode, uint32_t startTick) {
    mode_ = mode;
    if (mode == Mode::Virtual) {
        virtualNow_ = startTick;
    } else {
        realOrigin_ = hostMonotonicMs();
        // Like the platform's tick count: milliseconds since the system started.
        realStart_ = static_cast<uint32_t>(realOrigin_);
    }
}

}  // namespace platform
