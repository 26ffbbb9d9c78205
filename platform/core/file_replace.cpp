#include "core/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "core/faults.h"

namespace platform::files {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes now, reporting whether the close (the last chance for a write
    // error to show) succeeded.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

struct PathParts {
    std::string directory;
    std::string name;
};

PathParts splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool inGroup(gid_t group) {
    if (group == ::getegid()) return true;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == group) return true;
    return false;
}

// The write bit of the class this user falls in, as the permission check
// chooses it. The superuser may write whatever some class may write, but a
// file that nobody may write is read-only for the superuser too.
bool permitsWriting(const struct stat& info) {
    if (::geteuid() == 0) return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
    if (inGroup(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
    return (info.st_mode & S_IWOTH) != 0;
}

// The copies replaceFile names are ".<name>.XXXXXX.new", six letters or
// digits in the middle.
constexpr std::string_view kCopySuffix = ".new";
constexpr size_t kCopyTagLength = 6;

std::string copyPrefix(const std::string& name) {
    return "." + name + ".";
}

bool isCopyName(std::string_view entry, const std::string& name) {
    const std::string prefix = copyPrefix(name);
    if (entry.size() != prefix.size() + kCopyTagLength + kCopySuffix.size() ||
        !entry.starts_with(prefix) || !entry.ends_with(kCopySuffix))
        return false;
    for (const char c : entry.substr(prefix.size(), kCopyTagLength))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

std::string randomCopyName(const PathParts& parts) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[kCopyTagLength] = {};
    if (::getentropy(random, sizeof random) != 0) {
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
        for (size_t i = 0; i < sizeof random; ++i)
            random[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string tag;
    for (const unsigned char r : random) tag.push_back(kLetters[r % (sizeof kLetters - 1)]);
    return parts.directory + "/" + copyPrefix(parts.name) + tag + std::string(kCopySuffix);
}

// The new file while it is written: unnamed (O_TMPFILE) where the file
// system allows, else under a copy name from the start.
struct NewFile {
    FileDescriptor fd;
    std::string name;  // empty while unnamed
};

// The permissions a new file is created with; the umask applies to them.
mode_t creationMode(NewFileMode mode) {
    return mode == NewFileMode::OwnerOnly ? 0600 : 0666;
}

bool openUnnamed(const PathParts& parts, NewFile& file, NewFileMode mode) {
    file.name.clear();
    const int fd =
        ::open(parts.directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creationMode(mode));
    if (fd < 0) return false;
    file.fd.reset(fd);
    return true;
}

bool openNamed(const PathParts& parts, NewFile& file, NewFileMode mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = randomCopyName(parts);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              creationMode(mode));
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        file.fd.reset(fd);
        file.name = std::move(name);
        return true;
    }
    return false;
}

// Gives an unnamed file its copy name, through /proc's view of the
// descriptor. False (errno set) when that view is missing.
bool nameUnnamed(const PathParts& parts, NewFile& file) {
    const std::string self = "/proc/self/fd/" + std::to_string(file.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = randomCopyName(parts);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.name = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// The permissions and owner the new file must have: the replaced file's;
// for a file that is new, the owner's alone whatever the umask, or what it
// was created with.
bool setModeAndOwner(int fd, const std::optional<struct stat>& old, NewFileMode mode) {
    if (!old) return mode == NewFileMode::Ordinary || ::fchmod(fd, 0600) == 0;
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) return false;
    if ((mine.st_uid != old->st_uid || mine.st_gid != old->st_gid) &&
        ::fchown(fd, old->st_uid, old->st_gid) != 0)
        return false;
    return ::fchmod(fd, old->st_mode & 07777) == 0;
}

bool fill(NewFile& file, std::string_view bytes, const std::optional<struct stat>& old,
          NewFileMode mode) {
    return setModeAndOwner(file.fd.get(), old, mode) && writeAll(file.fd.get(), bytes) &&
           ::fsync(file.fd.get()) == 0;
}

// What is at `path` now: nothing, or a regular file this user may write
// (its status in `old`). False for anything else, a symbolic link included.
bool replaceable(const std::string& path, std::optional<struct stat>& old) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || !permitsWriting(info) || ::access(path.c_str(), W_OK) != 0)
        return false;
    old = info;
    return true;
}

void syncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

FileRead readWholeFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) result.status = FileRead::Status::Missing;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    try {
        // The size is a hint only: the file may grow or shrink while it is read.
        result.bytes.reserve(std::min(static_cast<size_t>(info.st_size), maxBytes));
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return FileRead{};
            if (got == 0) break;
            if (static_cast<size_t>(got) > maxBytes - result.bytes.size()) return FileRead{};
            result.bytes.append(buffer.data(), static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc&) {
        return FileRead{};  // more than this process can hold
    }
    result.status = FileRead::Status::Read;
    result.writable = permitsWriting(info) && ::access(path.c_str(), W_OK) == 0;
    return result;
}

std::string replacedPath(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

bool replaceFile(const std::string& path, std::string_view bytes, NewFileMode mode) {
    const PathParts parts = splitPath(path);
    std::optional<struct stat> old;
    if (!replaceable(path, old)) return false;

    NewFile file;
    bool named = false;
    if (openUnnamed(parts, file, mode)) {
        if (!fill(file, bytes, old, mode)) return false;  // nothing was ever named
        named = nameUnnamed(parts, file);
        if (!named && errno != ENOENT) return false;
        // No /proc to name it through: write it again under a name.
    }
    if (!named) {
        if (!openNamed(parts, file, mode)) return false;
        if (!fill(file, bytes, old, mode)) {
            ::unlink(file.name.c_str());
            return false;
        }
    }
    if (!file.fd.close() || faults::shouldFail(faults::Kind::ProfileReplace) ||
        ::rename(file.name.c_str(), path.c_str()) != 0) {
        ::unlink(file.name.c_str());
        return false;
    }
    syncDirectory(parts.directory);
    return true;
}

int replaceWithEmptyFile(const std::string& path, NewFileMode mode) {
    const PathParts parts = splitPath(path);
    std::optional<struct stat> old;
    NewFile file;
    if (!replaceable(path, old) || !openNamed(parts, file, mode)) return -1;
    if (!setModeAndOwner(file.fd.get(), old, mode) ||
        ::rename(file.name.c_str(), path.c_str()) != 0) {
        ::unlink(file.name.c_str());
        return -1;
    }
    return file.fd.release();
}

void removeStaleCopies(const std::string& path) {
    const PathParts parts = splitPath(path);
    DIR* directory = ::opendir(parts.directory.c_str());
    if (!directory) return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(directory))
        if (isCopyName(entry->d_name, parts.name)) stale.emplace_back(entry->d_name);
    ::closedir(directory);
    for (const std::string& name : stale) ::unlink((parts.directory + "/" + name).c_str());
}

bool makePrivateDirectory(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return true;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    if (::mkdir(path.c_str(), 0700) == 0) return ::chmod(path.c_str(), 0700) == 0;
    return std::filesystem::is_directory(path, error);  // made by someone else meanwhile
}

}  // namespace platform::files
