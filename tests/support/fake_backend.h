// A backend for in-process tests, and the one call that gives a test a fresh
// platform with it installed.
#pragma once

#include <stdexcept>

#include "core/config.h"
#include "display/backend.h"

namespace testing_support {

struct NothingToWake : std::runtime_error {
    NothingToWake() : std::runtime_error("the program waits with nothing that could wake it") {}
};

// Time jumps to each deadline, the screen is never shown, and a wait with
// nothing that could wake the program throws instead of ending the test.
class FakeBackend : public platform::display::Backend {
public:
    void present(platform::gdi::Screen& screen) override;
    platform::display::WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override { cursorVisible = visible; }
    void cursorMovedByProgram(int, int) override {}
    void textInputChanged(bool enabled) override { textInput = enabled; }

    bool cursorVisible = true;
    bool textInput = true;
    int waits = 0;
};

}  // namespace testing_support

namespace platform::testing {

// The whole platform as it starts, for one test (testing/reset.h), with a
// FakeBackend.
testing_support::FakeBackend& resetPlatform(int width = 640, int height = 480,
                                            DisplayKind kind = DisplayKind::Palette);

}  // namespace platform::testing
