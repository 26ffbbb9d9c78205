// One frame of the animation as the saver window runs it on a timer message:
// twelve erasures, twelve moves and sprite copies, twelve presentations of
// the changed rectangles to the headless screen, then the backend's present.
// The cost should not grow with the screen: only the sprites are touched.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "anim/compositing.h"
#include "anim/scene.h"
#include "core/clock.h"
#include "core/config.h"
#include "display/backend.h"
#include "gdi/testing.h"
#include "host/entry.h"
#include "user/internal.h"

namespace {

LRESULT SceneWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SceneOnCreate(window, message, wParam, lParam);
            return 0;
        case WM_TIMER:
            SceneOnTimer(window, message, wParam, lParam);
            return 0;
        case WM_PAINT:
            SceneOnPaint(window, message, wParam, lParam);
            return 0;
        case WM_ERASEBKGND:
            return SceneOnEraseBackground(window, message, wParam, lParam);
        case WM_DESTROY:
            SceneOnDestroy(window, message, wParam, lParam);
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

// A fresh headless platform with a full-screen window driving the scene.
HWND OpenScene(int width, int height, platform::DisplayKind kind) {
    platform::config().screenWidth = width;
    platform::config().screenHeight = height;
    platform::config().display = kind;
    platform::clock().configure(platform::Clock::Mode::Virtual, 0);
    platform::gdi::resetForTests(width, height, kind);
    platform::user::resetForTests();
    platform::display::setBackend(platform::display::makeHeadlessBackend());
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = SceneWindowProc;
    windowClass.hInstance = HINSTANCE{1};
    windowClass.lpszClassName = "BenchSceneWindow";
    RegisterClass(&windowClass);
    appInstance = HINSTANCE{1};
    std::srand(1);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "BenchSceneWindow", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                 static_cast<int16_t>(width), static_cast<int16_t>(height), HWND{},
                                 HMENU{}, HINSTANCE{1}, nullptr);
    UpdateWindow(window);
    return window;
}

void BM_SceneFrame(benchmark::State& state, platform::DisplayKind kind) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    HWND window = OpenScene(width, height, kind);
    // Past the start, when every sprite sits on the centre.
    for (int i = 0; i < 200; ++i) SendMessage(window, WM_TIMER, kFrameTimerId, 0);
    double presented = 0;
    for (auto _ : state) {
        SendMessage(window, WM_TIMER, kFrameTimerId, 0);
        platform::display::backend().present();
        for (int i = 0; i < kParticleCount; ++i)
            presented +=
                double(theScene.particles[i].dirtyWidth) * theScene.particles[i].dirtyHeight;
    }
    // The changed rectangles grow with the sprites' speed, which grows with
    // the distance they fly before they leave the screen.
    state.counters["presentedPixels"] =
        benchmark::Counter(presented, benchmark::Counter::kAvgIterations);
    DestroyWindow(window);
}

// The saver's own part of a frame: the erase and move passes over the back
// buffer, without the presentation.
void BM_SpritePasses(benchmark::State& state) {
    HWND window =
        OpenScene(int(state.range(0)), int(state.range(1)), platform::DisplayKind::Palette);
    for (int i = 0; i < 200; ++i) SendMessage(window, WM_TIMER, kFrameTimerId, 0);
    for (auto _ : state) {
        for (int i = 0; i < kParticleCount; ++i) {
            Particle& p = theScene.particles[i];
            p.lastX = static_cast<int16_t>(p.posX / 10);
            p.lastY = static_cast<int16_t>(p.posY / 10);
            FillDibMask(theScene.FrameOf(i), theScene.backBuffer, p.lastX, p.lastY, 0, 0, 0, 0, 0,
                        0);
        }
        for (int i = 0; i < kParticleCount; ++i)
            StepParticle(theScene.particles[i], theScene.backBuffer, theScene.FrameOf(i));
        benchmark::ClobberMemory();
    }
    DestroyWindow(window);
}

BENCHMARK_CAPTURE(BM_SceneFrame, palette, platform::DisplayKind::Palette)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, trueColour, platform::DisplayKind::TrueColor)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritePasses)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
