// USER: window classes and windows, messages and the message loop, timers,
// hooks, focus and activation, the cursor, painting; and WINNLS's IME switch.
#pragma once

#include "win16/types.h"

// ---------------------------------------------------------------------------
// USER
// ---------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* windowClass);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int16_t x,
                    int16_t y, int16_t width, int16_t height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int16_t x, int16_t y,
                  int16_t width, int16_t height, HWND parent, HMENU menu, HINSTANCE instance,
                  void* param);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int16_t command);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
HWND GetParent(HWND window);
BOOL MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL repaint);
void GetClientRect(HWND window, RECT* rect);
void GetWindowRect(HWND window, RECT* rect);
void SetWindowText(HWND window, LPCSTR text);
int16_t GetWindowText(HWND window, LPSTR buffer, int16_t bufferMax);
LONG GetWindowLong(HWND window, int16_t index);
WORD GetWindowWord(HWND window, int16_t index);

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL GetMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
BOOL PeekMessage(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LONG DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int16_t exitCode);
UINT RegisterWindowMessage(LPCSTR name);

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT id);

// The hook procedure is a procedure instance of a HOOKPROC. SetWindowsHook
// returns the previously installed hook, to be handed to DefHookProc.
HHOOK SetWindowsHook(int16_t hookId, FARPROC hookProcedure);
BOOL UnhookWindowsHook(int16_t hookId, FARPROC hookProcedure);
LRESULT DefHookProc(int16_t code, WPARAM wParam, LPARAM lParam, HHOOK* nextHook);
// What a modal loop does before it processes a message: gives it to the
// message-filter hook. Nonzero when the hook has consumed the message.
BOOL CallMsgFilter(MSG* msg, int16_t code);

HWND SetFocus(HWND window);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);

// While a window holds the capture, every mouse message goes to it, in its
// client coordinates, wherever the cursor is.
HWND SetCapture(HWND window);
void ReleaseCapture();
HWND GetCapture();

HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
int16_t ShowCursor(BOOL show);
void GetCursorPos(POINT* point);
void SetCursorPos(int16_t x, int16_t y);

int16_t GetSystemMetrics(int16_t index);

void InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void ValidateRect(HWND window, const RECT* rect);
void UpdateWindow(HWND window);

// Draws the icon at its own size with its top-left at (x, y), the screen
// showing through where its mask is transparent.
BOOL DrawIcon(HDC dc, int16_t x, int16_t y, HICON icon);

// Rectangles and points. A point is in a rectangle when it lies on or right
// of the left edge and on or below the top edge, and left of the right edge
// and above the bottom edge.
BOOL CopyRect(RECT* destination, const RECT* source);
BOOL PtInRect(const RECT* rect, POINT point);
// Between screen coordinates and those of a window's client area.
void ScreenToClient(HWND window, POINT* point);
void ClientToScreen(HWND window, POINT* point);

// Where the cursor was (screen coordinates, x in the low word and y in the
// high word) when the message last taken from the queue by GetMessage or
// PeekMessage with PM_REMOVE was made.
DWORD GetMessagePos();

// The colours of the system's colour scheme, by COLOR_ index; black for an
// index the scheme does not have.
COLORREF GetSysColor(int16_t index);

// WINNLS: switches the input-method editor; returns the previous state.
BOOL WINNLSEnableIME(HWND window, BOOL enable);
