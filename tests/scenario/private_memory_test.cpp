// Typed passwords pass through the program's memory, so while it runs no
// other process of the same user may read that memory (a debugger, /proc),
// and a crash writes no core dump of it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Whether a process of the same user that holds no capabilities (as any
// other program of the user, and unlike the superuser) may open `pid`'s
// memory the way a debugger does. Asked in a child of ours, so that the
// capabilities this test may hold are dropped there only. A process with
// capabilities is closed to one without them anyway, hence
// dropCapabilities.
bool memoryOpenToTheUser(pid_t pid) {
    const pid_t checker = ::fork();
    if (checker < 0) return true;
    if (checker == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[2] = {};
        if (::syscall(SYS_capset, &header, none) != 0) ::_exit(2);
        const std::string mem = "/proc/" + std::to_string(pid) + "/mem";
        const int fd = ::open(mem.c_str(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(checker, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs in a child of ours before the program replaces it: the superuser
// running these tests keeps no capabilities across the exec, so that the
// check below compares like with like.
void dropCapabilities() {
    for (int cap = 0; cap <= CAP_LAST_CAP; ++cap) ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
}

// A zombie has no memory left to guard, so /proc lets anyone open it: a
// check is only worth something on a process that still runs.
bool stillRunning(pid_t pid) {
    const std::string stat = testing_support::readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

using testing_support::Process;
using testing_support::within;

TEST(PrivateMemory, NoOtherProcessOfTheUserReadsTheProgramsMemory) {
    // The check itself sees into an ordinary process of ours.
    Process sleeper({"/bin/sleep", "60"}, {}, "/dev/null", dropCapabilities);
    const pid_t plain = sleeper.pid();
    ASSERT_GT(plain, 0);
    ASSERT_TRUE(within(10s, [&] {  // until then it is a copy of this test, capabilities and all
        return testing_support::readFile("/proc/" + std::to_string(plain) + "/cmdline")
            .starts_with("/bin/sleep");
    }));
    EXPECT_TRUE(memoryOpenToTheUser(plain)) << "the check cannot see into any process";
    sleeper.kill();

    // The saver, held open in real time until the trace shows the window the
    // password would be typed into.
    {
        testing_support::TempDir dir;
        testing_support::writeFile(dir.file("control.ini"),
                                   "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n");
        const std::string trace = dir.file("trace.txt");
        Process running({TALMIR_EXE, "--backend=headless", "--windir=" + dir.path().string(),
                         "--trace=" + trace, "/s"},
                        {}, dir.file("output.txt"), dropCapabilities);
        const pid_t program = running.pid();
        ASSERT_GT(program, 0);
        const bool shown = within(10s, [&] {
            return testing_support::readFile(trace).find(" window-show ") != std::string::npos;
        });
        EXPECT_TRUE(shown) << testing_support::readFile(dir.file("output.txt"));
        EXPECT_FALSE(memoryOpenToTheUser(program)) << "its memory is open to the user";
        EXPECT_TRUE(stillRunning(program)) << "the check ran on a program that had ended";
        running.kill();
    }

    // Configuration mode has no timer, so a headless run of it ends as soon
    // as its dialog waits; held instead on a script it is still reading
    // (read whole before the run), it shows that the memory is closed from
    // start-up on.
    {
        testing_support::TempDir dir;
        int feed[2];
        ASSERT_EQ(::pipe2(feed, O_CLOEXEC), 0);
        const std::string outputFile = dir.file("output.txt");
        const int output =
            ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        Process running({TALMIR_EXE, "--backend=headless", "--windir=" + dir.path().string(),
                         "--script=-", "/c"},
                        {}, testing_support::Streams{feed[0], output, output}, dropCapabilities);
        ::close(output);
        ::close(feed[0]);
        const pid_t program = running.pid();
        ASSERT_GT(program, 0);
        ASSERT_TRUE(within(10s, [&] {
            return testing_support::readFile("/proc/" + std::to_string(program) + "/cmdline")
                .starts_with(TALMIR_EXE);
        }));
        EXPECT_TRUE(within(10s, [&] { return !memoryOpenToTheUser(program); }))
            << "its memory is open to the user";
        EXPECT_TRUE(stillRunning(program)) << "the check ran on a program that had ended";
        ::close(feed[1]);
        running.kill();
    }
}

}  // namespace
