// A control.ini that cannot be read keeps the saver protected: the prompt
// comes up, nothing typed ends the saver, and configuration mode writes
// nothing over the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "password/encoding.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::Scenario;
using testing_support::TempDir;

constexpr int kRunsOn = 3;  // the script ran out with the saver still up

// What the platform reads as the stored password of an unreadable file. No
// password is stored as one control byte: only a one-byte password has a
// one-byte stored form, and every one of those is another byte.
TEST(UnreadableSettings, NoPasswordIsStoredAsTheUnreadableFilesPassword) {
    for (int byte = 1; byte < 256; ++byte) {
        char text[2] = {static_cast<char>(byte), '\0'};
        EncodePassword(text);
        EXPECT_NE(lstrcmpi(text, "\x01"), 0) << "byte " << byte;
    }
}

TEST(UnreadableSettings, TheSaverAsksAndNothingTypedEndsIt) {
    TempDir windir;
    std::filesystem::create_directory(windir.file("control.ini"));
    Scenario s;
    s.windowsDirectory = windir.path().string();
    // An empty entry, as unlocks a protected saver with no password stored,
    // then a typed one.
    s.script =
        "key Space\nwait 100\nkey Return\nwait 100\nkey Return\nwait 100\n"
        "key Space\nwait 100\ntype x\nkey Return\nwait 100\nkey Return\nwait 100\n";
    const auto r = testing_support::runProgram(s);
    EXPECT_EQ(r.exitCode, kRunsOn) << r.standardError;
    int prompts = 0;
    int notices = 0;
    for (const auto& shown : r.events("dialog-show")) {
        prompts += shown.field("template") == "2001";
        notices += shown.field("template") == "2002";
    }
    EXPECT_EQ(prompts, 2) << "the prompt came up for each try";
    EXPECT_EQ(notices, 2) << "and each entry was wrong";
    EXPECT_TRUE(std::filesystem::is_directory(windir.file("control.ini")));
}

}  // namespace
