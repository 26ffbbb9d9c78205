#include "display/backend_library.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

// Defined when the program links the backend in; null otherwise.
extern "C" [[gnu::weak]] const platform::display::SdlLibrary talmir_sdl_library;

namespace platform::display {

namespace {

struct Program {
    std::string folder;  // where its file lies, as the kernel knows it
    uid_t owner;         // whose file it is
};

std::optional<Program> thisProgram() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    struct stat file;
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path ||
        ::stat("/proc/self/exe", &file) != 0)
        return std::nullopt;
    const std::string name(path, static_cast<size_t>(length));
    const size_t slash = name.rfind('/');
    if (slash == 0 || slash == std::string::npos) return std::nullopt;
    return Program{name.substr(0, slash), file.st_uid};
}

std::string folderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

// Whether only the program's owner (or a group the owner lets write) or the
// superuser can have put `path` there or changed it since: `path` and each
// folder from it up to the one `topLength` long (0: the root) are theirs and
// shut to the writing of all others, or are sticky folders (/tmp), where
// others move nothing of theirs. No symbolic link is followed.
bool placedByTheOwner(const std::string& path, size_t topLength, uid_t owner) {
    for (size_t end = path.size();; end = path.rfind('/', end - 1)) {
        const std::string entryPath = end == 0 ? std::string("/") : path.substr(0, end);
        struct stat entry;
        if (::lstat(entryPath.c_str(), &entry) != 0) return false;
        if (entry.st_uid != owner && entry.st_uid != 0) return false;
        const bool sticky = S_ISDIR(entry.st_mode) && (entry.st_mode & S_ISVTX);
        if (S_ISLNK(entry.st_mode) || ((entry.st_mode & S_IWOTH) && !sticky)) return false;
        if (end <= topLength) return true;
    }
}

// The installed place (lib/talmir of the prefix above the program's folder)
// first, then beside the program; empty when neither holds the library.
std::string findLibrary(const Program& program, std::string* why) {
    const std::string prefix = folderOf(program.folder);
    const std::string installed = prefix + "/" + kSdlLibraryFolder + "/" + kSdlLibraryName;
    const std::string beside = program.folder + "/" + kSdlLibraryName;
    for (const std::string& path : {installed, beside}) {
        if (::access(path.c_str(), F_OK) != 0) continue;
        const size_t top = path == installed ? prefix.size() : program.folder.size();
        if (placedByTheOwner(path, top, program.owner)) return path;
        *why = path +
               " could have been put there by others than the program's owner (it or a "
               "folder above it is another's, writable by others, or a symbolic link)";
        return "";
    }
    *why = "neither " + installed + " nor " + beside + " is there";
    return "";
}

const SdlLibrary* loadLibrary() {
    const std::optional<Program> program = thisProgram();
    if (!program) {
        std::fprintf(stderr, "talmir: the sdl backend cannot be found: no path to the program\n");
        return nullptr;
    }
    std::string why;
    const std::string path = findLibrary(*program, &why);
    if (path.empty()) {
        std::fprintf(stderr, "talmir: the sdl backend is not loaded: %s\n", why.c_str());
        return nullptr;
    }
    // Every symbol is bound now, so that a library that does not fit fails
    // here and not in the middle of the run.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "talmir: the sdl backend cannot be loaded: %s\n", ::dlerror());
        return nullptr;
    }
    const auto* library = static_cast<const SdlLibrary*>(::dlsym(handle, kSdlLibrarySymbol));
    if (!library || std::strcmp(library->version, TALMIR_VERSION) != 0) {
        std::fprintf(stderr, "talmir: the sdl backend %s is not this program's (version %s)\n",
                     path.c_str(), TALMIR_VERSION);
        ::dlclose(handle);
        return nullptr;
    }
    // Never closed: the backend's code runs until the process ends.
    return library;
}

}  // namespace

SdlStart startSdlFromLibrary(const SdlOptions& options) {
    static const SdlLibrary* const library =
        &talmir_sdl_library ? &talmir_sdl_library : loadLibrary();
    if (!library) return {};
    return library->start(options);
}

}  // namespace platform::display
