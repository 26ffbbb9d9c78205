// The platform's run configuration: what the command line's platform options
// chose. Filled by the start-up code before any global object of the program
// is built; tests set it directly. Every field has a usable default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class BackendKind { Headless, Sdl };
enum class DisplayKind { Palette, TrueColor };

struct Config {
    BackendKind backend = BackendKind::Headless;
    std::string windowsDirectory;  // empty: resolved on first use (see windowsDirectory())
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
};

Config& config();

// The Windows directory (control.ini, the instance lock): the configured one,
// else $TALMIR_WINDIR, else $XDG_CONFIG_HOME/talmir, else ~/.config/talmir.
// Created when missing, readable by its owner only. Resolved once and then
// fixed for the run.
const std::string& windowsDirectory();

}  // namespace platform
