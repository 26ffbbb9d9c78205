// In-process runs of a program's dialogs driven like a headless script: each
// step (input in the script's words, or a check of the program's state) runs
// when the program waits with nothing left to do, so a check sees everything
// the input before it caused. When the steps are used up the run stops, as a
// headless run does when its script ends.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "support/fake_backend.h"

namespace testing_support {

class StepBackend : public FakeBackend {
public:
    platform::display::WaitOutcome wait(std::optional<uint32_t> deadline) override;

    // Input in the headless script's words ("key Alt+R", "type abc", one
    // command a line), all queued at once.
    StepBackend& input(const std::string& script);
    StepBackend& then(std::function<void()> step);

    bool usedUp() const { return steps_.empty(); }

private:
    std::deque<std::function<void()>> steps_;
};

// A fresh platform (resetPlatform) with a StepBackend installed.
StepBackend& resetPlatformWithSteps();

}  // namespace testing_support
