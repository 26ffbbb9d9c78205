// Runs the real program, headless, with an input script, and reads back its
// exit status and event trace.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

struct TraceLine {
    long time = 0;
    std::string event;
    std::string rest;  // everything after the event name
    std::string text;  // the whole line

    // The value of a name=value field ("" when absent); quoted values are
    // returned without their quotes and escapes.
    std::string field(const std::string& name) const;
    bool has(const std::string& word) const;
};

// The program's own exit statuses, besides the entry function's result: a
// command line, script or environment that does not let the run start; a
// run the backend stopped; a snapshot or trace that could not be written.
constexpr int kBadCommandLine = 2;
constexpr int kStopped = 3;
constexpr int kOutputFailed = 4;

struct RunResult {
    int exitCode = -1;
    std::string standardError;
    std::string standardOutput;
    std::vector<TraceLine> trace;

    // Lines of one event, in order.
    std::vector<TraceLine> events(const std::string& event) const;
    const TraceLine* first(const std::string& event) const;
};

struct Scenario {
    std::vector<std::string> options;      // platform options, e.g. "--screen=320x200"
    std::string script;                    // the input script; empty: none
    std::string arguments = "/s";          // the argument text
    std::string windowsDirectory;          // empty: a fresh temporary one
    std::vector<std::string> environment;  // extra NAME=VALUE entries
    bool withScript = true;
    std::string executable;  // empty: the saver (TALMIR_EXE)
};

RunResult runProgram(const Scenario& scenario);

// The lines of a trace file's content.
std::vector<TraceLine> parseTrace(const std::string& content);

// This process's environment without what would let the program find a real
// display, a user's settings or the desktop's session bus, plus `extra`
// NAME=VALUE entries; a bare NAME in `extra` leaves NAME out. The session bus
// is "disabled:" (no bus at all) unless `extra` names one, so that no program
// a test starts can reach, or launch, a bus of its own.
std::vector<std::string> programEnvironment(const std::vector<std::string>& extra);

// Runs the program (the saver, or `executable`) with exactly these arguments
// (no defaults added).
RunResult runProgramRaw(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment = {},
                        const std::string& standardInput = "", const std::string& executable = "");

// Runs of the program, headless, in a fresh directory that holds its Windows
// directory and, when asked, its trace.
struct HeadlessRun {
    enum class Trace { Off, Written };

    explicit HeadlessRun(Trace traced = Trace::Off) : traced(traced) {}

    // The program with these words after the headless backend, the Windows
    // directory and (when written) the trace.
    RunResult operator()(std::vector<std::string> words, const std::string& standardInput = "",
                         const std::vector<std::string>& environment = {}) const;
    std::string file(const std::string& name) const { return dir.file(name); }

    Trace traced;
    TempDir dir;
    std::string windir = dir.file("windows");
    std::string trace = dir.file("trace.txt");
};

}  // namespace testing_support
