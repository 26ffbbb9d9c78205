// The sdl backend: one host window showing the platform's screen, real
// time, the host's keyboard and mouse. The only part of the platform that
// uses SDL, built (sdl*.cpp) into a shared library of its own that the
// program loads only for a run that uses it (backend_library.h).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/config.h"
#include "display/backend.h"

namespace platform::display {

struct SdlOptions {
    bool windowed = false;      // a normal window instead of the full screen
    std::optional<int> width;   // the screen's size; unset: the host display's
    std::optional<int> height;  // (both are set or neither)
    std::string title;          // the host window's title, UTF-8
    // Module mode: the X window of a screen-saver daemon to draw into (0:
    // the root window), at its size, taking no input.
    std::optional<uint32_t> hostWindow;
    // Host pixels a platform pixel takes each way; unset: the desktop's
    // scale, else by the display's rows (see host_scale.h).
    std::optional<int> scale;
    // The screen's kind: how an X server is given its pixels depends on it.
    DisplayKind display = DisplayKind::Palette;
    InputSink sink;
};

struct SdlStart {
    std::unique_ptr<Backend> backend;  // null when no display or window can be opened
    int width = 0;                     // the screen the window shows
    int height = 0;
    std::string session;  // the display session, e.g. "x11-:0" or "wayland-wayland-0"
};

// Opens the host window; says why on standard error when it cannot.
SdlStart startSdlBackend(const SdlOptions& options);

// What the backend's shared library hands the program, under the C name
// kSdlLibrarySymbol: the version it was built as, and its start.
struct SdlLibrary {
    const char* version;
    SdlStart (*start)(const SdlOptions& options);
};
inline constexpr char kSdlLibrarySymbol[] = "talmir_sdl_library";

}  // namespace platform::display
