// A backend for in-process tests: time jumps to each deadline, the screen is
// never shown, and a wait with nothing that could wake the program throws
// instead of ending the test process.
#pragma once

#include <stdexcept>

#include "display/backend.h"

namespace testing_support {

struct NothingToWake : std::runtime_error {
    NothingToWake() : std::runtime_error("the program waits with nothing that could wake it") {}
};

class FakeBackend : public platform::display::Backend {
public:
    void present() override;
    platform::display::WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override { cursorVisible = visible; }
    void cursorMovedByProgram(int, int) override {}
    void textInputChanged(bool enabled) override { textInput = enabled; }

    bool cursorVisible = true;
    bool textInput = true;
    int waits = 0;
};

// Puts the platform in a fresh state for one test: no windows, a virtual
// clock at `tick`, a screen of the given size, and a FakeBackend.
FakeBackend& resetPlatform(int width = 640, int height = 480, uint32_t tick = 0);

}  // namespace testing_support
