// The advisory lock that serialises read, change and replace of a file.
//
// The lock is an flock(2) exclusive lock on a lock file beside the file:
// ".<name>.lock" in the same directory, mode 0600, never removed. It is not
// taken on the file itself because a replace renames a new inode over the
// old one, so a writer waiting on the old inode would wake holding a lock on
// a file nobody reads any more; and a file that does not exist yet has
// nothing to lock. Readers take no lock: the replace is an atomic rename, so
// they see the old file or the new one whole. Any program that takes the
// same lock before it reads, changes and replaces the file loses nothing to
// us, nor we to it.
#pragma once

#include <optional>
#include <string>

namespace platform::kernel {

class FileLock {
public:
    // Waits for the lock of the file at `path` (a resolved path, not a
    // link). Null when the lock file cannot be made, is not a regular file,
    // or stays locked by another for seconds.
    static std::optional<FileLock> acquire(const std::string& path);

    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    static std::string lockPathFor(const std::string& path);

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::kernel
