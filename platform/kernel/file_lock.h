// The advisory lock that serialises read, change and replace of a file.
//
// The lock is an flock(2) exclusive lock on a lock file beside the name the
// file is known by: ".<name>.lock" in the same directory, mode 0600, never
// removed. For a name that is a symbolic link the lock is still beside the
// name, not beside the link's target, so that every program that reaches
// the file by that name meets the same lock. It is not taken on the file
// itself because a replace renames a new inode over the old one, so a
// writer waiting on the old inode would wake holding a lock on a file nobody
// reads any more; and a file that does not exist yet has nothing to lock.
// Readers take no lock: the replace is an atomic rename, so they see the old
// file or the new one whole. Any program that takes the same lock before it
// reads, changes and replaces the file loses nothing to us, nor we to it.
#pragma once

#include <optional>
#include <string>

namespace platform::kernel {

enum class LockOutcome {
    Taken,
    Held,        // another holder kept it for longer than a writer may wait
    NoLockFile,  // the lock file cannot be made, or is not a regular file
};

class FileLock {
public:
    // Waits a short while for the lock of the file named `path` (as it is
    // given: a symbolic link is not followed). Null when it is not taken;
    // `outcome`, when given, says why.
    static std::optional<FileLock> acquire(const std::string& path, LockOutcome* outcome = nullptr);

    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    static std::string lockPathFor(const std::string& path);

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::kernel
