#include "startup/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform::startup {

InstanceLock acquireInstanceLock(const std::string& directory) {
    const std::string path = directory + "/talmir.lock";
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
