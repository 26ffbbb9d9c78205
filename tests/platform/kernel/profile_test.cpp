/*
 * Checks the private-profile calls against real files, byte for byte. A test typically seeds ini_
 * with writeFile, makes its calls, then compares their results with what readFile, filesIn or
 * modeOf finds on disk, so line endings, untouched lines and left-over files count too. Names and
 * values are code page 932 bytes, while the trace spells names in UTF-8. Armed faults, the open
 * trace and the umask are state outside a test's own directory: TearDown resets the first two, and
 * the test that changes the umask puts it back itself. Two tests also work in the Windows
 * directory, where bare file names lead.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/file_replace.h"
#include "core/trace.h"
#include "kernel/windows_directory.h"
#include "platform.h"
#include "support/temp_dir.h"

namespace {

using testing_support::filesIn;
using testing_support::readFile;
using testing_support::writeFile;

// 19 bytes of code page 932. The pair 0x81 0x5B ends in the byte for '[', so a parser that looked
// for brackets without pairing bytes would find some inside this name.
const std::string kSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B";
const std::string kKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

// Compared as a whole vector with filesIn, so the order matters: '.' sorts before 'c'. The lock
// file stays after a write; anything else in the directory is a left-over.
const std::vector<std::string> kOnlyTheFileAndItsLock = {".control.ini.lock", "control.ini"};

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky.
// EXPECT is used because ASSERT cannot return from a function with a value; if stat fails, the
// zeroed struct gives mode 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Each test has a directory of its own, and control.ini by its full path.
class ProfileTest : public ::testing::Test {
protected:
    // Faults and the trace are set through free functions, so they would outlive the fixture.
    // Clearing them here also covers a test that an ASSERT ended early.
    void TearDown() override {
        platform::faults::clearAll();
        platform::trace::close();
    }

    // Reads one value and checks that the returned count equals the length up to the first NUL.
    // That holds for single values only: a key list has NULs inside, so the list test calls the
    // function directly.
    std::string read(const char* section, const char* key, const char* fallback = "<default>",
                     int16_t size = 64) {
        // Four bytes more than the call is told about, all '#'. A terminator put after the limit
        // would leave the text longer than the expected result.
        std::vector<char> buffer(static_cast<size_t>(size) + 4, '#');
        const int16_t copied =
            GetPrivateProfileString(section, key, fallback, buffer.data(), size, ini_.c_str());
        const std::string text(buffer.data());
        EXPECT_EQ(copied, static_cast<int16_t>(text.size()));
        return text;
    }

    testing_support::TempDir dir_;
    // Initialised from dir_, so it must stay declared after it: members are initialised in
    // declaration order.
    std::string ini_ = dir_.file("control.ini");
};

// The Windows directory is shared with other tests, so the file is removed before, to make the
// first read fall back to 7, and again afterwards.
TEST_F(ProfileTest, BareNamesLiveInTheWindowsDirectory) {
    const std::string inWindows = platform::kernel::windowsDirectory() + "/bare-name-test.ini";
    std::filesystem::remove(inWindows);
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "bare-name-test.ini"), 7u);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "1", "bare-name-test.ini"));
    // A new file gets CRLF line ends and the section header is created along with its first key.
    EXPECT_EQ(readFile(inWindows), "[s]\r\nk=1\r\n");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 7, "bare-name-test.ini"), 1u);
    std::filesystem::remove(inWindows);
}

TEST_F(ProfileTest, AMissingFileReadsAsDefaults) {
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.DUZIRIZ", "PWProtected", 0, ini_.c_str()), 0u);
    // The result has 16 bits, so a default of -1 comes back as 65535.
    EXPECT_EQ(GetPrivateProfileInt("s", "k", -1, ini_.c_str()), 65535u);
    EXPECT_EQ(read("s", "k"), "<default>");
    // A null fallback counts as an empty string.
    EXPECT_EQ(read("s", "k", nullptr), "");
    EXPECT_FALSE(std::filesystem::exists(ini_)) << "reading creates nothing";
}

TEST_F(ProfileTest, IntegersAreTheValuesLeadingDigits) {
    // Numbers wrap at 16 bits: 70000 - 65536 = 4464, and 65536 itself gives 0. Blanks before the
    // digits are skipped, but a sign is no digit, so "-1" and "+1" give 0.
    const std::pair<const char*, UINT> cases[] = {
        {"0", 0},   {"1", 1},      {"65535", 65535}, {"65536", 0}, {"70000", 4464},
        {"007", 7}, {"12abc", 12}, {" 9 ", 9},       {"abc", 0},   {"", 0},
        {"-1", 0},  {"+1", 0},     {"1 2", 1},
    };
    for (const auto& [value, expected] : cases) {
        // The file is written with bare LF here, which must read like CRLF.
        writeFile(ini_, std::string("[s]\nk=") + value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("s", "k", 42, ini_.c_str()), expected) << value;
    }
    // The default stands for a missing key or a null section. A key that exists with no digits
    // gives 0 instead, as the "abc" and empty cases show.
    EXPECT_EQ(GetPrivateProfileInt("s", "other", 42, ini_.c_str()), 42u);
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "k", 42, ini_.c_str()), 42u);
}

TEST_F(ProfileTest, StringsAreCutToTheBuffer) {
    writeFile(ini_, "[s]\r\nk=12345\r\nj=\x83\x70\x83\x58\r\n");
    // The size includes the terminator: size 6 holds all of "12345", size 5 holds "1234". For the
    // double-byte value, size 4 leaves room for three bytes, which is one whole character and a
    // half, so two bytes are copied. The fallback is cut by the same rule.
    const std::tuple<const char*, int16_t, std::string> cases[] = {
        {"k", 64, "12345"},           {"k", 6, "12345"},    {"k", 5, "1234"}, {"k", 1, ""},
        {"j", 5, "\x83\x70\x83\x58"}, {"j", 4, "\x83\x70"},  // no half character
        {"x", 64, "<default>"},       {"x", 4, "<de"},
    };
    for (const auto& [key, size, expected] : cases)
        EXPECT_EQ(read("s", key, "<default>", size), expected) << key << size;
    char untouched[4] = "abc";
    // With size 0 there is no room even for the terminator, so the buffer must not be touched.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", untouched, 0, ini_.c_str()), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", nullptr, 8, ini_.c_str()), 0);
}

TEST_F(ProfileTest, ANullKeyListsTheSectionsKeys) {
    writeFile(ini_, "[s]\nab=1\nc=2\n");
    char buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    // The list is "ab" NUL "c" NUL and one more NUL to end it. The count of 5 takes in the NUL
    // after each key but not the final one: 2 + 1 + 1 + 1.
    EXPECT_EQ(GetPrivateProfileString("s", nullptr, "", buffer, 16, ini_.c_str()), 5);
    // The explicit length keeps the NULs inside the literal, which would otherwise end the string
    // after "ab".
    EXPECT_EQ(std::string(buffer, 6), std::string("ab\0c\0\0", 6));
    // Four bytes hold "ab" and the two closing NULs. The second key is dropped and the result is
    // the size less two.
    EXPECT_EQ(GetPrivateProfileString("s", nullptr, "", buffer, 4, ini_.c_str()), 2);
    EXPECT_EQ(std::string(buffer, 4), std::string("ab\0\0", 4));
    EXPECT_EQ(read("none", nullptr), "<default>");
}

TEST_F(ProfileTest, TheStoredPasswordRoundTripsByteForByte) {
    // 20 storable bytes, with lead-byte values and '"' at both ends.
    const std::string stored = "\"\x91\x92\xA0\xFF\xE0\x5C\x81\x5B!~AbZ\xFC\xDF\x9F\x40\x7E\"";
    // A hex escape takes in as many hex digits as follow it, so the count confirms that the
    // literal came out as the bytes intended.
    ASSERT_EQ(stored.size(), 20u);
    ASSERT_TRUE(
        WritePrivateProfileString(kSection.c_str(), kKey.c_str(), stored.c_str(), ini_.c_str()));
    EXPECT_EQ(readFile(ini_), "[" + kSection + "]\r\n" + kKey + "=" + stored + "\r\n");
    // 21 is the 20 bytes and the terminator. The quotes at both ends must come back too: reading
    // does not strip them.
    EXPECT_EQ(read(kSection.c_str(), kKey.c_str(), "", 21), stored);
}

TEST_F(ProfileTest, AWriteKeepsEveryOtherByte) {
    // Mixes what a rewrite could easily normalise: a bare LF, a blank line, blanks around '=' and
    // a value of raw double-byte text.
    const std::string before =
        "; written by hand\n[boot]\r\nshell=progman.exe\r\n\r\n[Screen Saver.DUZIRIZ]\r\n"
        "PWProtected=0\r\nother = x \r\n[" +
        kSection + "]\r\n" + kKey + "=\x91\x92\r\n";
    writeFile(ini_, before);
    ASSERT_TRUE(
        WritePrivateProfileString("Screen Saver.DUZIRIZ", "PWProtected", "1", ini_.c_str()));
    std::string expected = before;
    // "PWProtected=" is 12 characters, so this replaces the digit after it and nothing more.
    expected.replace(expected.find("PWProtected=0") + 12, 1, "1");
    EXPECT_EQ(readFile(ini_), expected);

    ASSERT_TRUE(WritePrivateProfileString("boot", "added", "yes", ini_.c_str()));
    // A new key goes right after the section's last key, ahead of the blank line that separates it
    // from the next section.
    expected.insert(expected.find("\r\n\r\n[Screen"), "\r\nadded=yes");
    EXPECT_EQ(readFile(ini_), expected);
    EXPECT_EQ(filesIn(dir_.path()), kOnlyTheFileAndItsLock);
}

TEST_F(ProfileTest, NullValueRemovesTheKeyAndNullKeyTheSection) {
    writeFile(ini_, "[a]\nk=1\nj=2\n[b]\nk=3\n");
    EXPECT_TRUE(WritePrivateProfileString("a", "k", nullptr, ini_.c_str()));
    EXPECT_EQ(readFile(ini_), "[a]\nj=2\n[b]\nk=3\n");
    // With a null key the header goes together with its keys.
    EXPECT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, ini_.c_str()));
    EXPECT_EQ(readFile(ini_), "[a]\nj=2\n");
    EXPECT_TRUE(WritePrivateProfileString("b", "k", nullptr, ini_.c_str())) << "nothing to remove";
    EXPECT_EQ(readFile(ini_), "[a]\nj=2\n");

    const std::string missing = dir_.file("missing.ini");
    // A removal has nothing to do in a missing file, so it succeeds without creating one.
    EXPECT_TRUE(WritePrivateProfileString("a", "k", nullptr, missing.c_str()));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ProfileTest, EachWriteIsTraced) {
    const std::string tracePath = dir_.file("trace.txt");
    ASSERT_TRUE(platform::trace::open(tracePath));
    // Four bytes: a double-byte character whose second byte is the backslash, then a quote and a
    // letter. The trace gives the length of this value and not its text.
    ASSERT_TRUE(
        WritePrivateProfileString(kSection.c_str(), kKey.c_str(), "\x83\x5C\"q", ini_.c_str()));
    ASSERT_TRUE(WritePrivateProfileString(kSection.c_str(), kKey.c_str(), nullptr, ini_.c_str()));
    ASSERT_TRUE(WritePrivateProfileString(kSection.c_str(), nullptr, nullptr, ini_.c_str()));
    // A count of 0 makes the very next replacement fail, which has to be traced as a failed write.
    platform::faults::failAfter(platform::faults::Kind::ProfileReplace, 0);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "failed", ini_.c_str()));
    platform::trace::close();

    const std::string trace = readFile(tracePath);
    const std::string file = "file=\"" + ini_ + "\"";
    const std::string expected[] = {
        "profile-write " + file + " section=\"スクリーン セーバー\" key=\"パスワード\" length=4",
        "profile-delete " + file + " section=\"スクリーン セーバー\" key=\"パスワード\"",
        "profile-delete " + file + " section=\"スクリーン セーバー\"",
        "profile-write-failed " + file + " section=\"s\" key=\"k\" reason=\"not replaced\"",
    };
    std::vector<std::string> lines;
    // Takes the newline-ended lines and drops each one's first word, up to the first blank,
    // because the expected texts start at the event name.
    for (size_t at = 0, end; (end = trace.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(trace.substr(trace.find(' ', at) + 1, end - trace.find(' ', at) - 1));
    EXPECT_EQ(lines, std::vector<std::string>(std::begin(expected), std::end(expected)));
}

TEST_F(ProfileTest, TheFileNameIsTracedAsTheCallerGaveIt) {
    const std::string tracePath = dir_.file("trace.txt");
    const std::string inWindows = platform::kernel::windowsDirectory() + "/control.ini";
    const std::string saved = readFile(inWindows);
    ASSERT_TRUE(platform::trace::open(tracePath));
    ASSERT_TRUE(
        WritePrivateProfileString("Screen Saver.DUZIRIZ", "PWProtected", "1", "control.ini"));
    platform::trace::close();
    // The leading blank and the closing newline pin down the whole event. The bare name must
    // appear as passed, not as the path it resolves to, and this key's value is written out,
    // unlike the password's.
    EXPECT_NE(readFile(tracePath).find(
                  " profile-write file=\"control.ini\" section=\"Screen Saver.DUZIRIZ\" "
                  "key=\"PWProtected\" value=\"1\"\n"),
              std::string::npos);
    std::filesystem::remove(inWindows);
}

TEST_F(ProfileTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
    const std::string before = "[s]\r\nk=old\r\n[t]\r\nx=1\r\n";
    writeFile(ini_, before);
    platform::faults::failAfter(platform::faults::Kind::ProfileReplace, 0);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", ini_.c_str()));
    EXPECT_EQ(readFile(ini_), before);
    EXPECT_EQ(filesIn(dir_.path()), kOnlyTheFileAndItsLock) << "no temporary file left";

    const std::string fresh = dir_.file("fresh.ini");
    // The fault is still armed from above: it keeps failing replacements until clearAll, so a file
    // that did not exist must not appear either.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", fresh.c_str()));
    EXPECT_FALSE(std::filesystem::exists(fresh));

    platform::faults::clearAll();
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "new", ini_.c_str()));
    EXPECT_EQ(read("s", "k"), "new");
}

TEST_F(ProfileTest, CopiesThatACrashLeftBehindGoWithTheNextWrite) {
    writeFile(ini_, "[s]\r\nk=1\r\n");
    // A process killed between writing its copy and the rename leaves the
    // copy, with whatever password it held; names of other shapes stay.
    writeFile(dir_.file(".control.ini.Ab12Cd.new"), "[s]\r\nk=secret\r\n");
    // These differ from the removed copy in one respect each: no ".new" ending, another file's
    // name, no leading dot.
    writeFile(dir_.file(".control.ini.backup"), "mine");
    writeFile(dir_.file(".other.ini.Ab12Cd.new"), "not ours");
    writeFile(dir_.file("control.ini.bak"), "mine too");
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", ini_.c_str()));
    EXPECT_EQ(
        filesIn(dir_.path()),
        (std::vector<std::string>{".control.ini.backup", ".control.ini.lock",
                                  ".other.ini.Ab12Cd.new", "control.ini", "control.ini.bak"}));
}

TEST_F(ProfileTest, BadInputHasADefinedOutcome) {
    // A directory where the file should be: nothing to read, nothing written.
    std::filesystem::create_directory(ini_);
    EXPECT_EQ(read("s", "k"), "<default>");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "1", ini_.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(ini_));
    std::filesystem::remove(ini_);

    // NUL bytes: readable around them, and kept by a write elsewhere.
    const std::string withNul("[s]\nbin=a\0b\nk=1\n", 17);
    writeFile(ini_, withNul);
    EXPECT_EQ(read("s", "bin"), "a");
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "2", ini_.c_str()));
    EXPECT_EQ(readFile(ini_), std::string("[s]\nbin=a\0b\nk=2\n", 17));

    // Values and names that could not be read back are refused.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "1\r\n[evil]", ini_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", "a=b", "1", ini_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("", "k", "1", ini_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "1", ini_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "1", nullptr));
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "1", ""));
    EXPECT_EQ(readFile(ini_), std::string("[s]\nbin=a\0b\nk=2\n", 17));

    // A directory that does not exist.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "1", dir_.file("no/such.ini").c_str()));
}

// The byte-order mark some editors write is no part of the first section's
// name; a name ending in half a character would never read back.
TEST_F(ProfileTest, TextQuirksAreReadAndRefusedSoThatWritesConverge) {
    // The mark's three bytes stand before the '[', so the reader has to skip them to see a header,
    // and the write has to leave them in place.
    const std::string bom = "\xEF\xBB\xBF[Screen Saver.DUZIRIZ]\r\nPWProtected=0\r\n";
    writeFile(ini_, bom);
    EXPECT_EQ(GetPrivateProfileInt("Screen Saver.DUZIRIZ", "PWProtected", 7, ini_.c_str()), 0u);
    ASSERT_TRUE(
        WritePrivateProfileString("Screen Saver.DUZIRIZ", "PWProtected", "1", ini_.c_str()));
    EXPECT_EQ(readFile(ini_), "\xEF\xBB\xBF[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n");

    writeFile(ini_, "[s]\r\n");
    // 0x83 is a lead byte, and ']' (0x5D) is a valid second byte, so in "[s\x83]" the bracket
    // would be taken as half of a character.
    EXPECT_FALSE(WritePrivateProfileString("s\x83", "k", "1", ini_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", "k\x83", "1", ini_.c_str()));
    EXPECT_EQ(readFile(ini_), "[s]\r\n");
}

// What is not a regular file we may write reads as defaults and is never
// written; above all, nothing blocks.
TEST_F(ProfileTest, OnlyAWritableRegularFileIsReadOrReplaced) {
    ASSERT_EQ(::mkfifo(ini_.c_str(), 0600), 0);
    // Opening a FIFO for reading normally waits for a writer. The read runs on its own thread so
    // that a blocked call becomes a failure after 20 seconds and not a hung test run.
    auto reading = std::async(std::launch::async, [&] { return read("s", "k"); });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "reading a FIFO blocks";
        // Opening the write end completes the reader's open, and closing it gives the reader end
        // of file. Without this the future could never be waited for.
        const int writer = ::open(ini_.c_str(), O_WRONLY | O_NONBLOCK);  // lets the reader go
        reading.wait();
        ::close(writer);
    }
    EXPECT_EQ(reading.get(), "<default>");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "1", ini_.c_str()));
    struct stat info {};
    ASSERT_EQ(::lstat(ini_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    std::filesystem::remove(ini_);

    // Read-only: readable, never replaced, even for a user the system would
    // let write it.
    writeFile(ini_, "[s]\r\nk=1\r\n");
    // Replacing by rename needs write permission on the directory, not on the file, so the mode
    // has to be checked before the file is replaced.
    ASSERT_EQ(::chmod(ini_.c_str(), 0444), 0);
    EXPECT_EQ(read("s", "k"), "1");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", ini_.c_str()));
    EXPECT_FALSE(WritePrivateProfileString("s", nullptr, nullptr, ini_.c_str()));
    EXPECT_EQ(readFile(ini_), "[s]\r\nk=1\r\n");
    EXPECT_EQ(modeOf(ini_), 0444u);
}

// The file holds the stored password: what we create only its owner reads.
TEST_F(ProfileTest, NewFilesArePrivateAndReplacedOnesKeepModeAndOwner) {
    // With mask 022 an ordinary new file would be 0644, so 0600 shows that the mode was chosen on
    // purpose. The old mask is restored below, since it belongs to the whole process.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "1", ini_.c_str()));
    EXPECT_EQ(modeOf(ini_), 0600u);
    const std::string windows = dir_.file("new/windows");
    platform::files::makePrivateDirectory(windows);
    EXPECT_EQ(modeOf(windows), 0700u);
    EXPECT_EQ(modeOf(dir_.file("new")), 0755u) << "parents are ordinary directories";
    ::umask(mask);

    // A replaced file is a new one under the old name, so 0640 survives only if it is carried
    // over; the mode for new files would be 0600.
    ASSERT_EQ(::chmod(ini_.c_str(), 0640), 0);
    ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", ini_.c_str()));
    EXPECT_EQ(modeOf(ini_), 0640u);
    if (::geteuid() == 0) {  // only the superuser can give a file away
        ASSERT_EQ(::chown(ini_.c_str(), 4242, 4343), 0);
        ASSERT_TRUE(WritePrivateProfileString("s", "k", "3", ini_.c_str()));
        struct stat info {};
        ASSERT_EQ(::stat(ini_.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 4242u);
        EXPECT_EQ(info.st_gid, 4343u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

}  // namespace
