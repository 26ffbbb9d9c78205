// The sdl backend is a shared library of its own: a run that does not use it
// maps none of SDL, and a run that does finds it only where the program's
// own file lies, refusing one that is missing, broken or open to others.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/process.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::holdsLibrary;
using testing_support::kBadCommandLine;
using testing_support::mappedFiles;
using testing_support::Process;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::within;

constexpr char kLibrary[] = "talmir-sdl.so";

size_t lineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SdlLibrary, AHeadlessRunMapsNoneOfSdl) {
    TempDir dir;
    const std::string errors = dir.file("errors.txt");
    const std::string trace = dir.file("trace.txt");
    // Endless: it runs until it is killed, and says so once it has started.
    const int errorsFile = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Process program({TALMIR_EXE, "--backend=headless", "--windir=" + dir.file("windows"),
                     "--trace=" + trace, "/s"},
                    {}, testing_support::Streams{.errors = errorsFile});
    ::close(errorsFile);
    ASSERT_GT(program.pid(), 0);
    // The saver's window shows once the backend is in place.
    ASSERT_TRUE(
        within(10s, [&] { return readFile(trace).find(" window-show ") != std::string::npos; }))
        << readFile(errors) << readFile(trace);
    const std::set<std::string> files = mappedFiles(program.pid());
    ASSERT_TRUE(program.running()) << readFile(errors);
    program.kill();
    ASSERT_TRUE(files.count(fs::canonical(TALMIR_EXE).string())) << "the maps cannot be read";
    EXPECT_FALSE(holdsLibrary(files, "libSDL2"));
    EXPECT_FALSE(holdsLibrary(files, kLibrary));
}

// A copy of the program in bin/ of a prefix of the test's own, with
// what each case puts beside it, run on a display that does not exist: a
// library that loads says that no display can be opened.
struct Placement {
    const char* what;
    std::function<void(const fs::path& prefix)> place;
    const char* said;         // on the one line of standard error
    bool asRootOnly = false;  // giving a file to another user needs the superuser
};

void copyLibraryTo(const fs::path& folder) {
    fs::create_directories(folder);
    fs::copy_file(TALMIR_SDL_LIBRARY, folder / kLibrary);
}

TEST(SdlLibrary, IsLoadedFromWhereTheProgramLiesAndOnlyWhenItIsTheOwners) {
    const Placement placements[] = {
        {"installed", [](const fs::path& p) { copyLibraryTo(p / "lib/talmir"); },
         "no display can be opened"},
        {"beside the program", [](const fs::path& p) { copyLibraryTo(p / "bin"); },
         "no display can be opened"},
        {"nowhere", [](const fs::path&) {}, "the sdl backend is not loaded: neither "},
        {"not a library",
         [](const fs::path& p) {
             fs::create_directories(p / "lib/talmir");
             testing_support::writeFile((p / "lib/talmir" / kLibrary).string(), "no ELF\n");
         },
         "the sdl backend cannot be loaded: "},
        {"in a folder others may write",
         [](const fs::path& p) {
             copyLibraryTo(p / "lib/talmir");
             fs::permissions(p / "lib", fs::perms::others_write, fs::perm_options::add);
         },
         "put there by others than the program's owner"},
        {"another user's",
         [](const fs::path& p) {
             copyLibraryTo(p / "lib/talmir");
             ASSERT_EQ(::chown((p / "lib/talmir" / kLibrary).c_str(), 4242, 4242), 0);
         },
         "put there by others than the program's owner", true},
        {"through a symbolic link",
         [](const fs::path& p) {
             copyLibraryTo(p / "elsewhere");
             fs::create_directories(p / "lib");
             fs::create_directory_symlink(p / "elsewhere", p / "lib/talmir");
         },
         "put there by others than the program's owner"},
    };
    for (const Placement& c : placements) {
        if (c.asRootOnly && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        TempDir prefix;
        fs::create_directories(prefix.path() / "bin");
        const fs::path program = prefix.path() / "bin/talmir";
        fs::copy_file(TALMIR_EXE, program);
        c.place(prefix.path());
        TempDir windows;
        const auto r = testing_support::runProgramRaw({"--windir=" + windows.file("w"), "/s"},
                                                      {"DISPLAY=:239"}, "", program.string());
        EXPECT_EQ(r.exitCode, kBadCommandLine) << r.standardError;
        EXPECT_EQ(lineCount(r.standardError), 1u) << r.standardError;
        EXPECT_NE(r.standardError.find(c.said), std::string::npos) << r.standardError;
    }
}

}  // namespace
