// The saver on the desktop, measured from outside.
//
// ExecToCovered: from exec to a covered screen, seen from the X server's side,
// beside peers started in the same run. A 1920 x 1080 Xvfb with a white root
// and a normal magenta window across it stands for a user's desktop. Each
// start forks a program and polls the screen's pixels through shared memory
// until the desktop is gone: for the saver (`talmir /s`) until no pixel is
// left that its picture cannot have (a colour outside the logo frames'
// table): then its window is mapped, above the others, and painted; for the
// peers, which draw into a full-screen magenta window of the benchmark's own
// (`-window-id`, as the daemon starts its modules), until no magenta pixel is
// left in it: the saver in module mode and, where Debian's screen-saver hacks
// are installed, a few light ones. Each is ended with SIGTERM and the desktop
// must show again before the next start; the cases take turns, so that the
// machine's load falls on all of them alike. `bare` runs on the server
// alone, `windowManager` under openbox (the saver alone).
//
// MemoryBesidePeers: the same programs' memory after 5 s of running at
// 1920 x 1080, from /proc/PID/status (VmHWM, the peak resident set) and
// /proc/PID/smaps_rollup (Pss: shared pages in part; the saver's shared image
// is counted half, the X server holding the other half).
//
// CpuBesidePeers: the running saver's share of one core and the X server's
// (the scheduler's run time of all their threads, bench/server_side.h), side
// by side with peers measured in the same run: the floor of the saver's
// design (bench/floor/shm_floor.cpp, the same areas written with streaming
// stores and put through shared memory, and the same boxes moved by the
// server's own fills, which sends no pixel at all) and, where Debian's
// screen-saver hacks are installed, a few of the lightest of them at their
// defaults, each in a full-screen window of the benchmark's own. Cases: the saver at
// 1920 x 1080 on the palette and the true-colour display, at 3840 x 2160
// (each pixel shown as 2 x 2, the server enlarging), the floor at both sizes,
// the fills at 1080p, the hacks at 1080p. Every case runs on a new Xvfb for 2 s, then is measured
// for 8 s; the rounds run the cases in a different order each, so that the
// machine's load falls on all of them alike. The counters are medians over
// the rounds (_own, _server, _sum); a case whose server drew too few frames
// (DAMAGE) fails the benchmark instead of measuring an idle program.
// TALMIR_BENCH_ROUNDS sets the rounds here and in CpuUnderWayland (3);
// TALMIR_BENCH_HACKS (names, separated by spaces) replaces the hacks' list;
// TALMIR_BENCH_OTHER names another build of the program, whose saver cases
// run beside this one's (other_...), to compare two builds in one run; in
// ExecToCovered/bare and MemoryBesidePeers too (otherSaver, otherSaverModule).
//
// CpuUnderWayland: the running saver under a Wayland compositor (weston,
// software rendered, its 1920 x 1080 output shown in a new Xvfb each run):
// the scheduler's run time of the saver and of the compositor over 8 s
// after the first 2 s, the saver's wake-ups a frame and its resident
// memory, beside the saver on the X server alone in the same rounds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "server_side.h"
#include "x_host.h"

namespace {

using namespace x_host;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kStarts = 20;

// The whole screen, read through shared memory: a poll costs a couple of
// milliseconds where a plain image request of 8 MB costs tens.
class ScreenReader {
public:
    explicit ScreenReader(Display* display) : display_(display) {
        image_ = XShmCreateImage(display, DefaultVisual(display, 0), DefaultDepth(display, 0),
                                 ZPixmap, nullptr, &shm_, kWidth, kHeight);
        if (!image_) return;
        shm_.shmid = shmget(IPC_PRIVATE, image_->bytes_per_line * image_->height, IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        attached_ = XShmAttach(display, &shm_);
        XSync(display, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        saverColours_.assign(1 << 24, false);
        for (uint32_t c : frameColours()) saverColours_[c] = true;
    }
    ~ScreenReader() {
        if (attached_) XShmDetach(display_, &shm_);
        if (image_) {
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
        }
    }
    bool ready() const { return attached_; }

    // What counts as covered: the saver's own colours only, or no pixel of
    // the peers' magenta window left.
    enum class Test { SaverColoursOnly, NoDesktopLeft };

    bool covered(Test test) {
        if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes))
            return false;
        for (int y = 0; y < kHeight; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(image_->data + y * image_->bytes_per_line);
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t c = row[x] & 0xFFFFFF;
                if (test == Test::SaverColoursOnly ? !saverColours_[c] : c == kDesktopColour)
                    return false;
            }
        }
        return true;
    }

    static constexpr uint32_t kDesktopColour = 0xFF00FF;

private:
    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool attached_ = false;
    std::vector<bool> saverColours_;
};

const char kHackFolder[] = "/usr/libexec/xscreensaver/";

std::vector<std::string> hackNames();

// A program started from exec on the benchmark's desktop: the saver on its
// own (`/s`), or a module in the benchmark's full-screen window.
struct StartCase {
    enum class Kind { Saver, SaverModule, Hack };
    std::string name;
    Kind kind;
    std::vector<std::string> environment = {};
    std::string program = TALMIR_EXE;  // the saver's
};

std::vector<StartCase> startCases(bool withPeers) {
    std::vector<StartCase> cases = {{"saver", StartCase::Kind::Saver}};
    // Another build's saver in the same turns (TALMIR_BENCH_OTHER).
    if (const char* other = std::getenv("TALMIR_BENCH_OTHER"))
        cases.push_back({"otherSaver", StartCase::Kind::Saver, {}, other});
    if (!withPeers) return cases;
    // The saver as it started before it kept the compose table between runs.
    cases.push_back({"saverParsingCompose", StartCase::Kind::Saver, {"XCOMPOSECACHE="}});
    cases.push_back({"saverModule", StartCase::Kind::SaverModule});
    // Another build's module beside this one's (TALMIR_BENCH_OTHER).
    if (const char* other = std::getenv("TALMIR_BENCH_OTHER"))
        cases.push_back({"otherSaverModule", StartCase::Kind::SaverModule, {}, other});
    for (const std::string& hack : hackNames())
        cases.push_back({"hack_" + hack, StartCase::Kind::Hack});
    return cases;
}

std::vector<std::string> startArguments(const StartCase& c, const std::string& windir,
                                        Window pane) {
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", pane);
    switch (c.kind) {
        case StartCase::Kind::Saver:
            return {c.program, "--windir=" + windir, "/s"};
        case StartCase::Kind::SaverModule:
            return {c.program, "--windir=" + windir, "-window-id", id};
        case StartCase::Kind::Hack:
            return {kHackFolder + c.name.substr(c.name.find('_') + 1), "-window-id", id};
    }
    return {};
}

// The programs run as a user, never as root: the X library keeps no
// compose table between runs for root, and a user's start-up is the one that
// counts. Run as root, the benchmark starts them as "nobody" with a home of
// their own (setpriv); otherwise as itself.
class ProgramUser {
public:
    ProgramUser() {
        char pattern[] = "/tmp/talmir-bench-home-XXXXXX";
        if (!mkdtemp(pattern)) return;
        home_ = pattern;
        const passwd* nobody = getpwnam("nobody");
        const std::optional<std::string> setpriv = findExecutable("setpriv");
        if (geteuid() == 0 && nobody && setpriv) {
            if (chown(home_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return;
            prefix_ = {*setpriv, "--reuid=" + std::to_string(nobody->pw_uid),
                       "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"};
        }
    }
    ~ProgramUser() {
        std::error_code ignored;
        if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    }
    ProgramUser(const ProgramUser&) = delete;
    ProgramUser& operator=(const ProgramUser&) = delete;

    std::vector<std::string> argv(std::vector<std::string> program) const {
        program.insert(program.begin(), prefix_.begin(), prefix_.end());
        return program;
    }
    std::vector<std::string> environment(const std::string& display) const {
        return {"DISPLAY=" + display, "HOME=" + home_, "XDG_CACHE_HOME=" + home_ + "/.cache",
                "XDG_CONFIG_HOME=" + home_ + "/.config"};
    }
    std::string windir() const { return home_ + "/windows"; }

private:
    std::string home_;
    std::vector<std::string> prefix_;
};

// A pane for the modules over the desktop, in the desktop's colour, so that
// the screen shows the desktop until a module has drawn over all of it.
class Pane {
public:
    Pane(Display* display) : display_(display) {}
    ~Pane() { close(); }
    Window open() {
        window_.emplace(display_, 0, 0, kWidth, kHeight, ScreenReader::kDesktopColour, "pane",
                        TestWindow::Managed::NotAtAll);
        window_->map();
        XSync(display_, False);
        return window_->id();
    }
    void close() {
        window_.reset();
        XSync(display_, False);
    }

private:
    Display* display_;
    std::optional<TestWindow> window_;
};

void ExecToCovered(benchmark::State& state, bool withWindowManager) {
    std::string why;
    ServerOptions options{kWidth, kHeight, {"-wr"}};
    auto server = XServer::start(options, why);
    if (!server) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::unique_ptr<WindowManager> wm;
    if (withWindowManager && !(wm = WindowManager::start(*server, why))) {
        state.SkipWithError(why.c_str());
        return;
    }
    XConnection x(server->display());
    TestWindow desktop(x.get(), 0, 0, kWidth, kHeight, ScreenReader::kDesktopColour, "desktop");
    desktop.map();
    ScreenReader screen(x.get());
    using Test = ScreenReader::Test;
    if (!screen.ready() || !within(5s, [&] { return !screen.covered(Test::SaverColoursOnly); })) {
        state.SkipWithError("the screen cannot be read through shared memory");
        return;
    }
    const ProgramUser user;
    const std::vector<StartCase> cases = startCases(!withWindowManager);
    std::map<std::string, std::vector<double>> times;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            for (const StartCase& c : cases) {
                Pane pane(x.get());
                const Window paneId = c.kind == StartCase::Kind::Saver ? 0 : pane.open();
                const Test test =
                    c.kind == StartCase::Kind::Saver ? Test::SaverColoursOnly : Test::NoDesktopLeft;
                const auto started = Clock::now();
                std::vector<std::string> environment = user.environment(server->display());
                environment.insert(environment.end(), c.environment.begin(), c.environment.end());
                Process program(user.argv(startArguments(c, user.windir(), paneId)), environment);
                bool covered = false;
                // A pause between polls leaves the server to the program.
                while (!covered && Clock::now() - started < 5s && program.running()) {
                    covered = screen.covered(test);
                    if (!covered) std::this_thread::sleep_for(1ms);
                }
                const auto took = Clock::now() - started;
                program.stop(2s);
                pane.close();
                if (!covered) {
                    state.SkipWithError((c.name + " never covered the screen").c_str());
                    return;
                }
                times[c.name].push_back(std::chrono::duration<double, std::milli>(took).count());
                // The desktop shows again before the next start.
                within(5s, [&] { return !screen.covered(Test::SaverColoursOnly); });
            }
        }
    }
    for (auto& [name, ms] : times) {
        std::sort(ms.begin(), ms.end());
        state.counters[name + "_minMs"] = ms.front();
        state.counters[name + "_medianMs"] = ms[ms.size() / 2];
        state.counters[name + "_maxMs"] = ms.back();
    }
    state.counters["starts"] = kStarts;
    state.counters["loadAverage"] = [] {
        std::istringstream in(testing_support::readFile("/proc/loadavg"));
        double one = -1;
        in >> one;
        return one;
    }();
}

// A field of /proc/PID/status or smaps_rollup in kB, or -1.
double kilobytes(const std::string& file, const std::string& field) {
    std::istringstream in(testing_support::readFile(file));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return -1;
}

void MemoryBesidePeers(benchmark::State& state) {
    std::string why;
    auto server = XServer::start({kWidth, kHeight, {"-wr"}}, why);
    if (!server) {
        state.SkipWithError(why.c_str());
        return;
    }
    XConnection x(server->display());
    const ProgramUser user;
    for (auto _ : state) {
        for (const StartCase& c : startCases(true)) {
            Pane pane(x.get());
            const Window paneId = c.kind == StartCase::Kind::Saver ? 0 : pane.open();
            std::vector<std::string> environment = user.environment(server->display());
            environment.insert(environment.end(), c.environment.begin(), c.environment.end());
            Process program(user.argv(startArguments(c, user.windir(), paneId)), environment);
            std::this_thread::sleep_for(5s);
            const std::string proc = "/proc/" + std::to_string(program.pid());
            if (!program.running()) {
                state.SkipWithError((c.name + " ended early").c_str());
                return;
            }
            const double peak = kilobytes(proc + "/status", "VmHWM");
            const double pss = kilobytes(proc + "/smaps_rollup", "Pss");
            state.counters[c.name + "_peakMB"] = peak / 1024;
            state.counters[c.name + "_pssMB"] = pss / 1024;
            std::fprintf(stderr, "%-20s VmHWM %6.1f MB  Pss %6.1f MB\n", c.name.c_str(),
                         peak / 1024, pss / 1024);
            program.stop(2s);
        }
    }
}

constexpr auto kWarmUp = 2s;
constexpr auto kMeasured = 8s;

// The rounds of the CPU benchmarks: TALMIR_BENCH_ROUNDS, 3 by default. A
// case's share moves by up to a factor of two between rounds on a shared
// machine, so judging a difference of a tenth wants more of them.
int rounds() {
    const char* given = std::getenv("TALMIR_BENCH_ROUNDS");
    const int n = given ? std::atoi(given) : 3;
    return std::clamp(n, 1, 50);
}

// A program measured on a server of its own.
struct Case {
    enum class Kind { Saver, Floor, Hack };
    std::string name;
    Kind kind;
    int width;
    int height;
    std::vector<std::string> arguments;  // after the program's path
    std::string program = TALMIR_EXE;    // the saver's
};

struct Shares {
    double own = 0;
    double server = 0;
    size_t frames = 0;
};

// Runs `c` on a new server: 2 s to settle, then 8 s measured. Empty `why`
// when it ran throughout.
Shares measure(const Case& c, const std::string& windir, std::string& why) {
    auto server = XServer::start({c.width, c.height, {}}, why);
    if (!server) return {};
    server_side::FrameWatch watch(server->display());
    if (!watch.watching()) {
        why = "the X server has no DAMAGE extension";
        return {};
    }
    XConnection x(server->display());
    // A hack draws into a window that the benchmark gives it, over the screen.
    std::optional<TestWindow> pane;
    std::vector<std::string> argv;
    switch (c.kind) {
        case Case::Kind::Saver:
            argv = {c.program, "--windir=" + windir};
            break;
        case Case::Kind::Floor:
            argv = {SHM_FLOOR_EXE};
            break;
        case Case::Kind::Hack: {
            pane.emplace(x.get(), 0, 0, c.width, c.height, 0, "hack",
                         TestWindow::Managed::NotAtAll);
            pane->map();
            XSync(x.get(), False);
            char id[32];
            std::snprintf(id, sizeof id, "0x%lx", pane->id());
            argv = {kHackFolder + c.name.substr(c.name.find('_') + 1), "-window-id", id};
            break;
        }
    }
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    Process program(argv, {"DISPLAY=" + server->display()});
    std::this_thread::sleep_for(kWarmUp);
    const long long from = server_side::nowNanoseconds();
    const server_side::CpuSpan span({program.pid(), server->pid()});
    std::this_thread::sleep_for(kMeasured);
    const std::vector<double> shares = span.percents();
    const size_t frames = watch.framesBetween(from, server_side::nowNanoseconds());
    if (!program.running()) {
        why = c.name + " ended early";
        return {};
    }
    program.stop(2s);
    // The saver and the floor draw 20 frames a second; a hack at its own
    // pace, but it must draw.
    const size_t least = c.kind == Case::Kind::Hack ? 1 : 10 * size_t(kMeasured / 1s);
    if (frames < least) {
        why = c.name + ": " + std::to_string(frames) + " frames reached the X server";
        return {};
    }
    return {shares[0], shares[1], frames};
}

std::vector<std::string> hackNames() {
    std::vector<std::string> names;
    const char* chosen = std::getenv("TALMIR_BENCH_HACKS");
    // The lightest at their defaults in a survey of the hacks that draw
    // with the server's own requests, on this machine at 1080p.
    std::istringstream words(chosen ? chosen : "rorschach apollonian sierpinski deco");
    for (std::string name; words >> name;)
        if (access((kHackFolder + name).c_str(), X_OK) == 0) names.push_back(name);
    return names;
}

double loadAverage() {
    std::istringstream in(testing_support::readFile("/proc/loadavg"));
    double one = -1;
    in >> one;
    return one;
}

void CpuBesidePeers(benchmark::State& state) {
    testing_support::TempDir dir;
    std::vector<Case> cases = {
        {"saver_1080p", Case::Kind::Saver, 1920, 1080, {"/s"}},
        {"saverTrueColour_1080p", Case::Kind::Saver, 1920, 1080, {"--display=truecolor", "/s"}},
        {"saver_4Kscale2", Case::Kind::Saver, 3840, 2160, {"/s"}},
        {"floor_1080p", Case::Kind::Floor, 1920, 1080, {}},
        {"floor_4Kscale2", Case::Kind::Floor, 3840, 2160, {"--scale=2"}},
        {"floorServerDraws_1080p", Case::Kind::Floor, 1920, 1080, {"--server-draws"}},
    };
    if (const char* other = std::getenv("TALMIR_BENCH_OTHER"))
        for (size_t k = 0; k < 3; ++k) {
            Case c = cases[k];
            c.name = "other" + c.name.substr(5);
            c.program = other;
            cases.push_back(c);
        }
    for (const std::string& hack : hackNames())
        cases.push_back({"hack_" + hack, Case::Kind::Hack, 1920, 1080, {}});
    std::map<std::string, std::vector<Shares>> results;
    std::vector<double> loads;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            loads.push_back(loadAverage());
            for (size_t k = 0; k < cases.size(); ++k) {
                // Each round starts one case further on, and every other
                // round goes backwards.
                const size_t step = (k + size_t(round) * 2) % cases.size();
                const Case& c = cases[round % 2 ? cases.size() - 1 - step : step];
                std::string why;
                const Shares shares = measure(c, dir.file("windows"), why);
                if (!why.empty()) {
                    state.SkipWithError(why.c_str());
                    return;
                }
                results[c.name].push_back(shares);
                std::fprintf(stderr, "round %d %-24s own %.2f %% server %.2f %% frames %zu\n",
                             round + 1, c.name.c_str(), shares.own, shares.server, shares.frames);
            }
        }
    }
    std::string lightest;
    double lightestSum = 1e9;
    for (const auto& [name, runs] : results) {
        std::vector<double> own, server, sum;
        for (const Shares& s : runs) {
            own.push_back(s.own);
            server.push_back(s.server);
            sum.push_back(s.own + s.server);
        }
        const double median = server_side::median(sum);
        state.counters[name + "_own"] = server_side::median(own);
        state.counters[name + "_server"] = server_side::median(server);
        state.counters[name + "_sum"] = median;
        if (name.rfind("hack_", 0) == 0 && median < lightestSum) {
            lightestSum = median;
            lightest = name;
        }
    }
    if (!lightest.empty()) {
        state.counters["lightestHack_sum"] = lightestSum;
        state.SetLabel("lightest hack: " + lightest.substr(5));
    }
    state.counters["loadAverage"] = server_side::median(loads);
}

// The saver under a compositor of its own (weston shown in a new Xvfb):
// CPU of the saver, the compositor and the X server that shows it, the
// saver's wake-ups a frame (each frame is the X server's drawing of the
// compositor's output) and its resident memory at the end.
struct WaylandShares {
    double own = 0;
    double compositor = 0;
    double xServer = 0;
    double wakeUpsPerFrame = 0;
    double residentMb = 0;
    double peakMb = 0;
};

WaylandShares measureUnderWayland(const std::string& program, const std::string& windir,
                                  std::string& why) {
    auto server = XServer::start({kWidth, kHeight, {"-br"}}, why);
    if (!server) return {};
    auto compositor = Compositor::start(*server, kWidth, kHeight, why);
    if (!compositor) return {};
    server_side::FrameWatch watch(server->display());
    Process saver({program, "--windir=" + windir, "/s"}, compositor->clientEnvironment());
    std::this_thread::sleep_for(kWarmUp);
    const long long from = server_side::nowNanoseconds();
    const long long sleptBefore = server_side::sleeps(saver.pid());
    const server_side::CpuSpan span({saver.pid(), compositor->pid(), server->pid()});
    std::this_thread::sleep_for(kMeasured);
    const std::vector<double> shares = span.percents();
    const long long slept = server_side::sleeps(saver.pid()) - sleptBefore;
    const size_t frames = watch.framesBetween(from, server_side::nowNanoseconds());
    const auto [resident, peak] = server_side::residentMb(saver.pid());
    if (!saver.running()) {
        why = "the saver ended early under the compositor";
        return {};
    }
    saver.stop(2s);
    if (frames < 10 * size_t(kMeasured / 1s)) {
        why = "under the compositor: " + std::to_string(frames) + " frames reached the X server";
        return {};
    }
    return {shares[0], shares[1], shares[2], double(slept) / double(frames), resident, peak};
}

// Beside it in the same run: the same saver on the X server alone
// (CpuBesidePeers' saver_1080p), and with TALMIR_BENCH_OTHER another
// build under the compositor (other_...).
void CpuUnderWayland(benchmark::State& state) {
    testing_support::TempDir dir;
    std::vector<std::pair<std::string, std::string>> builds = {{"wayland", TALMIR_EXE}};
    if (const char* other = std::getenv("TALMIR_BENCH_OTHER"))
        builds.push_back({"otherWayland", other});
    const Case onX{"x11_1080p", Case::Kind::Saver, kWidth, kHeight, {"/s"}};
    std::map<std::string, std::vector<WaylandShares>> results;
    std::vector<double> xSums;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            for (size_t k = 0; k <= builds.size(); ++k) {
                const size_t step = round % 2 ? builds.size() - k : k;
                std::string why;
                if (step == builds.size()) {
                    const Shares x = measure(onX, dir.file("windows"), why);
                    if (why.empty()) {
                        xSums.push_back(x.own + x.server);
                        std::printf("round %d %-14s own %.2f %% X server %.2f %%\n", round + 1,
                                    onX.name.c_str(), x.own, x.server);
                    }
                } else {
                    const auto& [name, program] = builds[step];
                    const WaylandShares w = measureUnderWayland(program, dir.file("windows"), why);
                    if (why.empty()) {
                        results[name].push_back(w);
                        std::printf(
                            "round %d %-14s own %.2f %% compositor %.2f %% X server %.2f %% "
                            "wake-ups/frame %.2f RSS %.1f MB (peak %.1f)\n",
                            round + 1, name.c_str(), w.own, w.compositor, w.xServer,
                            w.wakeUpsPerFrame, w.residentMb, w.peakMb);
                    }
                }
                if (!why.empty()) {
                    state.SkipWithError(why.c_str());
                    return;
                }
                std::fflush(stdout);
            }
        }
    }
    for (const auto& [name, runs] : results) {
        std::vector<double> own, compositor, sum, wakeUps, resident;
        for (const WaylandShares& w : runs) {
            own.push_back(w.own);
            compositor.push_back(w.compositor);
            sum.push_back(w.own + w.compositor);
            wakeUps.push_back(w.wakeUpsPerFrame);
            resident.push_back(w.residentMb);
        }
        state.counters[name + "_own"] = server_side::median(own);
        state.counters[name + "_compositor"] = server_side::median(compositor);
        state.counters[name + "_sum"] = server_side::median(sum);
        state.counters[name + "_wakeUpsPerFrame"] = server_side::median(wakeUps);
        state.counters[name + "_residentMb"] = server_side::median(resident);
    }
    state.counters["x11_1080p_sum"] = server_side::median(xSums);
}

BENCHMARK_CAPTURE(ExecToCovered, bare, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExecToCovered, windowManager, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryBesidePeers)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(CpuBesidePeers)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(CpuUnderWayland)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
