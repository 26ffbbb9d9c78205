// What the benchmarks under X measure, seen from outside the program: the
// frames as the X server draws them (DAMAGE events on a window, so that a
// program that stops drawing, or draws some other way, cannot go unnoticed),
// and the CPU time of a process from the scheduler's own count of each of
// its threads' run time.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace server_side {

// What `read` makes of the file `name` of each of the process's threads
// (/proc/PID/task/TID/NAME), added up.
template <typename Read>
long long sumOverThreads(pid_t pid, const char* name, Read read) {
    long long total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / name);
        total += read(in);
    }
    return total;
}

// Nanoseconds the process's threads have run so far (the first field of
// each /proc/PID/task/TID/schedstat); threads that ended are not counted,
// so measure over a span in which the program keeps its threads.
inline long long runNanoseconds(pid_t pid) {
    return sumOverThreads(pid, "schedstat", [](std::ifstream& in) {
        long long ns = 0;
        return in >> ns ? ns : 0;
    });
}

// The times the process's threads went to sleep of their own accord so far
// (voluntary_ctxt_switches of each task): each sleep ends in a wake-up.
inline long long sleeps(pid_t pid) {
    return sumOverThreads(pid, "status", [](std::ifstream& in) {
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stoll(line.substr(line.find(':') + 1));
        return 0LL;
    });
}

// The process's resident memory now and at its peak, in MB (VmRSS, VmHWM).
inline std::pair<double, double> residentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    double now = 0;
    double peak = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) now = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) peak = std::stod(line.substr(6)) / 1024;
    }
    return {now, peak};
}

inline long long nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Shares of one core over a span, in percent.
class CpuSpan {
public:
    explicit CpuSpan(std::vector<pid_t> pids) : pids_(std::move(pids)) {
        for (pid_t p : pids_) from_.push_back(runNanoseconds(p));
        start_ = nowNanoseconds();
    }
    // The share of the i-th process since the span began.
    std::vector<double> percents() const {
        const double wall = double(nowNanoseconds() - start_);
        std::vector<double> shares;
        for (size_t i = 0; i < pids_.size(); ++i)
            shares.push_back(100.0 * double(runNanoseconds(pids_[i]) - from_[i]) / wall);
        return shares;
    }

private:
    std::vector<pid_t> pids_;
    std::vector<long long> from_;
    long long start_ = 0;
};

// Notes, on a connection of its own, the moment the X server draws into a
// window (the root: any window at all) after a pause of more than
// `kFrameGap`: each is a frame. Runs until the object goes.
class FrameWatch {
public:
    static constexpr long long kFrameGapNs = 10'000'000;

    FrameWatch(const std::string& display, Window window = 0) {
        display_ = XOpenDisplay(display.c_str());
        int error = 0;
        if (!display_ || !XDamageQueryExtension(display_, &eventBase_, &error)) return;
        const Window target = window ? window : DefaultRootWindow(display_);
        damage_ = XDamageCreate(display_, target, XDamageReportRawRectangles);
        // The server reports what the window holds already: no frame.
        XSync(display_, False);
        XEvent event;
        while (XPending(display_) > 0) XNextEvent(display_, &event);
        thread_ = std::thread([this] { run(); });
    }
    ~FrameWatch() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (display_) XCloseDisplay(display_);
    }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool watching() const { return thread_.joinable(); }
    // When each frame began (steady clock, ns).
    std::vector<long long> frames() const {
        std::lock_guard lock(mutex_);
        return frames_;
    }
    // Frames that began in [from, to).
    size_t framesBetween(long long from, long long to) const {
        std::lock_guard lock(mutex_);
        return size_t(std::count_if(frames_.begin(), frames_.end(),
                                    [&](long long t) { return t >= from && t < to; }));
    }

private:
    void run() {
        pollfd p{ConnectionNumber(display_), POLLIN, 0};
        long long last = 0;
        while (!stop_) {
            if (XPending(display_) == 0) {
                poll(&p, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != eventBase_ + XDamageNotify) continue;
            const long long now = nowNanoseconds();
            if (now - last > kFrameGapNs) {
                std::lock_guard lock(mutex_);
                frames_.push_back(now);
            }
            last = now;
        }
    }

    Display* display_ = nullptr;
    int eventBase_ = 0;
    Damage damage_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<long long> frames_;
};

inline double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace server_side
