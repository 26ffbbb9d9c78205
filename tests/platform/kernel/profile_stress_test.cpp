// Profile files under concurrent use: readers beside a writer, and writers
// beside each other, all through the real calls.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

// A file large enough that writing it takes more than one system call.
std::string paddedProfile() {
    // The [end] section comes last, so a file cut short anywhere loses it or part of it.
    std::string file = "[s]\r\nn=0\r\n";
    for (int i = 0; i < 2000; ++i) file += "; filler line " + std::to_string(i) + "\r\n";
    return file + "[end]\r\nlast=1\r\n";
}

// Each write swaps one digit for another, since i % 10 stays between 0 and 9. The file's length
// therefore never changes, and any other length means a torn read.
TEST(ProfileStressTest, AReaderNeverSeesATornFile) {
    testing_support::TempDir dir;
    const std::string ini = dir.file("control.ini");
    const std::string first = paddedProfile();
    writeFile(ini, first);

    std::atomic<bool> done = false;
    std::thread writer([&] {
        for (int i = 1; i <= 100; ++i)
            EXPECT_TRUE(
                WritePrivateProfileString("s", "n", std::to_string(i % 10).c_str(), ini.c_str()));
        done = true;
    });
    int reads = 0;
    int torn = 0;
    // Asking for at least one read keeps the test from passing empty when the writer finishes
    // before the loop starts.
    while (!done || reads == 0) {
        const std::string bytes = readFile(ini);
        char last[4] = "";
        // The raw read and this call may see two different versions of the file, so only the parts
        // that all versions share are compared.
        GetPrivateProfileString("end", "last", "", last, sizeof last, ini.c_str());
        if (bytes.size() != first.size() || !bytes.ends_with("[end]\r\nlast=1\r\n") ||
            std::string(last) != "1")
            ++torn;
        ++reads;
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // The last round writes 100 % 10, which is 0. A lost key would give the default -1 as 65535.
    EXPECT_EQ(GetPrivateProfileInt("s", "n", -1, ini.c_str()), 0u);
}

// Two processes, as two instances of the program would be, each adding keys
// of its own to the same section.
TEST(ProfileStressTest, ConcurrentWritersLoseNoKey) {
    testing_support::TempDir dir;
    const std::string ini = dir.file("control.ini");
    constexpr int kKeysEach = 40;
    const auto writeKeys = [&](char writer) {
        bool ok = true;
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string key = std::string(1, writer) + std::to_string(i);
            // The write stands before "&& ok", so it still runs after an earlier one has failed.
            ok = WritePrivateProfileString("s", key.c_str(), key.c_str(), ini.c_str()) && ok;
        }
        return ok;
    };
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // _exit ends the child at once, without running the remaining tests or flushing output
        // buffers copied from the parent.
        if (children[c] == 0) ::_exit(writeKeys(static_cast<char>('a' + c)) ? 0 : 1);
    }
    // Both children must have finished before the keys are counted.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write succeeded";
    }
    int lost = 0;
    for (const char writer : {'a', 'b'}) {
        for (int i = 0; i < kKeysEach; ++i) {
            const std::string key = std::string(1, writer) + std::to_string(i);
            char value[8] = "";
            GetPrivateProfileString("s", key.c_str(), "", value, sizeof value, ini.c_str());
            // Each key holds its own name as its value, so a missing key and a mixed-up value both
            // count as lost.
            if (key != value) ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << 2 * kKeysEach << " keys";
}

}  // namespace
