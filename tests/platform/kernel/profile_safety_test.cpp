// Profile files the user's machine makes hard to use: too large for a
// quick read, unreadable, locked by another writer, reached through links.
// Whatever happens, the saver's protection is never lost and a file that
// could not be read is never written over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/faults.h"
#include "core/trace.h"
#include "platform.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

const std::string kSaver = "Screen Saver.DUZIRIZ";
const std::string kPasswordSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B";
const std::string kPasswordKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

std::string protectedProfile(const std::string& filler = "") {
    return "[" + kSaver + "]\r\nPWProtected=1\r\n" + filler + "[" + kPasswordSection + "]\r\n" +
           kPasswordKey + "=\x91\x92\r\n[other]\r\nkept=yes\r\n";
}

// An exclusive lock on `path`'s lock file, as another program would hold it.
class HeldLock {
public:
    explicit HeldLock(const std::string& lockFile)
        : fd_(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_GE(fd_, 0) << lockFile;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << lockFile;
    }
    ~HeldLock() { ::close(fd_); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    int fd_;
};

std::vector<std::string> traceLines(const std::string& path) {
    const std::string trace = readFile(path);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = trace.find('\n', at)) != std::string::npos; at = end + 1) {
        const size_t space = trace.find(' ', at);
        lines.push_back(trace.substr(space + 1, end - space - 1));
    }
    return lines;
}

class ProfileSafety : public ::testing::Test {
protected:
    void TearDown() override {
        platform::faults::clearAll();
        platform::trace::close();
    }

    UINT flag(const std::string& section = kSaver) const {
        return GetPrivateProfileInt(section.c_str(), "PWProtected", 0, ini_.c_str());
    }
    std::string storedPassword() const {
        char stored[21];
        GetPrivateProfileString(kPasswordSection.c_str(), kPasswordKey.c_str(), "", stored,
                                sizeof stored, ini_.c_str());
        return stored;
    }
    bool write(const char* section, const char* key, const char* value) const {
        return WritePrivateProfileString(section, key, value, ini_.c_str()) != FALSE;
    }

    testing_support::TempDir dir_;
    std::string ini_ = dir_.file("control.ini");
};

// A settings file is the user's own, whatever its size.
TEST_F(ProfileSafety, ALargeFileIsReadAndEditedWhole) {
    std::string filler;
    while (filler.size() < 6 * 1024 * 1024) filler += "; a comment line of some length\r\n";
    const std::string before = protectedProfile(filler);
    writeFile(ini_, before);
    EXPECT_EQ(flag(), 1u);
    EXPECT_EQ(storedPassword(), "\x91\x92");

    ASSERT_TRUE(write(kSaver.c_str(), "PWProtected", "0"));
    std::string expected = before;
    expected.replace(expected.find("PWProtected=1") + 12, 1, "0");
    EXPECT_TRUE(readFile(ini_) == expected) << "only the value changed";
}

// A file that is there but cannot be read says nothing we can trust: the
// saver stays protected, no password matches, and nothing is written.
TEST_F(ProfileSafety, AFileThatCannotBeReadKeepsEverySaverProtected) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a directory", [](const std::string& at) { std::filesystem::create_directory(at); }},
        {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a loop of links",
         [](const std::string& at) { std::filesystem::create_symlink("control.ini", at); }},
        {"a file without read permission",
         [](const std::string& at) {
             writeFile(at, "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n");
             ASSERT_EQ(::chmod(at.c_str(), 0200), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(ini_);
        c.make(ini_);
        if (std::string(c.what).find("permission") != std::string::npos && ::geteuid() == 0)
            continue;  // the superuser reads it all the same
        EXPECT_EQ(flag(), 1u);
        EXPECT_EQ(flag("Screen Saver.Another"), 1u) << "every saver's flag";
        EXPECT_EQ(GetPrivateProfileInt("other", "PWProtected", 7, ini_.c_str()), 7u);
        EXPECT_EQ(GetPrivateProfileInt(kSaver.c_str(), "Other", 7, ini_.c_str()), 7u);
        // A single control byte: the stored form of no typed password.
        EXPECT_EQ(storedPassword(), "\x01");
        EXPECT_FALSE(write(kSaver.c_str(), "PWProtected", "0"));
        EXPECT_FALSE(write(kPasswordSection.c_str(), kPasswordKey.c_str(), nullptr));
    }
    // Nothing there at all is the fresh start: no protection, no password.
    std::filesystem::remove(ini_);
    EXPECT_EQ(flag(), 0u);
    EXPECT_EQ(storedPassword(), "");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

rlim_t addressSpaceInUse() {
    const std::string status = readFile("/proc/self/status");
    const size_t at = status.find("VmSize:");
    return at == std::string::npos ? 0 : std::stoull(status.substr(at + 7)) * 1024;
}

// More than the process can hold is unreadable too, not empty.
TEST_F(ProfileSafety, AFileLargerThanMemoryKeepsTheSaverProtected) {
    if (kAddressSanitizer) GTEST_SKIP() << "the sanitizer's shadow memory needs no address limit";
    // A sparse file costs no disk.
    writeFile(ini_, protectedProfile());
    ASSERT_EQ(::truncate(ini_.c_str(), off_t{8} << 30), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for what the reads need, not for the file.
        const rlim_t room = addressSpaceInUse() + (rlim_t{256} << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        const bool safe =
            flag() == 1 && storedPassword() == "\x01" && !write(kSaver.c_str(), "PWProtected", "0");
        ::_exit(safe ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    struct stat info {};
    ASSERT_EQ(::stat(ini_.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, off_t{8} << 30) << "never written over";
}

// The caller is told only FALSE, so the trace says which write was lost and
// why; a lock that stays held fails the write at once, without freezing
// the dialog that made it for long.
TEST_F(ProfileSafety, EachFailedWriteIsTracedWithItsReason) {
    const std::string tracePath = dir_.file("trace.txt");
    ASSERT_TRUE(platform::trace::open(tracePath));
    writeFile(ini_, "[s]\r\nk=1\r\n");
    {
        const HeldLock other(dir_.file(".control.ini.lock"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(write("s", "k", "2"));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_FALSE(write("s", "k", "1\n[x]"));
    platform::faults::failAfter(platform::faults::Kind::ProfileReplace, 0);
    EXPECT_FALSE(write("s", nullptr, nullptr));
    platform::faults::clearAll();
    ASSERT_EQ(::chmod(ini_.c_str(), 0400), 0);
    EXPECT_FALSE(write("s", "k", nullptr));
    std::filesystem::remove(ini_);
    std::filesystem::create_directory(ini_);
    EXPECT_FALSE(write(kPasswordSection.c_str(), kPasswordKey.c_str(), "secret"));
    platform::trace::close();

    const std::string file = "profile-write-failed file=\"" + ini_ + "\"";
    const std::vector<std::string> expected = {
        file + " section=\"s\" key=\"k\" reason=\"locked\"",
        file + " section=\"s\" key=\"k\" reason=\"not storable\"",
        file + " section=\"s\" reason=\"not replaced\"",
        file + " section=\"s\" key=\"k\" reason=\"read-only\"",
        file + " section=\"スクリーン セーバー\" key=\"パスワード\" reason=\"unreadable\"",
    };
    EXPECT_EQ(traceLines(tracePath), expected);
    EXPECT_EQ(readFile(tracePath).find("secret"), std::string::npos);
}

// Other programs are told to lock ".control.ini.lock" beside control.ini;
// that holds when control.ini is a link to a file elsewhere, which is then
// replaced in its own directory and the link kept.
TEST_F(ProfileSafety, ALinkIsLockedBesideItsNameAndWrittenThrough) {
    const std::string elsewhere = dir_.file("elsewhere");
    std::filesystem::create_directory(elsewhere);
    const std::string target = elsewhere + "/real.ini";
    writeFile(target, "[s]\r\nk=1\r\n");
    std::filesystem::create_symlink(target, ini_);
    {
        const HeldLock other(dir_.file(".control.ini.lock"));
        EXPECT_FALSE(write("s", "k", "2")) << "the lock beside the link's name is held";
    }
    {
        const HeldLock other(elsewhere + "/.real.ini.lock");
        EXPECT_FALSE(write("s", "k", "2")) << "the lock beside the target is held";
    }
    EXPECT_EQ(readFile(target), "[s]\r\nk=1\r\n");
    ASSERT_TRUE(write("s", "k", "3"));
    EXPECT_TRUE(std::filesystem::is_symlink(ini_));
    EXPECT_EQ(readFile(target), "[s]\r\nk=3\r\n");
    EXPECT_EQ(testing_support::filesIn(elsewhere),
              (std::vector<std::string>{".real.ini.lock", "real.ini"}));
}

// No replace can change every name of a file at one moment, and writing in
// place could leave a torn file: the name written to gets the new file, the
// others keep the old one whole.
TEST_F(ProfileSafety, AHardLinkIsSplitByAWrite) {
    writeFile(ini_, "[s]\r\nk=1\r\n");
    const std::string other = dir_.file("other-name.ini");
    std::filesystem::create_hard_link(ini_, other);
    ASSERT_TRUE(write("s", "k", "2"));
    EXPECT_EQ(readFile(ini_), "[s]\r\nk=2\r\n");
    EXPECT_EQ(readFile(other), "[s]\r\nk=1\r\n");
}

}  // namespace
