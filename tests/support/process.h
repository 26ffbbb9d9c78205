// Other programs the tests start: the program itself, the X server and its
// tools, strace. Their arguments and environment are built here only.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

// The program `name` in a directory of $PATH.
std::optional<std::string> findExecutable(const std::string& name);

// Polls `condition` every 20 ms until it holds or `timeout` passes.
bool within(std::chrono::steady_clock::duration timeout, const std::function<bool()>& condition);

// A child's standard streams: for each, a descriptor of this process that
// takes its place, or kOwn for this process's own.
struct Streams {
    static constexpr int kOwn = -1;
    int input = kOwn;
    int output = kOwn;
    int errors = kOwn;
};

// A child process running argv[0] (a path) with `argv`, in exactly the
// environment the tests' programs get (programEnvironment) plus `extraEnv`;
// killed if still running when the object goes.
class Process {
public:
    // Runs in the child just before the program replaces it.
    using BeforeExec = void (*)();

    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const Streams& streams, BeforeExec beforeExec = nullptr);
    // Its output and errors into `outputFile`, made anew; its input empty.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
            const std::string& outputFile = "/dev/null", BeforeExec beforeExec = nullptr);
    ~Process() { kill(); }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // The exit status once the child has ended within `timeout`, else null;
    // 128 + the signal when a signal ended it.
    std::optional<int> waitFor(std::chrono::steady_clock::duration timeout);
    // The exit status, as waitFor's, once the child has ended; -1 when none started.
    int wait();
    bool running() { return !reap(); }
    // -1 when no process could be made.
    pid_t pid() const { return pid_; }
    void signal(int number);
    // Asks the child to end and kills it if it has not within `grace`.
    void stop(std::chrono::steady_clock::duration grace);
    void kill();

private:
    void start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const Streams& streams, BeforeExec beforeExec);
    bool reap();
    void ended(int waitStatus);

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// The files a running process has mapped (its program, the libraries it
// loaded), by path, from /proc/PID/maps; empty when that cannot be read.
std::set<std::string> mappedFiles(pid_t pid);

// Whether one of `files` is the library `name` (e.g. "libSDL2" for
// .../libSDL2-2.0.so.0.2600.0): its file name starts with it.
bool holdsLibrary(const std::set<std::string>& files, const std::string& name);

}  // namespace testing_support
