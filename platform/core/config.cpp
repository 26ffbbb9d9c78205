/*
 * Holds the run's single configuration and derives from it, or else from the environment, the
 * directory that stands for the Windows directory.
 */
#include "core/config.h"

#include <cstdlib>

#include "kernel/file_replace.h"

namespace platform {

Config& config() {
    static Config instance;
    return instance;
}

namespace {

std::string resolveWindowsDirectory() {
    if (!config().windowsDirectory.empty()) return config().windowsDirectory;
    // A variable that is set but empty counts as unset, and the search goes on.
    if (const char* dir = std::getenv("TALMIR_WINDIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/talmir";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/talmir";
    return ".talmir";
}

}  // namespace

const std::string& windowsDirectory() {
    // Resolved once, at the first call; a windowsDirectory configured after that has no effect.
    static const std::string directory = [] {
        std::string dir = resolveWindowsDirectory();
        kernel::makePrivateDirectory(dir);  // it holds the password's stored form
        return dir;
    }();
    return directory;
}

}  // namespace platform
