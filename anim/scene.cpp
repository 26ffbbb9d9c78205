#include "anim/scene.h"

// The animation arrives separately; until then the window stays black.
void SceneOnCreate(HWND, UINT, WPARAM, LPARAM) {}
void SceneOnTimer(HWND, UINT, WPARAM, LPARAM) {}
void SceneOnPaint(HWND window, UINT, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
}
LRESULT SceneOnEraseBackground(HWND window, UINT, WPARAM wParam, LPARAM) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(static_cast<HDC>(wParam), &client, GetStockObject(BLACK_BRUSH));
    return 0;
}
void SceneOnDestroy(HWND, UINT, WPARAM, LPARAM) {}
