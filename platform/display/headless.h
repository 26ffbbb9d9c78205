// The headless backend: no host display, virtual time, input from a script.
//
// Time moves only inside wait(): to the next due timer, to the end of the
// script's `wait`, or to the --run-for limit, never past it. Input commands
// run at the current virtual time. The run stops when the script is used up
// (wait() is called after its last command), when the limit is reached, or
// when nothing could ever wake the program (no script, no limit, no timer).
#pragma once

#include <cstdint>
#include <optional>

#include "display/backend.h"
#include "display/script.h"

namespace platform::display {

class HeadlessBackend : public Backend {
public:
    // No script: the run lasts while the program has timers (or the limit).
    HeadlessBackend(std::optional<Script> script, std::optional<uint32_t> runForMs, InputSink sink);

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool) override {}
    void cursorMovedByProgram(int, int) override {}
    void textInputChanged(bool) override {}

private:
    enum class Step { Delivered, Continue };
    Step runCommand(const ScriptCommand& command);
    // Lets `ms` of virtual time pass; false when the limit came first (the
    // clock then stands at the limit).
    bool passTime(uint64_t ms);

    const gdi::Screen* shown_ = nullptr;  // what `snapshot` writes
    std::optional<Script> script_;
    size_t next_ = 0;
    std::optional<uint64_t> waitLeft_;   // the running `wait` command
    std::optional<uint64_t> limitLeft_;  // until --run-for is reached
    InputSink sink_;
};

}  // namespace platform::display
