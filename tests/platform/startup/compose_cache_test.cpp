// Where X's compose table is cached between runs, and that a user's own
// choice of the place stands.
#include "startup/compose_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "support/environment.h"
#include "support/temp_dir.h"

namespace {

using platform::startup::composeCacheDirectory;
using platform::startup::useComposeCache;
using testing_support::ScopedVariable;

// An absolute first value wins over the home directory; an unset, empty or relative one falls back
// to .cache under home. With neither absolute the result is empty, as for an unset first value and
// the home "relative".
TEST(ComposeCache, InTheUsersCacheDirectory) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* directory;
    } cases[] = {
        {"/x/cache", "/home/u", "/x/cache/talmir/compose"},
        {nullptr, "/home/u", "/home/u/.cache/talmir/compose"},
        {"relative", "/home/u", "/home/u/.cache/talmir/compose"},  // ignored, as the rule says
        {"", "", ""},
        {nullptr, "relative", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(composeCacheDirectory(c.xdg, c.home), c.directory)
            << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
}

TEST(ComposeCache, MadePrivateAndNamedForTheLibrary) {
    testing_support::TempDir dir;
    // Nothing has made this directory yet, so useComposeCache must create the parents as well as
    // the last folder.
    const ScopedVariable xdg("XDG_CACHE_HOME", dir.file("cache").c_str());
    const ScopedVariable cache("XCOMPOSECACHE", nullptr);
    useComposeCache();
    const std::string made = dir.file("cache/talmir/compose");
    // An assertion, because the next line would otherwise compare a string with a null pointer.
    ASSERT_NE(std::getenv("XCOMPOSECACHE"), nullptr);
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), made);
    struct stat status {};
    ASSERT_EQ(stat(made.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask drops the file-type bits, leaving the permissions: all for the owner and none for
    // group or others.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST(ComposeCache, TheUsersChoiceAndAnUnusablePlaceChangeNothing) {
    testing_support::TempDir dir;
    {
        const ScopedVariable xdg("XDG_CACHE_HOME", dir.file("cache").c_str());
        const ScopedVariable cache("XCOMPOSECACHE", "");  // set empty: no cache at all
        useComposeCache();
        EXPECT_STREQ(std::getenv("XCOMPOSECACHE"), "");
        struct stat status {};
        // Not even the base directory may appear, so the user's setting has to be looked at before
        // anything is created.
        EXPECT_NE(stat(dir.file("cache").c_str(), &status), 0);
    }
    {
        // A file where the directory would go.
        testing_support::writeFile(dir.file("file"), "x");
        const ScopedVariable xdg("XDG_CACHE_HOME", dir.file("file").c_str());
        const ScopedVariable cache("XCOMPOSECACHE", nullptr);
        // No directory can be made below a regular file, so the variable must stay unset rather
        // than name a place that does not exist.
        useComposeCache();
        EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
    }
}

}  // namespace
