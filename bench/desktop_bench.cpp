// The saver on the desktop, measured from outside.
//
// ExecToCovered: from exec to a covered screen, seen from the X server's side.
// A 1920 x 1080 Xvfb with a white root and a normal magenta window across
// it stands for a user's desktop. Each start forks the saver and polls the
// screen's pixels through shared memory until no pixel is left that the
// saver's picture cannot have (a colour outside the logo frames' table):
// then the saver's window is mapped, above the others, and painted. The
// saver is ended with SIGTERM and the desktop must show again before the
// next start. `bare` runs on the server alone, `windowManager` under openbox.
//
// CpuUnderXByScreen: the running saver's share of one core on a 1080p Xvfb
// and on a 4K one (where it shows each pixel as 2 x 2), interleaved, and the
// X server's over the same time (the counters ending in _server), since
// the enlarging is the server's work.
//
// CpuUnderWayland: the running saver's share of one core under a Wayland
// compositor (weston, software rendered, its 1920 x 1080 output shown in
// Xvfb), from /proc/PID/stat over 8 s after the first 2 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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
        allowed_.assign(1 << 24, false);
        for (uint32_t c : frameColours()) allowed_[c] = true;
    }
    ~ScreenReader() {
        if (attached_) XShmDetach(display_, &shm_);
        if (image_) {
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
        }
    }
    bool ready() const { return attached_; }

    // True when every pixel could be the saver's.
    bool covered() {
        if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes))
            return false;
        for (int y = 0; y < kHeight; ++y) {
            const auto* row =
                reinterpret_cast<const uint32_t*>(image_->data + y * image_->bytes_per_line);
            for (int x = 0; x < kWidth; ++x)
                if (!allowed_[row[x] & 0xFFFFFF]) return false;
        }
        return true;
    }

private:
    Display* display_;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool attached_ = false;
    std::vector<bool> allowed_;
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
    TestWindow desktop(x.get(), 0, 0, kWidth, kHeight, 0xFF00FF, "desktop");
    desktop.map();
    ScreenReader screen(x.get());
    if (!screen.ready() || !within(5s, [&] { return !screen.covered(); })) {
        state.SkipWithError("the screen cannot be read through shared memory");
        return;
    }
    testing_support::TempDir dir;
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < kStarts; ++i) {
            const auto started = Clock::now();
            Child saver({TALMIR_EXE, "--windir=" + dir.file("windows"), "/s"},
                        {"DISPLAY=" + server->display()});
            bool covered = false;
            // A pause between polls leaves the server to the saver.
            while (!covered && Clock::now() - started < 5s && saver.running()) {
                covered = screen.covered();
                if (!covered) std::this_thread::sleep_for(1ms);
            }
            const auto took = Clock::now() - started;
            saver.stop(2s);
            if (!covered) {
                state.SkipWithError("the saver never covered the screen");
                return;
            }
            times.push_back(std::chrono::duration<double, std::milli>(took).count());
            // The desktop shows again before the next start.
            within(5s, [&] { return !screen.covered(); });
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["minMs"] = times.front();
    state.counters["medianMs"] = times[times.size() / 2];
    state.counters["maxMs"] = times.back();
    state.counters["starts"] = double(times.size());
}

// User and system time of a running process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::istringstream stat(testing_support::readFile("/proc/" + std::to_string(pid) + "/stat"));
    std::vector<std::string> fields;
    std::string field;
    while (stat >> field) fields.push_back(field);
    if (fields.size() < 15) return 0;
    return double(std::stoll(fields[13]) + std::stoll(fields[14])) / double(sysconf(_SC_CLK_TCK));
}

struct CpuShares {
    double saver = -1;   // percent of one core; -1 when the saver ended early
    double server = -1;  // the X server's over the same time
};

// The steady shares of one core while the saver runs `argv` on `server`
// for 8 s after its first 2 s.
CpuShares steadyCpuPercent(const XServer& server, const std::vector<std::string>& argv) {
    Child saver(argv, {"DISPLAY=" + server.display()});
    std::this_thread::sleep_for(2s);
    const double from = cpuSeconds(saver.pid());
    const double serverFrom = cpuSeconds(server.pid());
    const auto start = Clock::now();
    std::this_thread::sleep_for(8s);
    const double used = cpuSeconds(saver.pid()) - from;
    const double serverUsed = cpuSeconds(server.pid()) - serverFrom;
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const bool ran = saver.running();
    saver.stop(2s);
    if (!ran) return {};
    return {100.0 * used / wall, 100.0 * serverUsed / wall};
}

// The same saver on a 1080p screen and on a 4K one with its default scale
// of 2, interleaved.
void CpuUnderXByScreen(benchmark::State& state) {
    std::string why;
    auto fullHd = XServer::start({1920, 1080, {}}, why);
    auto uhd = fullHd ? XServer::start({3840, 2160, {}}, why) : nullptr;
    if (!uhd) {
        state.SkipWithError(why.c_str());
        return;
    }
    testing_support::TempDir dir;
    const std::vector<std::string> argv{TALMIR_EXE, "--windir=" + dir.file("windows"), "/s"};
    for (auto _ : state) {
        for (int round = 1; round <= 3; ++round) {
            const std::string n = std::to_string(round);
            const CpuShares low = steadyCpuPercent(*fullHd, argv);
            const CpuShares high = steadyCpuPercent(*uhd, argv);
            state.counters["1080p_" + n] = low.saver;
            state.counters["1080p_" + n + "_server"] = low.server;
            state.counters["4Kscale2_" + n] = high.saver;
            state.counters["4Kscale2_" + n + "_server"] = high.server;
        }
    }
}

void CpuUnderWayland(benchmark::State& state) {
    std::string why;
    auto server = XServer::start({kWidth, kHeight, {"-br"}}, why);
    std::unique_ptr<Compositor> compositor;
    if (server) compositor = Compositor::start(*server, kWidth, kHeight, why);
    if (!compositor) {
        state.SkipWithError(why.c_str());
        return;
    }
    testing_support::TempDir dir;
    for (auto _ : state) {
        Child saver({TALMIR_EXE, "--windir=" + dir.file("windows"), "/s"},
                    compositor->clientEnvironment());
        std::this_thread::sleep_for(2s);
        const double from = cpuSeconds(saver.pid());
        const auto start = Clock::now();
        std::this_thread::sleep_for(8s);
        const double used = cpuSeconds(saver.pid()) - from;
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!saver.running()) {
            state.SkipWithError("the saver ended early");
            return;
        }
        state.counters["steadyCpuPercent"] = 100.0 * used / wall;
        saver.stop(2s);
    }
}

BENCHMARK_CAPTURE(ExecToCovered, bare, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ExecToCovered, windowManager, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CpuUnderXByScreen)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(CpuUnderWayland)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
