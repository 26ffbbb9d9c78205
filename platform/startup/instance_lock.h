// One instance of the program a user and display session: a lock file held
// for the process's life. The second instance learns of the first.
#pragma once

#include <string>

namespace platform::startup {

enum class InstanceLock { Acquired, HeldByAnother, Unavailable };

// The lock file of a run. A run on a display has one for each display
// session (`session` names it, e.g. "x11-:0" or "wayland-wayland-0"), kept in
// the user's runtime directory where there is one, else in the Windows
// directory; savers on two displays of one user both run. A headless run
// (no session) has the Windows directory's own.
std::string instanceLockPath(const std::string& windowsDirectory, const std::string& session,
                             const std::string& runtimeDirectory);

// Takes the lock at `path` and keeps it until the process ends.
// Unavailable: the lock file cannot be made (the run goes on as the only one).
InstanceLock acquireInstanceLock(const std::string& path);

}  // namespace platform::startup
