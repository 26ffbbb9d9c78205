// One instance of the program a user: a lock file in the Windows directory,
// held for the process's life. The second instance learns of the first.
#pragma once

#include <string>

namespace platform::startup {

enum class InstanceLock { Acquired, HeldByAnother, Unavailable };

// Takes the lock in `directory` and keeps it until the process ends.
// Unavailable: the lock file cannot be made (the run goes on as the only one).
InstanceLock acquireInstanceLock(const std::string& directory);

}  // namespace platform::startup
