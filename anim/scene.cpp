#include "anim/scene.h"

#include <algorithm>
#include <new>

#include "anim/compositing.h"
#include "anim/random.h"

Scene theScene;

Scene::Scene() {
    timerId = 0;
    SeedRandom(static_cast<uint16_t>(GetTickCount()));
    particles.reset(new (std::nothrow) Particle[kParticleCount]);
}

void Scene::StartFrameTimer(uint16_t periodMs) {
    StopFrameTimer();
    timerId = SetTimer(window, kFrameTimerId, periodMs, nullptr);
}

void Scene::StopFrameTimer() {
    if (timerId != 0) KillTimer(window, kFrameTimerId);
    timerId = 0;
}

namespace {

// The frames come from the module that made the window.
void LoadImages(Scene& scene) {
    const HINSTANCE instance{GetWindowWord(scene.window, GWW_HINSTANCE)};
    for (int i = 0; i < kFrameCount; ++i)
        scene.frames[i].LoadDibResource(instance, static_cast<uint16_t>(kFirstFrameResource + i));
    scene.backBuffer.CreateBlankDib(scene.clientRect.right, scene.clientRect.bottom);
}

// One palette for the frames, the back buffer and, on a palette display, the
// system palette, so that presenting needs no colour translation.
void MatchPalettes(Scene& scene) {
    scene.paletteHolder.CreateDibPalette(scene.frames[0]);
    scene.paletteHolder.MakeIdentityPalette();
    for (DibImage& frame : scene.frames) MapDibToPalette(frame, scene.paletteHolder.palette);
    MapDibToPalette(scene.backBuffer, scene.paletteHolder.palette);
}

// Every sprite goes before any is drawn, so that none is erased after
// another has been drawn over it.
void EraseSprites(Scene& scene) {
    for (int i = 0; i < kParticleCount; ++i) {
        Particle& particle = scene.particles[i];
        particle.lastX = static_cast<int16_t>(particle.posX / 10);
        particle.lastY = static_cast<int16_t>(particle.posY / 10);
        FillDibMask(scene.FrameOf(i), scene.backBuffer, particle.lastX, particle.lastY, 0, 0, 0, 0,
                    0, 0);
    }
}

void MoveSprites(Scene& scene) {
    for (int i = 0; i < kParticleCount; ++i)
        StepParticle(scene.particles[i], scene.backBuffer, scene.FrameOf(i));
}

// A rectangle of the back buffer in pixels, top-down, right and bottom
// exclusive.
struct Area {
    int32_t left, top, right, bottom;
};

// The source y counts from the bottom of the bottom-up buffer.
void PresentArea(Scene& scene, HDC dc, const Area& a) {
    if (a.right <= a.left || a.bottom <= a.top) return;
    const auto width = static_cast<int16_t>(a.right - a.left);
    const auto height = static_cast<int16_t>(a.bottom - a.top);
    const auto sourceY = static_cast<int16_t>(clientHeight - a.bottom);
    PresentDib(scene.backBuffer, dc, static_cast<int16_t>(a.left), static_cast<int16_t>(a.top),
               width, height, static_cast<int16_t>(a.left), sourceY, width, height);
}

// A step changes pixels only where the sprite stood and where it was drawn.
// Where the two rectangles overlap, their union is three bands: the rows of
// the upper one alone, the rows of both (from the leftmost column to the
// rightmost: the two overlap there), the rows of the lower one alone; apart,
// it is the two rectangles. So every changed pixel is presented, each once,
// and the corners of the bounding box (the particle's dirty rectangle) that
// neither covers are not: at 1080p a third of the boxes' pixels.
void PresentStep(Scene& scene, HDC dc, const Particle& p) {
    const Area before{p.lastX, p.lastY, p.lastX + kSpriteWidth, p.lastY + kSpriteHeight};
    const int32_t x = p.posX / 10;
    const int32_t y = p.posY / 10;
    const Area after{x, y, x + kSpriteWidth, y + kSpriteHeight};
    if (before.right <= after.left || after.right <= before.left || before.bottom <= after.top ||
        after.bottom <= before.top) {
        PresentArea(scene, dc, before);
        PresentArea(scene, dc, after);
        return;
    }
    const Area& upper = before.top <= after.top ? before : after;
    const Area& lower = before.top <= after.top ? after : before;
    PresentArea(scene, dc, {upper.left, upper.top, upper.right, lower.top});
    PresentArea(scene, dc,
                {std::min(upper.left, lower.left), lower.top, std::max(upper.right, lower.right),
                 upper.bottom});
    PresentArea(scene, dc, {lower.left, upper.bottom, lower.right, lower.bottom});
}

// Only what changed reaches the screen, particle by particle.
void PresentChanges(Scene& scene, HDC dc) {
    for (int i = 0; i < kParticleCount; ++i) PresentStep(scene, dc, scene.particles[i]);
}

}  // namespace

void SceneOnCreate(HWND window, UINT, WPARAM, LPARAM) {
    Scene& scene = theScene;
    scene.window = window;
    GetClientRect(window, &scene.clientRect);
    InitTrigTables(scene.clientRect.right, scene.clientRect.bottom);
    if (scene.particles) InitParticles(scene.particles.get());
    LoadImages(scene);
    MatchPalettes(scene);
    scene.StartFrameTimer(kFramePeriodMs);
}

void SceneOnTimer(HWND window, UINT, WPARAM, LPARAM) {
    Scene& scene = theScene;
    if (!scene.particles) return;
    HDC dc = GetDC(window);
    EraseSprites(scene);
    MoveSprites(scene);
    PresentChanges(scene, dc);
    ReleaseDC(window, dc);
}

void SceneOnPaint(HWND window, UINT, WPARAM, LPARAM) {
    const RECT& client = theScene.clientRect;
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    PresentDib(theScene.backBuffer, paint.hdc, 0, 0, client.right, client.bottom, 0, 0,
               client.right, client.bottom);
    EndPaint(window, &paint);
}

LRESULT SceneOnEraseBackground(HWND window, UINT, WPARAM wParam, LPARAM) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(static_cast<HDC>(wParam), &client, GetStockObject(BLACK_BRUSH));
    return 0;
}

void SceneOnDestroy(HWND, UINT, WPARAM, LPARAM) {
    theScene.StopFrameTimer();
}
