// The headless backend: no host display, virtual time, input from a script.
//
// Time moves only inside wait(): to the next due timer, to the end of the
// script's `wait`, or to the --run-for limit, never past it. Input commands
// run at the current virtual time. The run stops when the script is used up
// (wait() is called after its last command), when the limit is reached, or
// when nothing could ever wake the program (no script, no limit, no timer).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "display/backend.h"
#include "display/script.h"
#include "platform.h"

namespace platform::display {

// Where the backend's input goes and where it reads the cursor from (for
// `moveby`); USER's by default, a recorder in tests.
struct InputSink {
    std::function<void(const InputEvent&)> deliver;
    std::function<POINT()> cursor;
};
InputSink userInputSink();

class HeadlessBackend : public Backend {
public:
    // No script: the run lasts while the program has timers (or the limit).
    HeadlessBackend(std::optional<Script> script, std::optional<uint32_t> runForMs, InputSink sink);

    void present() override;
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

    std::optional<Script> script_;
    size_t next_ = 0;
    std::optional<uint64_t> waitLeft_;   // the running `wait` command
    std::optional<uint64_t> limitLeft_;  // until --run-for is reached
    InputSink sink_;
};

// Reads and parses the script named by platform::config().scriptPath ("-":
// standard input). Done once; later calls return the first outcome. Returns
// "" when there is no script or it is good, else a one-line error.
std::string prepareScript();

// The script prepareScript() read (null when there is none or it was bad).
const Script* preparedScript();

}  // namespace platform::display
