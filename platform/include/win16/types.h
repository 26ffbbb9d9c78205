// Basic types, handles, procedure types and the records the platform's
// operations take (messages, paint and class records, bitmap and palette layouts).
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Basic types
// ---------------------------------------------------------------------------

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint16_t;
using BOOL = int16_t;
using LONG = int32_t;
using ATOM = uint16_t;
using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = int32_t;
using COLORREF = uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Handles are distinct 16-bit types; the value-initialised handle ({}) is the
// null handle.
enum class HWND : uint16_t {};
enum class HINSTANCE : uint16_t {};
enum class HMODULE : uint16_t {};
enum class HGLOBAL : uint16_t {};
enum class HLOCAL : uint16_t {};
enum class HRSRC : uint16_t {};
enum class HDC : uint16_t {};
enum class HICON : uint16_t {};
enum class HCURSOR : uint16_t {};
enum class HMENU : uint16_t {};
enum class HBRUSH : uint16_t {};
enum class HPEN : uint16_t {};
enum class HFONT : uint16_t {};
enum class HPALETTE : uint16_t {};

// A GDI object of any kind. Converts to and from the typed handles, as the
// 16-bit platform's handles did.
struct HGDIOBJ {
    uint16_t value = 0;
    constexpr HGDIOBJ() = default;
    constexpr explicit HGDIOBJ(uint16_t v) : value(v) {}
    constexpr HGDIOBJ(HBRUSH h) : value(static_cast<uint16_t>(h)) {}
    constexpr HGDIOBJ(HPEN h) : value(static_cast<uint16_t>(h)) {}
    constexpr HGDIOBJ(HFONT h) : value(static_cast<uint16_t>(h)) {}
    constexpr HGDIOBJ(HPALETTE h) : value(static_cast<uint16_t>(h)) {}
    constexpr operator HBRUSH() const { return HBRUSH{value}; }
    constexpr operator HPEN() const { return HPEN{value}; }
    constexpr operator HFONT() const { return HFONT{value}; }
    constexpr operator HPALETTE() const { return HPALETTE{value}; }
    constexpr explicit operator bool() const { return value != 0; }
};

// A far procedure address, as MakeProcInstance and GetProcAddress hand them
// out. Cast to the procedure's real type before calling.
using FARPROC = intptr_t (*)();
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using HOOKPROC = LRESULT (*)(int16_t code, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT message, UINT id, DWORD time);
using HHOOK = DWORD;

// Procedure addresses travel as FARPROC; the detour through void (*)() is
// the generic function pointer that converts to and from every other.
template <typename Procedure>
inline FARPROC AsFarProc(Procedure procedure) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(procedure));
}

template <typename Procedure>
inline Procedure FromFarProc(FARPROC procedure) {
    return reinterpret_cast<Procedure>(reinterpret_cast<void (*)()>(procedure));
}

constexpr WORD LOWORD(DWORD value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(DWORD value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD value) {
    return static_cast<BYTE>(value & 0xFF);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) |
           (static_cast<COLORREF>(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Integer resource names: a pointer whose value is below 0x10000.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

struct POINT {
    int16_t x = 0;
    int16_t y = 0;
};

struct RECT {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

struct MSG {
    HWND hwnd{};
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc{};
    BOOL fErase = 0;
    RECT rcPaint;
    BOOL fRestore = 0;
    BOOL fIncUpdate = 0;
    BYTE rgbReserved[16] = {};
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int16_t cbClsExtra = 0;
    int16_t cbWndExtra = 0;
    HINSTANCE hInstance{};
    HICON hIcon{};
    HCURSOR hCursor{};
    HBRUSH hbrBackground{};
    LPCSTR lpszMenuName = nullptr;
    LPCSTR lpszClassName = nullptr;
};

struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance{};
    HMENU hMenu{};
    HWND hwndParent{};
    int16_t cy = 0;
    int16_t cx = 0;
    int16_t y = 0;
    int16_t x = 0;
    LONG style = 0;
    LPCSTR lpszName = nullptr;
    LPCSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// The device-independent bitmap layouts, little-endian and packed as the
// platform stores them (40-byte header, 4-byte colour entries).
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
static_assert(sizeof(LOGPALETTE) == 8);
