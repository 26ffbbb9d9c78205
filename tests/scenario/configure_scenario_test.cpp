// Configuration mode in the whole program, headless and by keyboard alone:
// setting, changing and clearing the password and what the saver then asks
// for, what reaches control.ini and what stays as it was, and the mode's exit
// codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::RunResult;
using testing_support::Scenario;
using testing_support::TempDir;
using testing_support::writeFile;

constexpr int kConfigured = 1;

std::string cp932(const char* utf8) {
    return *platform::utf8ToCp932(utf8);
}

RunResult configure(const TempDir& windir, const std::string& script,
                    std::vector<std::string> environment = {}) {
    Scenario s;
    s.arguments = "/c";
    s.windowsDirectory = windir.path().string();
    s.script = script;
    s.environment = std::move(environment);
    return testing_support::runProgram(s);
}

std::string ini(const TempDir& windir) {
    return readFile(windir.file("control.ini"));
}

std::string valueOf(const std::string& iniText, const std::string& key) {
    const size_t at = iniText.find(key + "=");
    if (at == std::string::npos) return "(none)";
    const size_t end = iniText.find_first_of("\r\n", at);
    return iniText.substr(at + key.size() + 1, end - at - key.size() - 1);
}

// What the directory holds besides control.ini, its writers' lock and the
// instance lock: a left-over temporary file would show here.
std::vector<std::string> strayFiles(const TempDir& windir) {
    std::vector<std::string> stray;
    for (const auto& entry : std::filesystem::directory_iterator(windir.path())) {
        const std::string name = entry.path().filename().string();
        if (name != "control.ini" && name != ".control.ini.lock" && name != "talmir.lock")
            stray.push_back(name);
    }
    return stray;
}

// Whether the saver, woken by a key, closes on `typed` entered into its
// prompt (a wrong entry leaves it up with its notice until the script ends).
bool saverTakes(const TempDir& windir, const std::string& typed) {
    Scenario s;
    s.arguments = "/s";
    s.windowsDirectory = windir.path().string();
    s.script = "key Space\nwait 100\n" + (typed.empty() ? "" : "type " + typed + "\n") +
               "key Return\nwait 100\n";
    const RunResult r = testing_support::runProgram(s);
    const bool closed = r.exitCode == 0;
    EXPECT_EQ(r.events("dialog-show").size(), closed ? 1u : 2u)
        << "the prompt, and the notice after a refusal";
    return closed;
}

std::string storedPassword(const TempDir& windir) {
    return valueOf(ini(windir), cp932("パスワード"));
}

// Alt+R ticks protection, Alt+S opens the change dialog.
const char* const kProtectAndOpen = "key Alt+R\nkey Alt+S\n";

TEST(ConfigureScenario, FromAFreshDirectoryProtectionAndAPasswordAreSetByKeyboard) {
    TempDir windir;
    const RunResult r =
        configure(windir, std::string(kProtectAndOpen) +
                              "type Talmir7\nkey Tab\ntype talmir7\nkey Return\nkey Return\n");
    EXPECT_EQ(r.exitCode, kConfigured) << r.standardError;
    const std::string written = ini(windir);
    EXPECT_EQ(valueOf(written, "PWProtected"), "1");
    // Upper-cased, then scrambled: never the typed text.
    const std::string stored = storedPassword(windir);
    EXPECT_EQ(stored.size(), 7u);
    EXPECT_NE(stored, "TALMIR7");
    // The dialogs in order: the settings, then the change dialog it owns.
    const auto shows = r.events("dialog-show");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].field("template"), "2003");
    EXPECT_EQ(shows[1].field("template"), "2000");
    EXPECT_EQ(shows[1].field("owner"), shows[0].field("hwnd"));
    // Nothing typed into a password field reaches the trace.
    for (const auto& line : r.trace) EXPECT_EQ(line.text.find("almir"), std::string::npos);
    // The saver asks for exactly that password, in any letter case.
    EXPECT_TRUE(saverTakes(windir, "tALMIR7"));
    EXPECT_FALSE(saverTakes(windir, "Talmir8"));
    EXPECT_FALSE(saverTakes(windir, ""));
}

TEST(ConfigureScenario, ChangingNeedsTheOldPasswordAndTwoEqualNewOnes) {
    TempDir windir;
    ASSERT_EQ(configure(windir, std::string(kProtectAndOpen) +
                                    "type first\nkey Tab\ntype first\nkey Return\nkey Return\n")
                  .exitCode,
              kConfigured);
    const std::string first = storedPassword(windir);
    // A wrong old password, then differing new ones, then it works; the old
    // field kept its text after the mismatch.
    const RunResult r = configure(windir,
                                  "key Alt+S\n"
                                  "type wrong\nkey Tab\ntype second\nkey Tab\ntype second\n"
                                  "key Return\nkey Return\n"
                                  "type FIRST\nkey Tab\ntype second\nkey Tab\ntype other\n"
                                  "key Return\nkey Return\n"
                                  "type second\nkey Tab\ntype SECOND\nkey Return\n"
                                  "key Return\n");
    EXPECT_EQ(r.exitCode, kConfigured) << r.standardError;
    const auto boxes = r.events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].field("text"),
              "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。");
    EXPECT_EQ(boxes[1].field("text"),
              "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力し直してく"
              "ださい。");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.field("caption"), "パスワード変更");
        EXPECT_EQ(box.field("style"), "0x10");
    }
    const std::string second = storedPassword(windir);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.size(), 6u);
    EXPECT_TRUE(saverTakes(windir, "Second"));
    EXPECT_FALSE(saverTakes(windir, "first"));

    // Both new fields left empty clear it.
    ASSERT_EQ(configure(windir, "key Alt+S\ntype second\nkey Return\nkey Return\n").exitCode,
              kConfigured);
    EXPECT_EQ(storedPassword(windir), "");
    EXPECT_EQ(valueOf(ini(windir), "PWProtected"), "1");
    // Protection stays on: the prompt still comes, and takes an empty entry.
    EXPECT_TRUE(saverTakes(windir, ""));
    EXPECT_FALSE(saverTakes(windir, "second"));
}

TEST(ConfigureScenario, WritesKeepEveryOtherByteOfTheFile) {
    TempDir windir;
    const std::string before =
        "; settings kept by hand\r\n[Desktop]\r\nWallpaper=" + cp932("壁紙.bmp") +
        "\r\n\r\n[Screen Saver.DUZIRIZ]\r\nPWProtected=0\r\n" + "Other=x\n[" +
        cp932("スクリーン セーバー") + "]\r\n; " + cp932("注釈") + "\r\n";
    writeFile(windir.file("control.ini"), before);
    ASSERT_EQ(configure(windir, std::string(kProtectAndOpen) +
                                    "type abc\nkey Tab\ntype abc\nkey Return\nkey Return\n")
                  .exitCode,
              kConfigured);
    const std::string after = ini(windir);
    std::string expected = before;
    expected.replace(expected.find("PWProtected=0"), 13, "PWProtected=1");
    // The new key goes into its section; everything else is as it was.
    const std::string key = cp932("パスワード") + "=";
    const size_t at = after.find(key);
    ASSERT_NE(at, std::string::npos);
    const size_t end = after.find('\n', at) + 1;
    std::string withoutKey = after;
    withoutKey.erase(at, end - at);
    EXPECT_EQ(withoutKey, expected);
    EXPECT_TRUE(strayFiles(windir).empty());
}

TEST(ConfigureScenario, CancelWritesNothingButAPasswordStoredBeforeStays) {
    TempDir windir;
    const std::string before = "[Screen Saver.DUZIRIZ]\r\nPWProtected=0\r\n";
    writeFile(windir.file("control.ini"), before);
    struct stat statBefore {};
    ASSERT_EQ(stat(windir.file("control.ini").c_str(), &statBefore), 0);
    // Toggled twice and back: still Cancel.
    RunResult r = configure(windir, "wait 1000\nkey Alt+R\nkey Alt+R\nkey Alt+R\nkey Escape\n");
    EXPECT_EQ(r.exitCode, kConfigured);
    struct stat statAfter {};
    ASSERT_EQ(stat(windir.file("control.ini").c_str(), &statAfter), 0);
    EXPECT_EQ(ini(windir), before);
    EXPECT_EQ(statAfter.st_mtim.tv_sec, statBefore.st_mtim.tv_sec);
    EXPECT_EQ(statAfter.st_mtim.tv_nsec, statBefore.st_mtim.tv_nsec);
    EXPECT_TRUE(r.events("profile-write").empty());

    // The change dialog stores its password itself; Cancel of the settings
    // then leaves it, and the flag, as they are.
    r = configure(windir, std::string(kProtectAndOpen) +
                              "type abc\nkey Tab\ntype abc\nkey Return\nkey Escape\n");
    EXPECT_EQ(r.exitCode, kConfigured);
    EXPECT_EQ(valueOf(ini(windir), "PWProtected"), "0");
    EXPECT_EQ(storedPassword(windir).size(), 3u);
}

TEST(ConfigureScenario, AFailedWriteLeavesTheFileAsItWasAndIsNotReported) {
    struct Case {
        const char* script;
        size_t dialogs;
    };
    // The flag's write by OK, and the password's write by the change dialog
    // (the settings then cancelled, so it is the only one).
    const Case cases[] = {
        {"key Alt+R\nkey Return\n", 1},
        {"key Alt+R\nkey Alt+S\ntype abc\nkey Tab\ntype abc\nkey Return\nkey Escape\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir windir;
        const std::string before = "[Screen Saver.DUZIRIZ]\r\nPWProtected=0\r\n";
        writeFile(windir.file("control.ini"), before);
        const RunResult r = configure(windir, c.script, {"TALMIR_FAULTS=profilereplace:0"});
        EXPECT_EQ(r.exitCode, kConfigured);
        EXPECT_EQ(r.events("dialog-show").size(), c.dialogs);
        EXPECT_TRUE(r.events("messagebox").empty());
        EXPECT_EQ(ini(windir), before);
        EXPECT_TRUE(strayFiles(windir).empty());
    }
}

TEST(ConfigureScenario, ExitCodes) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::string> environment;
        int exitCode;
        size_t dialogs;
    };
    // The hook takes the first procedure instance, the dialog the second.
    const Case cases[] = {
        {"OK", "key Return\n", {}, 1, 1},
        {"Cancel", "key Escape\n", {}, 1, 1},
        {"the system menu's Close", "syscommand close\n", {}, 1, 1},
        {"no procedure instance for the dialog", "", {"TALMIR_FAULTS=procinstance:1"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir windir;
        const RunResult r = configure(windir, c.script, c.environment);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.standardError;
        EXPECT_EQ(r.events("dialog-show").size(), c.dialogs);
    }
}

}  // namespace
