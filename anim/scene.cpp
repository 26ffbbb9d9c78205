#include "anim/scene.h"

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

// Only what changed reaches the screen: each particle's rectangle, as it
// left it. The source y counts from the bottom of the bottom-up buffer.
void PresentChanges(Scene& scene, HDC dc) {
    for (int i = 0; i < kParticleCount; ++i) {
        const Particle& p = scene.particles[i];
        auto sourceY = static_cast<int16_t>(clientHeight - p.dirtyTop - p.dirtyHeight);
        PresentDib(scene.backBuffer, dc, p.dirtyLeft, p.dirtyTop, p.dirtyWidth, p.dirtyHeight,
                   p.dirtyLeft, sourceY, p.dirtyWidth, p.dirtyHeight);
    }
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
