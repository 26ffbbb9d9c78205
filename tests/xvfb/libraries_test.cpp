// What a run on an X server maps: configuration mode's window comes from the
// sdl backend's shared library, with SDL; the full-screen saver and module
// mode, which the X backend shows, map none of SDL.
#include <string>

#include "saver_fixture.h"

namespace {

using namespace x_host;
using testing_support::holdsLibrary;
using testing_support::mappedFiles;

constexpr char kSdlLibrary[] = "talmir-sdl.so";

class LibrariesOnXServer : public OnXServer {
protected:
    // The files the program has mapped once its window shows, as a user's
    // run chooses its backend.
    std::set<std::string> mappedOnceShown(const std::string& argument) {
        startSaver({}, {}, {argument});
        if (waitForWindow().empty()) return {};
        return mappedFiles(program_->pid());
    }
};

TEST_F(LibrariesOnXServer, ConfigurationModeShowsThroughTheSdlLibrary) {
    const std::set<std::string> files = mappedOnceShown("/c");
    ASSERT_FALSE(files.empty()) << "no window, or its maps cannot be read\n" << programOutput();
    EXPECT_TRUE(holdsLibrary(files, kSdlLibrary));
    EXPECT_TRUE(holdsLibrary(files, "libSDL2"));
}

TEST_F(LibrariesOnXServer, TheFullScreenSaverMapsNoneOfSdl) {
    const std::set<std::string> files = mappedOnceShown("/s");
    ASSERT_FALSE(files.empty()) << "no window, or its maps cannot be read\n" << programOutput();
    EXPECT_FALSE(holdsLibrary(files, kSdlLibrary));
    EXPECT_FALSE(holdsLibrary(files, "libSDL2"));
}

// An explicit SDL_VIDEODRIVER that puts X first, as SDL reads it (a list,
// in any case), chooses the X backend as it would choose X.
TEST_F(LibrariesOnXServer, AnExplicitVideoDriverThatNamesXFirstMapsNoneOfSdl) {
    for (const char* drivers : {"x11", "X11", "x11,wayland"}) {
        SCOPED_TRACE(drivers);
        startSaver({}, {std::string("SDL_VIDEODRIVER=") + drivers}, {"/s"});
        ASSERT_FALSE(waitForWindow().empty()) << programOutput();
        const std::set<std::string> files = mappedFiles(program_->pid());
        ASSERT_FALSE(files.empty()) << "its maps cannot be read";
        EXPECT_FALSE(holdsLibrary(files, kSdlLibrary));
        program_.reset();
        // The next run's window is not this one's.
        ASSERT_TRUE(within(5s, [&] {
            return xdotool({"search", "--onlyvisible", "--name", "ZAVK"}).empty();
        }));
    }
}

TEST_F(LibrariesOnXServer, ModuleModeMapsNoneOfSdl) {
    startSaver({"--root"}, {}, {});
    XConnection x(display());
    ASSERT_TRUE(within(5s, [&] { return showsSprites(capture(x.get()), 10); })) << programOutput();
    const std::set<std::string> files = mappedFiles(program_->pid());
    ASSERT_FALSE(files.empty()) << "its maps cannot be read";
    EXPECT_FALSE(holdsLibrary(files, kSdlLibrary));
    EXPECT_FALSE(holdsLibrary(files, "libSDL2"));
}

}  // namespace
