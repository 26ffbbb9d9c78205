/*
 * Runs programs as child processes and collects how they ended, with helpers that poll a condition
 * and look at a process's mapped files. Both constructors go through start(), which builds the
 * argument and environment arrays, forks, and in the child sets up the streams and execs. A child
 * can be collected only once, so its result is kept in status_ and later calls answer from there.
 * Signals are sent only after reap() finds the child uncollected, so they cannot hit a reused pid.
 */
#include "support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/scenario.h"
#include "support/temp_dir.h"

namespace testing_support {

using namespace std::chrono_literals;

std::optional<std::string> findExecutable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool within(std::chrono::steady_clock::duration timeout, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(20ms);
    }
    // A last look, so that a condition that came true during the final sleep still counts.
    return condition();
}

namespace {

// Strings as the null-ended array of pointers that exec takes; built before
// the fork, so that the child only execs.
class CArray {
public:
    explicit CArray(std::vector<std::string> strings) : strings_(std::move(strings)) {
        // Points into the member's strings, not the parameter's, which are moved from by now.
        for (std::string& s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Puts `from` in the place of standard stream `to`, open across the exec.
void replaceStream(int from, int to) {
    if (from == Streams::kOwn) return;
    // dup2 onto the same descriptor changes nothing and would leave close-on-exec set, so the flag
    // is cleared by hand; a real copy starts without it.
    if (from == to)
        fcntl(to, F_SETFD, 0);
    else
        dup2(from, to);
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 const Streams& streams, BeforeExec beforeExec) {
    start(argv, extraEnv, streams, beforeExec);
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                 const std::string& outputFile, BeforeExec beforeExec) {
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    start(argv, extraEnv, Streams{none, out, out}, beforeExec);
    // The child holds its own copies since the fork; output and errors share one descriptor,
    // closed once here.
    for (int fd : {out, none})
        if (fd >= 0) close(fd);
}

void Process::start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                    const Streams& streams, BeforeExec beforeExec) {
    if (argv.empty()) return;
    const CArray args(argv);
    const CArray envp(programEnvironment(extraEnv));
    pid_ = fork();
    if (pid_ == 0) {
        replaceStream(streams.input, 0);
        replaceStream(streams.output, 1);
        replaceStream(streams.errors, 2);
        if (beforeExec) beforeExec();
        execve(args.get()[0], args.get(), envp.get());
        // Reached only when execve fails; _exit skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(127);
    }
}

std::optional<int> Process::waitFor(std::chrono::steady_clock::duration timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
        if (reap()) return status_;
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < end);
    // Catches a child that ended during the last sleep.
    return reap() ? status_ : std::nullopt;
}

int Process::wait() {
    if (status_) return *status_;
    if (pid_ <= 0) return -1;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return -1;
    ended(status);
    return *status_;
}

void Process::signal(int number) {
    if (pid_ > 0 && !reap()) ::kill(pid_, number);
}

void Process::stop(std::chrono::steady_clock::duration grace) {
    signal(SIGTERM);
    // The result can be ignored: kill() does nothing when the child has ended within the grace
    // period.
    waitFor(grace);
    kill();
}

void Process::kill() {
    if (pid_ <= 0 || reap()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = 128 + SIGKILL;
}

bool Process::reap() {
    if (status_) return true;
    if (pid_ <= 0) return false;
    int status = 0;
    // With WNOHANG a child still running gives 0 rather than its pid, so this does not block.
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    ended(status);
    return true;
}

void Process::ended(int waitStatus) {
    // An exit with 3 gives 3, an end by SIGTERM (15) gives 143.
    status_ = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

std::set<std::string> mappedFiles(pid_t pid) {
    std::istringstream maps(readFile("/proc/" + std::to_string(pid) + "/maps"));
    std::set<std::string> files;
    std::string line;
    // address perms offset device inode path
    while (std::getline(maps, line)) {
        // Anonymous mappings and entries such as [heap] have no slash and are left out.
        const size_t path = line.find('/');
        if (path != std::string::npos) files.insert(line.substr(path));
    }
    return files;
}

// Compares only the start of the base name, so "libm.so" matches "/usr/lib/libm.so.6".
bool holdsLibrary(const std::set<std::string>& files, const std::string& name) {
    for (const std::string& file : files)
        if (file.compare(file.rfind('/') + 1, name.size(), name) == 0) return true;
    return false;
}

}  // namespace testing_support
