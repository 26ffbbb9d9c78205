// The animation scene: the one global Scene and the handlers the saver
// window's procedure hands its messages to.
#pragma once

#include "platform.h"

void SceneOnCreate(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SceneOnTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SceneOnPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SceneOnEraseBackground(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void SceneOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
