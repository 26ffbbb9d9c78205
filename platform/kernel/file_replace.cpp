/*
 * Reads a regular file into memory up to a size limit, and replaces a file by filling a temporary
 * one next to it and renaming that into place. The replacement resolves a symbolic link first, and
 * each later step runs only if the one before it succeeded. A descriptor owner closes the file on
 * every early return.
 */
#include "kernel/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "kernel/faults.h"

namespace platform::kernel {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, reporting whether the close (the last chance for a write
    // error to show) succeeded.
    bool close() {
        // Forgotten before the close, so the destructor cannot close the same number a second
        // time, even when this close fails.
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
        // A write may take fewer bytes than asked; the rest goes round again.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The file a write must replace: the target of a symbolic link, so that the
// link itself stays.
std::string replacedPath(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t newFileMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) return info.st_mode & 07777;
    // The mask can only be read by setting it, so it is put back at once. With a mask of 022 a new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void syncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

}  // namespace

FileRead readWholeFile(const std::string& path, size_t maxBytes) {
    FileRead result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) result.status = FileRead::Status::Missing;
        return result;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
    char buffer[8192];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return FileRead{};
        if (got == 0) break;
        // A file of exactly maxBytes is still accepted; one byte more gives Failed, with the bytes
        // gathered so far dropped.
        if (result.bytes.size() + static_cast<size_t>(got) > maxBytes) return FileRead{};
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
    result.status = FileRead::Status::Read;
    return result;
}

bool replaceFile(const std::string& path, std::string_view bytes) {
    const std::string target = replacedPath(path);
    const size_t slash = target.rfind('/');
    // "a/b.ini" gives "a", "/b.ini" gives "/" and a bare "b.ini" gives ".".
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The same directory keeps both names on one file system, which rename needs.
    std::string temporary = directory + "/." + name + ".XXXXXX";
    FileDescriptor fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) return false;

    // mkstemp creates the file with mode 0600, hence the fchmod. The data must reach the disk
    // before the rename makes it visible under the target's name.
    const bool written = ::fchmod(fd.get(), newFileMode(target)) == 0 &&
                         writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 && fd.close() &&
                         !faults::shouldFail(faults::Kind::ProfileReplace) &&
                         ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Makes the rename itself durable; its failure is not reported, as the new file is already in
    // place.
    syncDirectory(directory);
    return true;
}

}  // namespace platform::kernel
