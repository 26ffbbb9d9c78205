// A profile write killed at each of its system calls in turn: the file is
// always the old bytes or the new ones, and the next write leaves nothing
// of the killed one behind. The kills come from strace's fault injection,
// attached to a child of ours that makes one write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using testing_support::filesIn;
using testing_support::readFile;
using testing_support::writeFile;
using namespace std::chrono_literals;

struct Call {
    std::string name;
    int invocation = 0;  // of that name, counted from the attach
};

// The heap's calls touch no file, and how many there are depends on the
// heap the writer was forked with.
bool managesMemory(const std::string& name) {
    return name == "brk" || name == "mmap" || name == "munmap" || name == "mremap" ||
           name == "madvise" || name == "mprotect";
}

// The system calls of the log between the two markers the writer makes
// (getppid), each with its invocation number as strace counts them.
std::vector<Call> callsOfTheWrite(const std::string& log) {
    std::vector<Call> calls;
    std::map<std::string, int> seen;
    int markers = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const size_t paren = line.find('(');
        if (paren == std::string::npos || paren == 0 ||
            !std::all_of(line.begin(), line.begin() + static_cast<long>(paren), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
            }))
            continue;  // a resumed call, a signal, the end
        const std::string name = line.substr(0, paren);
        const int invocation = ++seen[name];
        if (name == "getppid") {
            ++markers;
            continue;
        }
        if (markers == 1 && !managesMemory(name)) calls.push_back({name, invocation});
    }
    return calls;
}

struct Outcome {
    int status = -1;
    std::string log;
};

// One WritePrivateProfileString in a child, under strace with `inject`
// (none when empty).
Outcome writeUnderStrace(const std::string& ini, const char* value, const std::string& inject) {
    // The tracer counts each call from the moment it attaches, and so must
    // the runs: the writer makes its own calls (closing, allowing the
    // tracer) before the tracer starts, and then only polls until it may go.
    // The tracer reports on a pipe of ours, as each call happens (to a file
    // it would hold its lines back). All three are made before the writer,
    // which is then never left waiting on a pipe no one can write.
    int go[2] = {-1, -1};
    int settled[2] = {-1, -1};
    int report[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int fd : {go[0], go[1], settled[0], settled[1], report[0], report[1]})
            if (fd >= 0) ::close(fd);
    };
    if (::pipe(go) != 0 || ::pipe(settled) != 0 || ::pipe(report) != 0) {
        closeAll();
        return {};
    }
    const pid_t writer = ::fork();
    if (writer < 0) {
        closeAll();
        return {};
    }
    if (writer == 0) {
        ::close(go[1]);
        ::close(settled[0]);
        ::close(report[0]);
        ::close(report[1]);
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        ::write(settled[1], "x", 1);
        // Polls with a short timeout, so that the tracer shows it has begun
        // tracing by a poll it reports.
        for (;;) {
            pollfd ready{go[0], POLLIN, 0};
            if (::poll(&ready, 1, 1) > 0) break;
        }
        ::getppid();
        const BOOL ok = WritePrivateProfileString("s", "k", value, ini.c_str());
        ::getppid();
        ::_exit(ok ? 0 : 1);
    }
    ::close(go[0]);
    ::close(settled[1]);
    char byte;
    while (::read(settled[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(settled[0]);
    std::vector<std::string> words = {testing_support::findExecutable("strace").value_or("strace"),
                                      "-qq", "-p", std::to_string(writer)};
    if (!inject.empty()) words.insert(words.end(), {"-e", "inject=" + inject});
    testing_support::Process tracer(
        words, {},
        testing_support::Streams{testing_support::Streams::kOwn, testing_support::Streams::kOwn,
                                 report[1]});
    ::close(report[1]);
    Outcome outcome;
    const auto readSome = [&] {
        char buffer[4096];
        const ssize_t n = ::read(report[0], buffer, sizeof buffer);
        if (n > 0) outcome.log.append(buffer, static_cast<size_t>(n));
        return n > 0 || (n < 0 && errno == EINTR);
    };
    // The writer may go on only once the tracer traces its calls: attached,
    // but not yet tracing, it would make calls the tracer neither reports
    // nor counts for its injection.
    while (outcome.log.find("poll(") == std::string::npos && readSome()) {
    }
    ::write(go[1], "x", 1);
    ::close(go[1]);
    while (readSome()) {
    }
    ::close(report[0]);
    ::waitpid(writer, &outcome.status, 0);
    tracer.wait();
    return outcome;
}

// A file large enough that writing it may take more than one call.
std::string profileWith(const char* value) {
    std::string file = std::string("[s]\r\nk=") + value + "\r\n[other]\r\n";
    for (int i = 0; i < 3000; ++i) file += "line" + std::to_string(i) + "=kept\r\n";
    return file;
}

TEST(ProfileCrashPoints, AWriteKilledAtAnyCallLeavesTheOldFileOrTheNew) {
    if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_FAIL() << "strace is missing";
    struct Case {
        const char* what;
        bool existing;
        bool throughLink;
    };
    for (const Case c : {Case{"a file replaced", true, false}, Case{"a file made", false, false},
                         Case{"a file replaced through a link", true, true}}) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir dir;
        const std::string windows = dir.file("windows");
        const std::string elsewhere = dir.file("elsewhere");
        std::filesystem::create_directory(windows);
        std::filesystem::create_directory(elsewhere);
        const std::string ini = windows + "/control.ini";
        const std::string file = c.throughLink ? elsewhere + "/real.ini" : ini;
        if (c.throughLink) std::filesystem::create_symlink(file, ini);
        const auto bytesWith = [&](const char* value) {
            return c.existing ? profileWith(value) : std::string("[s]\r\nk=") + value + "\r\n";
        };
        const std::string oldBytes = bytesWith("old");
        const std::string newBytes = bytesWith("new");
        const auto reset = [&] {
            std::filesystem::remove(file);
            if (c.existing) writeFile(file, oldBytes);
        };

        reset();
        const Outcome plain = writeUnderStrace(ini, "new", "");
        ASSERT_TRUE(WIFEXITED(plain.status) && WEXITSTATUS(plain.status) == 0) << plain.log;
        ASSERT_TRUE(readFile(file) == newBytes);
        const std::vector<Call> calls = callsOfTheWrite(plain.log);
        ASSERT_GE(calls.size(), 10u) << plain.log;

        const auto leftovers = [&](const std::string& directory) {
            std::vector<std::string> names = filesIn(directory);
            std::erase_if(names, [](const std::string& n) {
                return n == "control.ini" || n == "real.ini" || n.ends_with(".lock");
            });
            return names;
        };
        int killed = 0;
        for (const Call& call : calls) {
            SCOPED_TRACE(call.name + " #" + std::to_string(call.invocation));
            reset();
            const Outcome o = writeUnderStrace(
                ini, "new", call.name + ":signal=SIGKILL:when=" + std::to_string(call.invocation));
            if (WIFSIGNALED(o.status) && WTERMSIG(o.status) == SIGKILL)
                ++killed;
            else
                ADD_FAILURE() << "not killed, status " << o.status << "\n" << o.log;
            const std::optional<std::string> now =
                std::filesystem::exists(file) ? std::optional(readFile(file)) : std::nullopt;
            const bool oldOrNew =
                now == newBytes || (c.existing ? now == oldBytes : now == std::nullopt);
            EXPECT_TRUE(oldOrNew) << "the file is " << (now ? now->substr(0, 40) : "missing");

            // The next write takes the lock the killed one held and clears
            // what it left.
            ASSERT_TRUE(WritePrivateProfileString("s", "k", "next", ini.c_str()));
            EXPECT_TRUE(readFile(file) == bytesWith("next"));
            EXPECT_EQ(leftovers(windows), std::vector<std::string>{});
            EXPECT_EQ(leftovers(elsewhere), std::vector<std::string>{});
        }
        EXPECT_EQ(killed, static_cast<int>(calls.size())) << "each call was a crash point";
    }
}

}  // namespace
