// One frame of the animation as the saver window runs it on a timer message:
// twelve erasures, twelve moves and sprite copies, twelve presentations of
// the changed rectangles to the headless screen, then the backend's present.
// The cost should not grow with the screen: only the sprites are touched.
#include <benchmark/benchmark.h>

#include "anim/compositing.h"
#include "anim/scene.h"
#include "anim_support.h"
#include "display/backend.h"
#include "gdi/screen.h"

namespace {

using anim_test::SceneWindow;

void BM_SceneFrame(benchmark::State& state, platform::DisplayKind kind) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    SceneWindow scene(width, height, kind, 1);
    // Past the start, when every sprite sits on the centre.
    for (int i = 0; i < 200; ++i) scene.RunFrame();
    double presented = 0;
    for (auto _ : state) {
        scene.RunFrame();
        platform::display::backend().present(platform::gdi::screen());
        for (int i = 0; i < kParticleCount; ++i)
            presented +=
                double(theScene.particles[i].dirtyWidth) * theScene.particles[i].dirtyHeight;
    }
    // The changed rectangles grow with the sprites' speed, which grows with
    // the distance they fly before they leave the screen.
    state.counters["presentedPixels"] =
        benchmark::Counter(presented, benchmark::Counter::kAvgIterations);
}

// The saver's own part of a frame: the erase and move passes over the back
// buffer, without the presentation.
void BM_SpritePasses(benchmark::State& state) {
    SceneWindow scene(int(state.range(0)), int(state.range(1)), platform::DisplayKind::Palette, 1);
    for (int i = 0; i < 200; ++i) scene.RunFrame();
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
