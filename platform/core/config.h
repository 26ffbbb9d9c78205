// The run's configuration: what the command line's platform options chose.
// A plain value: start-up reads it once and hands each part what it needs
// (the backend its script and limit, GDI the screen's size and device kind,
// KERNEL the Windows directory); no part looks it up later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class BackendKind { Headless, Sdl };
enum class DisplayKind { Palette, TrueColor };

struct Config {
    BackendKind backend = BackendKind::Headless;
    bool backendGiven = false;     // --backend was given (else the display's presence chose)
    std::string windowsDirectory;  // empty: the default (see startup/run.h)
    int screenWidth = 640;
    int screenHeight = 480;
    bool screenGiven = false;  // --screen was given
    bool windowed = false;
    DisplayKind display = DisplayKind::Palette;
    std::string scriptPath;  // headless input script; "-" is standard input
    std::string tracePath;
    std::string snapshotPath;
    std::optional<uint32_t> runForMs;
    uint32_t startTick = 0;
    // Module mode (--window-id, --root): the X window to draw into, which
    // belongs to a screen-saver daemon; 0 is the root window.
    std::optional<uint32_t> hostWindow;
    std::optional<int> scale;  // sdl: host pixels a platform pixel takes each way (--scale)
};

}  // namespace platform
