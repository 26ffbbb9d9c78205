// The tick count behind GetTickCount and message times. Virtual on the
// headless backend (it moves only when the display backend advances it, so
// runs repeat exactly); real milliseconds on the sdl backend.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
public:
    enum class Mode { Virtual, Real };

    // Milliseconds, wrapping at 2^32 as the DWORD of GetTickCount does, so
    // two ticks are compared by their difference, never directly.
    uint32_t now() const;
    Mode mode() const { return mode_; }

    // Virtual mode only: time moves forward to `tick` (never backward). A
    // tick more than 2^31 ms ahead reads as one behind and is ignored.
    void advanceTo(uint32_t tick);
    // Virtual mode only: time moves forward by `ms`, however far, wrapping
    // like the tick count.
    void advanceBy(uint64_t ms);

    // Chosen once by the start-up code, before anything reads the clock in
    // earnest; the virtual clock starts at `startTick`.
    void configure(Mode mode, uint32_t startTick);

private:
    Mode mode_ = Mode::Virtual;
    uint32_t virtualNow_ = 0;
    uint64_t realOrigin_ = 0;  // host monotonic ms at configure()
    uint32_t realStart_ = 0;   // tick reported at realOrigin_
};

Clock& clock();

}  // namespace platform
