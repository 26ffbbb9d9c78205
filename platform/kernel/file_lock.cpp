#include "kernel/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace platform::kernel {

namespace {

// Every holder keeps the lock for one read, change and replace, which takes
// milliseconds. The writer is the program's only thread, in the middle of a
// dialog's command, so while it waits nothing is painted and no input is
// taken: a holder that keeps the lock this long is stuck, and the write
// fails rather than freeze the dialog.
constexpr auto kLongestWait = std::chrono::milliseconds(1000);

bool lockWithin(int fd, std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

}  // namespace

std::string FileLock::lockPathFor(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory + "." + name + ".lock";
}

std::optional<FileLock> FileLock::acquire(const std::string& path, LockOutcome* outcome) {
    LockOutcome ignored;
    LockOutcome& result = outcome ? *outcome : ignored;
    const std::string lockPath = lockPathFor(path);
    // Nothing planted in the lock's place is followed or waited on.
    FileLock lock(::open(lockPath.c_str(),
                         O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
    struct stat info {};
    result = LockOutcome::NoLockFile;
    if (lock.fd_ < 0 || ::fstat(lock.fd_, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    result = LockOutcome::Held;
    if (!lockWithin(lock.fd_, kLongestWait)) return std::nullopt;
    result = LockOutcome::Taken;
    return lock;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace platform::kernel
