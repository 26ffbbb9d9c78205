// The headless backend: no host display, virtual time, input from a script.
//
// Time moves only inside wait(): to the next due timer, to the end of the
// script's `wait`, or to the --run-for limit, never past it. Input commands
// run at the current virtual time. The run stops when the script is used up
// (wait() is called after its last command), when the limit is reached, or
// when nothing could ever wake the program (no script, no limit, no timer).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "display/backend.h"
#include "display/script.h"

namespace platform::display {

class HeadlessBackend : public Backend {
public:
    // How virtual time passes on the way to a timer: at once, or as fast as
    // real time (sleeping until the timer is due), for a run that nothing
    // but the program ends and that must not spin a processor meanwhile.
    enum class Pace { Immediate, RealTime };

    // No script: the run lasts while the program has timers (or the limit).
    HeadlessBackend(std::optional<Script> script, std::optional<uint32_t> runForMs, InputSink sink,
                    Pace pace = Pace::Immediate);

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
    // Real time: sleeps until the virtual clock may stand `ms` further on.
    void keepPace(uint64_t ms) const;

    const gdi::Screen* shown_ = nullptr;  // what `snapshot` writes
    std::optional<Script> script_;
    size_t next_ = 0;
    std::optional<uint64_t> waitLeft_;   // the running `wait` command
    std::optional<uint64_t> limitLeft_;  // until --run-for is reached
    InputSink sink_;
    Pace pace_;
    std::chrono::steady_clock::time_point
        realOrigin_;  // when the virtual clock stood at tickOrigin_
    uint32_t tickOrigin_ = 0;
};

}  // namespace platform::display
