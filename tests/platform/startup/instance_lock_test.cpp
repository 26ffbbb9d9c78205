// Where the instance lock of a run lives, and that it is held for the
// process's life.
#include "startup/instance_lock.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using platform::startup::acquireInstanceLock;
using platform::startup::InstanceLock;
using platform::startup::instanceLockPath;

TEST(InstanceLock, OneLockForEachDisplaySession) {
    struct Case {
        const char* session;
        const char* runtime;
        const char* path;
    } cases[] = {
        {"", "/run/user/1000", "/w/talmir.lock"},  // headless: the Windows directory's
        {"x11-:0", "/run/user/1000", "/run/user/1000/talmir-x11-_0.lock"},
        {"x11-:1", "/run/user/1000", "/run/user/1000/talmir-x11-_1.lock"},
        {"wayland-wayland-0", "/run/user/1000", "/run/user/1000/talmir-wayland-wayland-0.lock"},
        {"x11-:0", "", "/w/talmir-x11-_0.lock"},  // no runtime directory
        // A name from the environment never reaches outside the directory.
        {"wayland-../../etc/x", "/r", "/r/talmir-wayland-.._.._etc_x.lock"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(instanceLockPath("/w", c.session, c.runtime), c.path) << c.session;
}

TEST(InstanceLock, TheSecondTakerFindsItHeld) {
    testing_support::TempDir dir;
    const std::string path = dir.file("talmir-x11-_5.lock");
    EXPECT_EQ(acquireInstanceLock(path), InstanceLock::Acquired);
    // Another open file description of the same file: as another process.
    EXPECT_EQ(acquireInstanceLock(path), InstanceLock::HeldByAnother);
    EXPECT_EQ(acquireInstanceLock(dir.file("talmir-x11-_6.lock")), InstanceLock::Acquired);
    EXPECT_EQ(acquireInstanceLock(dir.file("missing/talmir.lock")), InstanceLock::Unavailable);
}

}  // namespace
