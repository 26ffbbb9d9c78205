// The unlock prompt, in process on the headless backend at 1920 x 1080:
// the CPU time from the qualifying input (a key press on the running saver)
// to the prompt drawn on the screen, that is, to the first moment its modal
// loop has no paint left and turns to the timers.
#include <benchmark/benchmark.h>
#include <time.h>

#include <optional>
#include <string>

#include "display/headless.h"
#include "host/entry.h"
#include "host/saver_window.h"
#include "host/settings.h"
#include "kernel/module.h"
#include "support/control_ini.h"
#include "support/fake_backend.h"
#include "support/temp_dir.h"
#include "user/internal.h"
#include "user/state.h"

namespace {

using platform::display::InputEvent;

const HINSTANCE kInstance{platform::kernel::kProgramInstance};

double ThreadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct PromptTiming {
    double start = 0;
    std::optional<double> drawn;
    int paints = 0;  // WM_PAINT messages the prompt's loop handed out before
};

PromptTiming& timing() {
    static PromptTiming t;
    return t;
}

// Inside the prompt's loop: the first timer message means every paint is
// done. The clock stops there and the prompt is cancelled.
LRESULT PromptFilter(int16_t code, WPARAM, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code != MSGF_DIALOGBOX || timing().drawn) return 0;
    if (msg->message == WM_PAINT) ++timing().paints;
    if (msg->message != WM_TIMER) return 0;
    timing().drawn = ThreadCpuSeconds();
    PostMessage(GetActiveWindow(), WM_COMMAND, IDCANCEL, 0);
    return 0;
}

void Pump(uint32_t untilTick) {
    MSG msg;
    while (GetTickCount() < untilTick && GetMessage(&msg, HWND{}, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// One saver for the whole program: the scene is one global object.
void StartSaver(int width, int height) {
    static bool started = false;
    if (started) return;
    started = true;
    const std::string windir = testing_support::temporaryWindowsDirectory();
    // Protection on, with the stored form of "k9!".
    testing_support::writeFile(windir + "/control.ini", testing_support::controlIni("1", "h#R"));
    platform::testing::resetPlatform(width, height);
    platform::display::installBackend(std::make_unique<platform::display::HeadlessBackend>(
        std::nullopt, std::nullopt,
        platform::display::InputSink{platform::user::queueInput, platform::user::cursorPosition}));
    appInstance = kInstance;
    LoadString(kInstance, IDS_SAVER_SECTION, saverSection, 40);
    CreateSaverWindow(kInstance, HINSTANCE{}, 1, nullptr);
    SetWindowsHook(WH_MSGFILTER, AsFarProc(&PromptFilter));
    Pump(GetTickCount() + 1000);
}

void BM_QualifyingInputToPromptDrawn(benchmark::State& state) {
    StartSaver(1920, 1080);
    bool first = true;
    for (auto _ : state) {
        timing() = {};
        InputEvent down;
        down.kind = InputEvent::Kind::KeyDown;
        down.vk = VK_SPACE;
        InputEvent up = down;
        up.kind = InputEvent::Kind::KeyUp;
        timing().start = ThreadCpuSeconds();
        platform::user::queueInput(down);
        platform::user::queueInput(up);
        // The key's dispatch runs the prompt until the filter cancels it.
        Pump(GetTickCount() + 200);
        if (!timing().drawn) {
            state.SkipWithError("the prompt did not open");
            return;
        }
        const double cpu = *timing().drawn - timing().start;
        state.SetIterationTime(cpu);
        // The first prompt also loads the templates and draws its glyphs cold.
        if (first) state.counters["firstMs"] = cpu * 1e3;
        first = false;
        state.counters["paints"] = timing().paints;
        // The saver repaints what the prompt covered, and runs on.
        Pump(GetTickCount() + 300);
    }
}

BENCHMARK(BM_QualifyingInputToPromptDrawn)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
