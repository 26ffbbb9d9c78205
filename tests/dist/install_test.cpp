// What `cmake --install` lays out, and whether the desktop's own tools accept
// the files installed beside the program: the menu entries, the settings
// description for a screen-saver daemon and the manual page.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

struct CommandResult {
    int status = -1;     // the exit status, -1 when the command did not exit
    std::string output;  // standard output and standard error together
};

CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

// One installation into a fresh prefix, shared by the tests of this program.
class InstallTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix_ = new TempDir;
        install_ = new CommandResult(runCommand(std::string(CMAKE_COMMAND) + " --install " +
                                                quoted(TALMIR_BUILD_DIR) + " --prefix " +
                                                quoted(prefix_->path().string())));
    }
    static void TearDownTestSuite() {
        delete install_;
        delete prefix_;
    }
    void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->output; }

    static std::string installed(const std::string& relative) {
        return (prefix_->path() / relative).string();
    }

    static TempDir* prefix_;
    static CommandResult* install_;
};

TempDir* InstallTest::prefix_ = nullptr;
CommandResult* InstallTest::install_ = nullptr;

const char kProgram[] = "bin/talmir";
const char kSdlLibrary[] = "lib/talmir/talmir-sdl.so";
const char kManPage[] = "share/man/man6/talmir.6";
const char kSettingsEntry[] = "share/applications/talmir.desktop";
const char kSaverEntry[] = "share/applications/screensavers/talmir.desktop";
const char kSettingsDescription[] = "share/xscreensaver/config/talmir.xml";
const char kIcon[] = "share/icons/hicolor/32x32/apps/talmir.png";

TEST_F(InstallTest, PutsEachFileInItsPlaceAndNothingElse) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(prefix_->path())) {
        if (entry.is_regular_file()) files.insert(fs::relative(entry, prefix_->path()).string());
    }
    const std::set<std::string> expected = {
        kProgram, kSdlLibrary, kManPage, kSettingsEntry, kSaverEntry, kSettingsDescription, kIcon};
    EXPECT_EQ(files, expected) << install_->output;
}

TEST_F(InstallTest, TheInstalledProgramRuns) {
    const CommandResult version = runCommand(quoted(installed(kProgram)) + " --version");
    EXPECT_EQ(version.status, 0) << version.output;
    EXPECT_EQ(version.output.rfind("talmir ", 0), 0u) << version.output;
}

// The installed program finds its sdl backend where the install put it: on a
// display that does not exist, the backend itself is what says so.
TEST_F(InstallTest, TheInstalledProgramLoadsItsSdlBackend) {
    TempDir windows;
    const CommandResult run =
        runCommand("env -u WAYLAND_DISPLAY DISPLAY=:239 " + quoted(installed(kProgram)) +
                   " --windir=" + quoted(windows.path().string()) + " /s");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("talmir: no display can be opened"), std::string::npos) << run.output;
}

// Errors and warnings fail; the validator's hints are advice only.
TEST_F(InstallTest, TheDesktopEntriesValidateAndStartTheirMode) {
    struct Case {
        const char* file;
        const char* exec;
    };
    static const Case cases[] = {
        {kSettingsEntry, "Exec=talmir /c\n"},
        {kSaverEntry, "Exec=talmir --root\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CommandResult check =
            runCommand("desktop-file-validate " + quoted(installed(c.file)));
        EXPECT_EQ(check.status, 0) << check.output;
        EXPECT_EQ(check.output.find("error:"), std::string::npos) << check.output;
        EXPECT_EQ(check.output.find("warning:"), std::string::npos) << check.output;
        EXPECT_NE(readFile(installed(c.file)).find(c.exec), std::string::npos);
        // The installed icon, by the name the icon theme looks it up by.
        EXPECT_NE(readFile(installed(c.file)).find("\nIcon=talmir\n"), std::string::npos);
    }
}

// The installed icon is the program's own as its generator draws it now: a
// committed picture left behind by a change to the drawing shows here.
TEST_F(InstallTest, TheIconIsWhatTheGeneratorDrawsNow) {
    TempDir out;
    const std::string ico = (out.path() / "talmir.ico").string();
    const std::string png = (out.path() / "talmir.png").string();
    const CommandResult make =
        runCommand(quoted(TALMIR_MAKE_ICON) + " " + quoted(ico) + " " + quoted(png));
    ASSERT_EQ(make.status, 0) << make.output;
    EXPECT_TRUE(readFile(installed(kIcon)) == readFile(png)) << "dist/talmir.png is stale";
    EXPECT_TRUE(readFile(std::string(TALMIR_SOURCE_DIR) + "/res/talmir.ico") == readFile(ico))
        << "res/talmir.ico is stale";
    const std::string header = readFile(png).substr(0, 26);
    // PNG signature, then IHDR: 32 x 32, 8 bits, RGBA (colour type 6).
    ASSERT_EQ(header.size(), 26u);
    EXPECT_EQ(header.substr(1, 3), "PNG");
    EXPECT_EQ(header.substr(16, 10), std::string("\0\0\0\x20\0\0\0\x20\x08\x06", 10));
}

TEST_F(InstallTest, TheSettingsDescriptionIsWellFormedXml) {
    const CommandResult check =
        runCommand("xmllint --noout " + quoted(installed(kSettingsDescription)));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");
}

TEST_F(InstallTest, TheManualPageRendersWithoutWarnings) {
    const CommandResult render =
        runCommand("groff -man -Tutf8 -ww -z " + quoted(installed(kManPage)));
    EXPECT_EQ(render.status, 0) << render.output;
    EXPECT_EQ(render.output, "");
}

// The page is written by hand, so it is checked against the program itself:
// its version, and every option that --help lists.
TEST_F(InstallTest, TheManualPageKeepsUpWithTheProgram) {
    std::string page = readFile(installed(kManPage));
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");

    const CommandResult version = runCommand(quoted(installed(kProgram)) + " --version");
    const std::string number = version.output.substr(0, version.output.find('\n')).substr(7);
    EXPECT_NE(page.find("\"Talmir " + number + "\""), std::string::npos)
        << "the page's title line should carry version " << number;
    EXPECT_NE(page.find(std::string("PREFIX/") + kSdlLibrary), std::string::npos)
        << "the page's FILES should name where the sdl backend is installed";

    const std::string help = runCommand(quoted(installed(kProgram)) + " --help").output;
    const std::regex option(R"(--[a-z][a-z-]*)");
    int options = 0;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
         it != std::sregex_iterator(); ++it, ++options) {
        // An option is described in a paragraph that begins with its name.
        const std::regex described("\\n\\.B[RI]? " + it->str() + "[= \\n]");
        EXPECT_TRUE(std::regex_search(page, described)) << it->str() << " is not described";
    }
    EXPECT_GT(options, 0) << help;
}

}  // namespace
