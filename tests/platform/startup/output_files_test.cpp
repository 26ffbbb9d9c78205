// The files a run writes on request (the snapshot, the trace) and what it
// says about its input: each file is a fresh one of ours put in place of a
// regular file or of nothing, never written through a link, and a file
// that cannot be written is said on standard error and in the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::HeadlessRun;
using testing_support::kBadCommandLine;
using testing_support::kOutputFailed;
using testing_support::kStopped;
using testing_support::readFile;
using testing_support::runProgramRaw;
using testing_support::RunResult;
using testing_support::TempDir;
using testing_support::writeFile;

constexpr char kVictim[] = "someone else's file\n";
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

mode_t modeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

bool isPng(const std::string& path) {
    return readFile(path).starts_with(kPngSignature);
}

// What is at the destination before the run, and what the run must do.
enum class Setup {
    Nothing,
    RegularFile,
    ReadOnlyFile,
    LinkToVictim,
    LinkNowhere,
    Directory,
    Fifo,
    NoDirectory
};

struct Destination {
    const char* what;
    Setup setup;
    bool written;
};

const Destination kDestinations[] = {
    {"nothing", Setup::Nothing, true},
    {"a regular file", Setup::RegularFile, true},
    {"a read-only file", Setup::ReadOnlyFile, false},
    {"a link to someone else's file", Setup::LinkToVictim, false},
    {"a link to nowhere", Setup::LinkNowhere, false},
    {"a directory", Setup::Directory, false},
    {"a FIFO", Setup::Fifo, false},
    {"a missing directory", Setup::NoDirectory, false},
};

// Lays out `setup` at the returned path; a victim file beside it must
// survive whatever the run does.
std::string prepare(const HeadlessRun& run, Setup setup) {
    writeFile(run.file("victim"), kVictim);
    const std::string path = run.file("out");
    switch (setup) {
        case Setup::Nothing:
            break;
        case Setup::RegularFile:
            writeFile(path, "old");
            break;
        case Setup::ReadOnlyFile:
            writeFile(path, "old");
            EXPECT_EQ(::chmod(path.c_str(), 0444), 0);
            break;
        case Setup::LinkToVictim:
            std::filesystem::create_symlink(run.file("victim"), path);
            break;
        case Setup::LinkNowhere:
            std::filesystem::create_symlink(run.file("absent"), path);
            break;
        case Setup::Directory:
            std::filesystem::create_directory(path);
            break;
        case Setup::Fifo:
            EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Setup::NoDirectory:
            return run.file("absent/out");
    }
    return path;
}

// Only the victim, the destination and the Windows directory are there: no
// temporary copy is left beside them.
void expectNothingElseBeside(const HeadlessRun& run, const std::string& what) {
    for (const auto& entry : std::filesystem::directory_iterator(run.dir.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "victim" || name == "out" || name == "windows" || name == "trace")
            << what << ": left behind " << name;
    }
}

// The victim beside the destination survives any run.
void expectVictimKept(const HeadlessRun& run, const Destination& d) {
    EXPECT_TRUE(readFile(run.file("victim")) == kVictim) << d.what << ": the victim was written";
}

// A destination the run refused keeps its kind, and a read-only file its
// bytes.
void expectLeftAsItWas(const Destination& d, const std::string& path, mode_t kind) {
    EXPECT_EQ(modeOf(path) & S_IFMT, kind) << d.what << ": left as it was";
    if (d.setup == Setup::ReadOnlyFile) {
        EXPECT_EQ(readFile(path), "old");
    }
}

TEST(OutputFiles, TheSnapshotReplacesOnlyARegularFileOrNothing) {
    for (const Destination& d : kDestinations) {
        HeadlessRun run;
        const std::string path = prepare(run, d.setup);
        const mode_t kind = modeOf(path) & S_IFMT;
        // A link planted at the name the snapshot once went through first.
        std::filesystem::create_symlink(run.file("victim"), run.file("out.part"));
        const RunResult r = run({"--snapshot=" + path, "--run-for=100", "/s"});
        expectVictimKept(run, d);
        if (d.written) {
            EXPECT_EQ(r.exitCode, kStopped) << d.what << "\n" << r.standardError;
            EXPECT_TRUE(isPng(path)) << d.what;
            EXPECT_EQ(r.standardError, "") << d.what;
        } else {
            EXPECT_EQ(r.exitCode, kOutputFailed) << d.what;
            EXPECT_EQ(r.standardError, "talmir: cannot write the snapshot \"" + path + "\"\n")
                << d.what;
            expectLeftAsItWas(d, path, kind);
        }
        std::filesystem::remove(run.file("out.part"));
        expectNothingElseBeside(run, d.what);
    }
}

TEST(OutputFiles, TheTraceStartsOnlyInPlaceOfARegularFileOrNothing) {
    for (const Destination& d : kDestinations) {
        HeadlessRun run;
        const std::string path = prepare(run, d.setup);
        const mode_t kind = modeOf(path) & S_IFMT;
        const RunResult r = run({"--trace=" + path, "--run-for=100", "/s"});
        expectVictimKept(run, d);
        if (d.written) {
            EXPECT_EQ(r.exitCode, kStopped) << d.what << "\n" << r.standardError;
            EXPECT_TRUE(readFile(path).ends_with("t=100 stopped\n")) << d.what;
        } else {
            // Found before anything runs, like any other unusable file.
            EXPECT_EQ(r.exitCode, kBadCommandLine) << d.what;
            EXPECT_EQ(r.standardError, "talmir: cannot write the trace \"" + path + "\"\n")
                << d.what;
            expectLeftAsItWas(d, path, kind);
        }
        expectNothingElseBeside(run, d.what);
    }
}

TEST(OutputFiles, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    HeadlessRun run;
    const std::string snapshot = run.file("shot.png");
    const std::string trace = run.file("trace.txt");
    writeFile(snapshot, "old");
    writeFile(trace, "old");
    ASSERT_EQ(::chmod(snapshot.c_str(), 0640), 0);
    ASSERT_EQ(::chmod(trace.c_str(), 0604), 0);
    RunResult r = run({"--snapshot=" + snapshot, "--trace=" + trace, "--run-for=100", "/s"});
    EXPECT_EQ(r.exitCode, kStopped) << r.standardError;
    EXPECT_TRUE(isPng(snapshot));
    EXPECT_EQ(modeOf(snapshot) & 07777, 0640u);
    EXPECT_EQ(modeOf(trace) & 07777, 0604u);

    std::filesystem::remove(snapshot);
    std::filesystem::remove(trace);
    const mode_t mask = ::umask(027);  // handed to the program
    r = run({"--snapshot=" + snapshot, "--trace=" + trace, "--run-for=100", "/s"});
    ::umask(mask);
    EXPECT_EQ(r.exitCode, kStopped) << r.standardError;
    EXPECT_EQ(modeOf(snapshot) & 07777, 0640u);
    EXPECT_EQ(modeOf(trace) & 07777, 0640u);
}

// A script's snapshot that fails is said at once; the run goes on to its
// end, and its status says that something was not written.
TEST(OutputFiles, AScriptSnapshotThatFailsIsSaidAndTheRunGoesOn) {
    HeadlessRun run;
    const std::string script = run.file("script.txt");
    const std::string bad = run.file("absent/first.png");
    writeFile(script, "snapshot " + bad + "\nwait 100\nsnapshot " + run.file("second.png") +
                          "\nwait 100\n");
    const RunResult r = run({"--script=" + script, "--trace=" + run.file("trace"), "/s"});
    EXPECT_EQ(r.exitCode, kOutputFailed);
    EXPECT_EQ(r.standardError, "talmir: cannot write the snapshot \"" + bad + "\"\n");
    EXPECT_TRUE(isPng(run.file("second.png")));
    EXPECT_TRUE(readFile(run.file("trace")).ends_with("t=200 stopped\n"));
}

// The file-size limit makes every write past 1 KiB fail, as a full disk
// would: the start event alone, with a long argument text, is past it.
TEST(OutputFiles, ATraceThatCannotBeWrittenToTheEndIsSaid) {
    HeadlessRun run;
    const std::string trace = run.file("trace");
    const std::vector<std::string> words = {"-c",
                                            "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"",
                                            TALMIR_EXE,
                                            "--backend=headless",
                                            "--windir=" + run.windir,
                                            "--trace=" + trace,
                                            "--run-for=100",
                                            "/s" + std::string(4000, 'x')};
    const RunResult r = runProgramRaw(words, {}, "", "/bin/sh");
    EXPECT_EQ(r.exitCode, kOutputFailed) << r.standardError;
    EXPECT_EQ(r.standardError, "talmir: cannot write all of the trace \"" + trace + "\"\n");
}

TEST(Diagnostics, WhatATerminalWouldActOnIsWrittenOut) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"plain text, Japanese \xE3\x81\x82 too", "plain text, Japanese \xE3\x81\x82 too"},
        {std::string("a\0b", 3), "a\\0b"},
        {"\t\n\r", "\\t\\n\\r"},
        {"\x1B[2J\x07\x7F", "\\x1B[2J\\x07\\x7F"},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m"},                                // the C1 control sequence introducer
        {"\xC2\xA0", "\xC2\xA0"},                      // the first character past them
        {"\xFF\x80", "\\xFF\\x80"},                    // bytes no UTF-8 text has
        {"\xE3\x81", "\\xE3\\x81"},                    // a sequence cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                    // an overlong form
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::printable(c.text), c.shown) << c.shown;
}

// Outside text quoted in an error reaches the terminal written out, NUL
// bytes of a script line included.
TEST(Diagnostics, ErrorsShowOutsideTextEscaped) {
    HeadlessRun run;
    RunResult r = run({"--bogus\x1B]0;owned\x07", "/s"});
    EXPECT_EQ(r.exitCode, kBadCommandLine);
    EXPECT_EQ(r.standardError, "talmir: unknown option \"--bogus\\x1B]0;owned\\x07\"\n");

    const std::string script = run.file("script.txt");
    writeFile(script, std::string("wait 1\nwa\0it\x1B[2J 5\n", 20));
    r = run({"--script=" + script, "/s"});
    EXPECT_EQ(r.exitCode, kBadCommandLine);
    EXPECT_NE(r.standardError.find("wa\\0it\\x1B[2J"), std::string::npos) << r.standardError;
    EXPECT_EQ(r.standardError.find('\x1B'), std::string::npos);
    EXPECT_EQ(r.standardError.find('\0'), std::string::npos);
}

// A script is read up to a limit: a device that never ends, or a file far
// too large, is refused before it fills memory.
TEST(Diagnostics, AScriptPastTheLimitIsRefused) {
    HeadlessRun run;
    const std::string large = run.file("large.txt");
    std::string lines;
    while (lines.size() <= (4u << 20)) lines += "wait 1\n";
    writeFile(large, lines);
    for (const std::string& path : {std::string("/dev/zero"), large}) {
        const RunResult r = run({"--script=" + path, "/s"});
        EXPECT_EQ(r.exitCode, kBadCommandLine) << path;
        EXPECT_EQ(r.standardError, "talmir: the script \"" + path + "\" is larger than 4 MiB\n");
    }
}

}  // namespace
