// The whole program, measured from outside.
//
// SaverUnderXvfb: `talmir --backend=sdl /s` on a 1920 x 1080 X server for
// 10 s. Reports the process's CPU time from getrusage against the time it
// ran, the spacing of the frames as the X server draws them (DAMAGE events
// on the root window, bench/server_side.h), and the peak resident memory.
// A run in which the server draws fewer frames than a tenth of a second's
// worth a second fails, and so does the program's exit status: a benchmark
// that sees no frames measures nothing.
//
// SaverWithPromptUnderXvfb: the same with password protection on; a key at
// 1 s opens the unlock prompt, which stays open over the animation until the
// password closes the saver at the end.
//
// StartToFirstFrameHeadless: `talmir --backend=headless --run-for=60 /s`
// from exec to exit; the first frame is due at 50 ms of virtual time, which
// passes at once, so this bounds the time to the first frame from above.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server_side.h"
#include "support/control_ini.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kRunTime = 10s;
// The animation's 20 frames a second, of which any run must see most.
constexpr double kLeastFramesASecond = 10;

// Set by a run that measured nothing; the program then fails.
bool measurementFailed = false;

void fail(benchmark::State& state, const char* why) {
    std::fprintf(stderr, "error: %s\n", why);
    measurementFailed = true;
    state.SkipWithError(why);
}

std::optional<std::string> FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

// Starts a program with the environment plus `extra`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra,
            posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<char*> args, envp;
    std::vector<std::string> a = argv;
    for (auto& s : a) args.push_back(s.data());
    args.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0) return -1;
    return pid;
}

// A temporary directory for one measurement.
struct WorkDir {
    std::filesystem::path path;
    WorkDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "talmir-bench-XXXXXX");
        path = mkdtemp(pattern.data());
    }
    ~WorkDir() { std::filesystem::remove_all(path); }
    std::string file(const char* name) const { return (path / name).string(); }
};

// An X server on a display of its own choosing, ended with the object.
class XServer {
public:
    explicit XServer(const std::string& xvfb) {
        int ready[2];
        if (pipe(ready) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_ = Spawn({xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0", "1920x1080x24",
                      "-nolisten", "tcp"},
                     {}, &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

enum class Prompt { Absent, Open };

void RunSaverUnderXvfb(benchmark::State& state, Prompt prompt) {
    auto xvfb = FindOnPath("Xvfb");
    auto xdotool = FindOnPath("xdotool");
    if (!xvfb || !xdotool) {
        fail(state, "needs Xvfb and xdotool");
        return;
    }
    for (auto _ : state) {
        XServer server(*xvfb);
        if (server.display().empty()) {
            fail(state, "the X server did not start");
            return;
        }
        WorkDir dir;
        server_side::FrameWatch watch(server.display());
        if (!watch.watching()) {
            fail(state, "the X server has no DAMAGE extension");
            return;
        }
        const std::vector<std::string> display = {"DISPLAY=" + server.display()};
        if (prompt == Prompt::Open) {
            std::filesystem::create_directories(dir.file("windows"));
            // Protection on, with the stored form of the password "k9!".
            std::ofstream(dir.file("windows") + "/control.ini", std::ios::binary)
                << testing_support::controlIni("1", "h#R");
        }
        long long started = server_side::nowNanoseconds();
        pid_t saver = Spawn({TALMIR_EXE, "--backend=sdl", "--windir=" + dir.file("windows"), "/s"},
                            {"DISPLAY=" + server.display()});
        if (prompt == Prompt::Open) {
            std::this_thread::sleep_for(1s);
            pid_t key = Spawn({*xdotool, "key", "a"}, display);
            waitpid(key, nullptr, 0);
            std::this_thread::sleep_for(1s);
        } else {
            // The steady state: from 2 s in, when start-up is long over.
            std::this_thread::sleep_for(2s);
        }
        const long long steadyFrom = server_side::runNanoseconds(saver);
        long long steadyStart = server_side::nowNanoseconds();
        std::this_thread::sleep_for(kRunTime - 2s);
        const double steadyCpu = double(server_side::runNanoseconds(saver) - steadyFrom) / 1e9;
        double steadyWall = double(server_side::nowNanoseconds() - steadyStart) / 1e9;
        auto runTool = [&](const std::vector<std::string>& words) {
            std::vector<std::string> argv{*xdotool};
            argv.insert(argv.end(), words.begin(), words.end());
            pid_t tool = Spawn(argv, display);
            waitpid(tool, nullptr, 0);
        };
        if (prompt == Prompt::Open) {
            // Still running: the key opened the prompt rather than closing the saver.
            if (waitpid(saver, nullptr, WNOHANG) != 0) {
                fail(state, "the saver closed without a prompt");
                return;
            }
            runTool({"type", "--delay", "30", "k9!"});
            runTool({"key", "Return"});
        } else {
            runTool({"key", "a"});
        }
        int status = 0;
        rusage usage{};
        // A saver that does not close within 10 s is ended, and the run fails.
        const auto deadline = SteadyClock::now() + 10s;
        while (wait4(saver, &status, WNOHANG, &usage) == 0) {
            if (SteadyClock::now() > deadline) {
                kill(saver, SIGKILL);
                wait4(saver, &status, 0, &usage);
                fail(state, "the saver did not close");
                return;
            }
            std::this_thread::sleep_for(10ms);
        }
        long long ended = server_side::nowNanoseconds();

        // Frames from the saver's first drawing to its exit; the server
        // draws the desktop again after it, and that is not a frame.
        std::vector<long long> stamps = watch.frames();
        while (!stamps.empty() && stamps.back() > ended - 100'000'000LL) stamps.pop_back();
        const double seconds = double(ended - started) / 1e9;
        if (double(stamps.size()) < kLeastFramesASecond * seconds) {
            fail(state, "too few frames reached the X server");
            return;
        }
        // Intervals between frames, leaving out the first second of start-up.
        std::vector<double> intervals;
        for (size_t i = 1; i < stamps.size(); ++i)
            if (stamps[i - 1] - stamps[0] > 1000000000LL)
                intervals.push_back(double(stamps[i] - stamps[i - 1]) / 1e6);
        size_t onTime = std::count_if(intervals.begin(), intervals.end(),
                                      [](double ms) { return ms >= 48.0 && ms <= 52.0; });
        std::vector<double> sorted = intervals;
        std::sort(sorted.begin(), sorted.end());
        double cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        double wall = double(ended - started) / 1e9;
        state.SetIterationTime(wall);
        state.counters["cpuPercentOfOneCore"] = 100.0 * cpu / wall;
        state.counters["steadyCpuPercent"] = 100.0 * steadyCpu / steadyWall;
        state.counters["framesMeasured"] = double(intervals.size());
        state.counters["framesOnTimePercent"] = 100.0 * double(onTime) / double(intervals.size());
        state.counters["intervalMedianMs"] = sorted[sorted.size() / 2];
        state.counters["intervalMinMs"] = sorted.front();
        state.counters["intervalMaxMs"] = sorted.back();
        state.counters["firstFrameMs"] = double(stamps[0] - started) / 1e6;
        state.counters["maxResidentKB"] = double(usage.ru_maxrss);
        state.counters["exitStatus"] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
}

void SaverUnderXvfb(benchmark::State& state) {
    RunSaverUnderXvfb(state, Prompt::Absent);
}

void SaverWithPromptUnderXvfb(benchmark::State& state) {
    RunSaverUnderXvfb(state, Prompt::Open);
}

void StartToFirstFrameHeadless(benchmark::State& state) {
    WorkDir dir;
    const std::string windir = dir.file("windows");
    for (auto _ : state) {
        pid_t saver = Spawn({TALMIR_EXE, "--backend=headless", "--screen=1920x1080",
                             "--windir=" + windir, "--run-for=60", "/s"},
                            {});
        waitpid(saver, nullptr, 0);
    }
}

BENCHMARK(SaverUnderXvfb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(SaverWithPromptUnderXvfb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(StartToFirstFrameHeadless)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return measurementFailed ? 1 : 0;
}
