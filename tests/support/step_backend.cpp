/*
 * Keeps a queue of steps and runs one for each wait call, answering Ready after a step and Stop
 * once the queue is empty. Both input and then append to that queue and return the backend for
 * chaining.
 */
#include "support/step_backend.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/script.h"
#include "user/internal.h"

namespace testing_support {

platform::display::WaitOutcome StepBackend::wait(std::optional<uint32_t>) {
    ++waits;
    if (steps_.empty()) return platform::display::WaitOutcome::Stop;
    // Taken off the queue before it runs, so a step may itself add further steps.
    const auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return platform::display::WaitOutcome::Ready;
}

StepBackend& StepBackend::input(const std::string& script) {
    const auto parsed = platform::display::parseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    const auto commands = parsed.script.commands;
    return then([commands] {
        for (const auto& command : commands)
            for (const auto& event : command.events) platform::user::queueInput(event);
    });
}

StepBackend& StepBackend::then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

StepBackend& resetPlatformWithSteps() {
    platform::testing::resetPlatform();
    auto backend = std::make_unique<StepBackend>();
    // Taken before the move, since the unique_ptr is empty afterwards.
    StepBackend& installed = *backend;
    platform::display::installBackend(std::move(backend));
    return installed;
}

}  // namespace testing_support
