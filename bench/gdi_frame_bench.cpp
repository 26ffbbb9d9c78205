// What one frame of the animation costs the GDI at 1920x1080: twelve 130x150
// StretchDIBits from a full-screen 8-bit back buffer, then the presentation
// of the dirty areas into a host frame buffer as a backend does it. The
// memcpy baseline copies the same pixels as 32-bit values and nothing more.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "gdi/screen.h"
#include "gdi/state.h"
#include "platform.h"

namespace {

using platform::DisplayKind;
using platform::Rect;
namespace gdi = platform::gdi;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kSprites = 12;
constexpr int kSpriteW = 130;
constexpr int kSpriteH = 150;

// A full-screen back buffer whose colour table is the system palette, as the
// saver's images are after their remap.
struct Frame {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    std::vector<uint32_t> host;
    HDC dc{};
    int tick = 0;

    explicit Frame(DisplayKind kind)
        : info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)),
          bits(static_cast<size_t>(kWidth) * kHeight),
          host(static_cast<size_t>(kWidth) * kHeight) {
        gdi::reset(kWidth, kHeight, kind);
        BITMAPINFOHEADER h{};
        h.biSize = sizeof h;
        h.biWidth = kWidth;
        h.biHeight = kHeight;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::memcpy(info.data(), &h, sizeof h);
        const PALETTEENTRY* system = gdi::screen().systemPalette();
        auto* colours = reinterpret_cast<RGBQUAD*>(info.data() + sizeof h);
        for (int i = 0; i < 256; ++i)
            colours[i] = RGBQUAD{system[i].peBlue, system[i].peGreen, system[i].peRed, 0};
        for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 7 + i / 9);
        dc = GetDC(HWND{});
    }
    ~Frame() { ReleaseDC(HWND{}, dc); }

    // The sprites wander a little every frame, as the particles do.
    Rect sprite(int i) const {
        const int x = (i * 157 + tick * 3) % (kWidth - kSpriteW);
        const int y = (i * 83 + tick * 2) % (kHeight - kSpriteH);
        return {x, y, x + kSpriteW, y + kSpriteH};
    }

    void blit() {
        ++tick;
        const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
        for (int i = 0; i < kSprites; ++i) {
            const Rect r = sprite(i);
            StretchDIBits(dc, static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), kSpriteW,
                          kSpriteH, static_cast<int16_t>(r.left),
                          static_cast<int16_t>(kHeight - r.top - kSpriteH), kSpriteW, kSpriteH,
                          bits.data(), header, DIB_RGB_COLORS, SRCCOPY);
        }
    }

    void present() {
        gdi::Screen& s = gdi::screen();
        for (const Rect& r : s.takeDirty())
            s.readRgb(r, host.data() + static_cast<size_t>(r.top) * kWidth + r.left, kWidth);
    }
};

void frameLoop(benchmark::State& state, DisplayKind kind) {
    Frame frame(kind);
    for (auto _ : state) {
        frame.blit();
        frame.present();
        benchmark::DoNotOptimize(frame.host.data());
    }
}

void presentationOnly(benchmark::State& state, DisplayKind kind) {
    Frame frame(kind);
    for (auto _ : state) {
        state.PauseTiming();
        frame.blit();
        state.ResumeTiming();
        frame.present();
        benchmark::DoNotOptimize(frame.host.data());
    }
}

void memcpyBaseline(benchmark::State& state) {
    Frame frame(DisplayKind::TrueColor);
    std::vector<uint32_t> source(frame.host.size());
    for (auto _ : state) {
        ++frame.tick;
        for (int i = 0; i < kSprites; ++i) {
            const Rect r = frame.sprite(i);
            for (int y = r.top; y < r.bottom; ++y) {
                const size_t at = static_cast<size_t>(y) * kWidth + r.left;
                std::memcpy(frame.host.data() + at, source.data() + at, kSpriteW * 4);
            }
        }
        benchmark::DoNotOptimize(frame.host.data());
    }
}

BENCHMARK_CAPTURE(frameLoop, palette, DisplayKind::Palette)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(frameLoop, trueColour, DisplayKind::TrueColor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentationOnly, palette, DisplayKind::Palette)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(presentationOnly, trueColour, DisplayKind::TrueColor)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(memcpyBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
