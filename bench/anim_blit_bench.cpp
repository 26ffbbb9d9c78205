// The animation's two pixel operations on one logo frame, beside the same
// work done by SDL2's blitter (8-bit to 8-bit, colour key 0, with and
// without run-length acceleration) and by a plain byte loop.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>

#include "anim/compositing.h"
#include "anim/dib_image.h"

namespace {

constexpr int kBufferWidth = 1920;
constexpr int kBufferHeight = 1080;
constexpr int16_t kAtX = 701;  // an odd column: no alignment to lean on
constexpr int16_t kAtY = 333;

struct Images {
    DibImage frame;
    DibImage buffer;

    Images() {
        frame.LoadDibResource(HINSTANCE{1}, 1001);
        buffer.CreateBlankDib(kBufferWidth, kBufferHeight);
    }
};

Images& images() {
    static Images instance;
    return instance;
}

void BM_BlitDib(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        BlitDib(im.frame, im.buffer, kAtX, kAtY, 0, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

// Every pixel copied: the floor that a keyed copy can approach.
void BM_BlitDibOpaque(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        BlitDib(im.frame, im.buffer, kAtX, kAtY, 0, 0, 0, 0, -1);
        benchmark::ClobberMemory();
    }
}

void BM_FillDibMask(benchmark::State& state) {
    Images& im = images();
    for (auto _ : state) {
        FillDibMask(im.frame, im.buffer, kAtX, kAtY, 0, 0, 0, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

// The same keyed copy as one branch a byte, straight over the locked blocks.
void BM_PlainByteLoop(benchmark::State& state) {
    Images& im = images();
    BlockLock source(im.frame.bitsBlock), dest(im.buffer.bitsBlock);
    const uint32_t sourceStride = DibStride(102), destStride = DibStride(kBufferWidth);
    for (auto _ : state) {
        const uint8_t* s = source.bytes();
        uint8_t* d = dest.bytes() + destStride * uint32_t(kBufferHeight - kAtY - 116) + kAtX;
        for (int y = 0; y < 116; ++y, s += sourceStride, d += destStride)
            for (int x = 0; x < 102; ++x)
                if (s[x] != 0) d[x] = s[x];
        benchmark::ClobberMemory();
    }
}

// SDL surfaces with the frame's pixels and one shared palette, so that the
// blit copies indices unchanged.
struct SdlImages {
    SDL_Surface* frame;
    SDL_Surface* buffer;
    SDL_Palette* palette;

    explicit SdlImages(bool runLength) {
        Images& im = images();
        frame = SDL_CreateRGBSurfaceWithFormat(0, 102, 116, 8, SDL_PIXELFORMAT_INDEX8);
        buffer = SDL_CreateRGBSurfaceWithFormat(0, kBufferWidth, kBufferHeight, 8,
                                                SDL_PIXELFORMAT_INDEX8);
        palette = SDL_AllocPalette(256);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i / 2), 255};
        SDL_SetPaletteColors(palette, colours, 0, 256);
        SDL_SetSurfacePalette(frame, palette);
        SDL_SetSurfacePalette(buffer, palette);
        BlockLock bits(im.frame.bitsBlock);
        for (int y = 0; y < 116; ++y)
            std::memcpy(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch,
                        bits.bytes() + DibStride(102) * uint32_t(115 - y), 102);
        SDL_SetColorKey(frame, SDL_TRUE, 0);
        if (runLength) SDL_SetSurfaceRLE(frame, 1);
    }
    ~SdlImages() {
        SDL_FreeSurface(frame);
        SDL_FreeSurface(buffer);
        SDL_FreePalette(palette);
    }
};

void BM_SdlBlit(benchmark::State& state, bool runLength) {
    SdlImages sdl(runLength);
    SDL_Rect at{kAtX, kAtY, 102, 116};
    for (auto _ : state) {
        SDL_Rect where = at;
        SDL_BlitSurface(sdl.frame, nullptr, sdl.buffer, &where);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_BlitDib)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlitDibOpaque)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillDibMask)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainByteLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SdlBlit, keyed, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SdlBlit, keyedRle, true)->Unit(benchmark::kMicrosecond);

}  // namespace
