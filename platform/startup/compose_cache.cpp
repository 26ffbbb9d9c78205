#include "startup/compose_cache.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdlib>

namespace platform::startup {

namespace {

bool absolute(const char* path) {
    return path && path[0] == '/';
}

// Makes each missing directory of `path` (private to the user); true when
// `path` is a directory at the end.
bool makeDirectories(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string composeCacheDirectory(const char* xdgCacheHome, const char* home) {
    if (absolute(xdgCacheHome)) return std::string(xdgCacheHome) + "/talmir/compose";
    if (absolute(home)) return std::string(home) + "/.cache/talmir/compose";
    return "";
}

void useComposeCache() {
    if (std::getenv("XCOMPOSECACHE")) return;  // the user's choice, an empty one too
    const std::string directory =
        composeCacheDirectory(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    if (directory.empty() || !makeDirectories(directory)) return;
    setenv("XCOMPOSECACHE", directory.c_str(), 0);
}

}  // namespace platform::startup
