// The animation scene: the one global Scene and the handlers the saver
// window's procedure hands its messages to.
#pragma once

#include <cstdint>
#include <memory>

#include "anim/dib_image.h"
#include "anim/palette_holder.h"
#include "anim/particles.h"
#include "platform.h"

constexpr int kFrameCount = 6;
constexpr uint16_t kFirstFrameResource = 1001;
constexpr UINT kFrameTimerId = 200;
constexpr UINT kFramePeriodMs = 50;

// The whole state of the animation. Built before the program's entry
// function runs and taken apart after it returns; the members are declared
// in the order they are built, so that they are taken apart in reverse.
struct Scene {
    DibImage frames[kFrameCount];
    DibImage backBuffer;
    PaletteHolder paletteHolder;
    HWND window{};
    uint16_t timerId = 0;
    RECT clientRect;
    // Null when the array could not be had; the scene then shows no sprites.
    std::unique_ptr<Particle[]> particles;

    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void StartFrameTimer(uint16_t periodMs);
    void StopFrameTimer();

    // The frame that particle `index` is drawn and erased with, all run long.
    const DibImage& FrameOf(int index) const { return frames[index % kFrameCount]; }
};

extern Scene theScene;

void SceneOnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SceneOnTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SceneOnPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SceneOnEraseBackground(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SceneOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
