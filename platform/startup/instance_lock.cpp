#include "startup/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform::startup {

namespace {

// The session's name as a file name: anything but letters, digits, '-'
// and '.' becomes '_', so that no name reaches outside the directory.
std::string fileNameOf(const std::string& session) {
    std::string name;
    for (char c : session) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.';
        name += plain ? c : '_';
    }
    return name;
}

}  // namespace

std::string instanceLockPath(const std::string& windowsDirectory, const std::string& session,
                             const std::string& runtimeDirectory) {
    if (session.empty()) return windowsDirectory + "/talmir.lock";
    const std::string& directory = runtimeDirectory.empty() ? windowsDirectory : runtimeDirectory;
    return directory + "/talmir-" + fileNameOf(session) + ".lock";
}

InstanceLock acquireInstanceLock(const std::string& path) {
    // Never closed: the lock lasts as long as the process.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return InstanceLock::Unavailable;
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return InstanceLock::Acquired;
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return held ? InstanceLock::HeldByAnother : InstanceLock::Unavailable;
}

}  // namespace platform::startup
