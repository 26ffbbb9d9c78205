// The program's command line, run for real: options, the argument text, and
// that a bad command line or script ends the run before anything runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "startup/command_line.h"
#include "support/environment.h"
#include "support/process.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::kBadCommandLine;
using testing_support::kStopped;
using testing_support::readFile;
using testing_support::runProgramRaw;
using testing_support::RunResult;
using testing_support::TempDir;
using testing_support::writeFile;

// Counts newline characters, so a last line without one is not counted. A result of 1 for an error
// message therefore also shows that the message was ended properly.
size_t lineCount(const std::string& text) {
    size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

// A headless run in a fresh directory, whose trace is read back.
struct TracedRun : testing_support::HeadlessRun {
    TracedRun() : HeadlessRun(Trace::Written) {}

    // Either trace or Windows directory is enough to say that the run got past its checks. This
    // holds only if neither path existed before, so each case needs a TracedRun of its own.
    bool ranAnything() const {
        return std::filesystem::exists(trace) || std::filesystem::exists(windir);
    }
    std::string traceText() const { return readFile(trace); }
};

struct BadLine {
    std::vector<std::string> words;
    // Looked for anywhere in the line, so some rows quote the bad value with its option and others
    // name the option alone.
    const char* says;  // part of the one line on standard error
};

// The rows cover unknown options, malformed or out-of-range numbers, missing values and values
// given to options that take none. For example, --tick=4294967296 is one more than 32 bits can
// hold, and --run-for=10ms has text after its number.
TEST(CommandLine, BadOptionOrValueEndsTheRunWithStatusTwoBeforeAnythingRuns) {
    const BadLine cases[] = {
        {{"--bogus", "/s"}, "unknown option \"--bogus\""},
        {{"--screen=640", "/s"}, "\"640\" for --screen"},
        {{"--screen=0x480", "/s"}, "\"0x480\" for --screen"},
        {{"--screen=640x", "/s"}, "--screen"},
        {{"--screen=9000x100", "/s"}, "--screen"},
        {{"--screen=-640x480", "/s"}, "--screen"},
        {{"--tick=-1", "/s"}, "\"-1\" for --tick"},
        {{"--tick=4294967296", "/s"}, "--tick"},
        {{"--run-for=", "/s"}, "--run-for"},
        {{"--run-for=10ms", "/s"}, "--run-for"},
        {{"--backend=x11", "/s"}, "\"x11\" for --backend"},
        {{"--display=mono", "/s"}, "\"mono\" for --display"},
        {{"--windowed=yes", "/s"}, "--windowed takes no value"},
        {{"--script", "/s"}, "--script needs a value"},
        {{"--snapshot=", "/s"}, "--snapshot (a file name)"},
        {{"--windir=", "/s"}, "--windir (a directory)"},
        {{"--version=2"}, "--version takes no value"},
        {{"--scale=0", "/s"}, "\"0\" for --scale"},
        {{"--scale=9", "/s"}, "--scale"},
        {{"--window-id=0x0", "/s"}, "\"0x0\" for --window-id"},
        {{"--window-id=12ab", "/s"}, "--window-id"},
        {{"--root=1", "/s"}, "--root takes no value"},
        {{"--window-id=5", "/s"}, "need the sdl backend"},  // after --backend=headless
        {{"/s", "\xFF"}, "code page 932"},                  // the argument text is not UTF-8
    };
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.words[0]);
        // Fresh for each row: a file left by an earlier run would make ranAnything() true for this
        // one.
        TracedRun run;
        const RunResult r = run(c.words);
        EXPECT_EQ(r.exitCode, kBadCommandLine);
        EXPECT_EQ(lineCount(r.standardError), 1u) << r.standardError;
        // A search backwards from position 0 can match only at the very start, so this tests the
        // prefix.
        EXPECT_EQ(r.standardError.rfind("talmir: ", 0), 0u) << r.standardError;
        EXPECT_NE(r.standardError.find(c.says), std::string::npos) << r.standardError;
        EXPECT_EQ(r.standardOutput, "");
        EXPECT_FALSE(run.ranAnything()) << "no trace and no Windows directory";
    }
}

TEST(CommandLine, BadScriptIsReportedWithItsLineBeforeAnythingRuns) {
    const char* script = "wait 100\n# a comment\nmove 1 1\nwarp 5 5\n";
    {
        TracedRun run;
        const std::string path = run.dir.file("script.txt");
        writeFile(path, script);
        const RunResult r = run({"--script=" + path, "/s"});
        EXPECT_EQ(r.exitCode, kBadCommandLine);
        EXPECT_EQ(lineCount(r.standardError), 1u) << r.standardError;
        EXPECT_NE(r.standardError.find("line 4: unknown command \"warp\""), std::string::npos)
            << r.standardError;
        // The absent trace shows that the whole script is checked before the run starts.
        EXPECT_FALSE(std::filesystem::exists(run.trace));
    }
    {
        TracedRun run;  // from standard input
        // The second argument is the text fed to standard input, and the line number must come out
        // the same as from a file.
        const RunResult r = run({"--script=-", "/s"}, script);
        EXPECT_EQ(r.exitCode, kBadCommandLine);
        EXPECT_NE(r.standardError.find("line 4"), std::string::npos) << r.standardError;
    }
    {
        TracedRun run;
        const RunResult r = run({"--script=" + run.dir.file("missing.txt"), "/s"});
        EXPECT_EQ(r.exitCode, kBadCommandLine);
        EXPECT_NE(r.standardError.find("cannot read the script"), std::string::npos);
    }
}

TEST(CommandLine, UnusableFilesAreBadValues) {
    TracedRun run;
    // A path that goes on below a regular file cannot be made a directory, whatever the
    // permissions are, so the case does not depend on which user runs the test.
    writeFile(run.dir.file("plain"), "a file, not a directory");
    RunResult r = run({"--windir=" + run.dir.file("plain") + "/windows", "/s"});
    EXPECT_EQ(r.exitCode, kBadCommandLine);
    EXPECT_NE(r.standardError.find("Windows directory"), std::string::npos) << r.standardError;

    r = run({"--trace=" + run.dir.file("no/such/dir/trace.txt"), "/s"});
    EXPECT_EQ(r.exitCode, kBadCommandLine);
    EXPECT_NE(r.standardError.find("trace"), std::string::npos) << r.standardError;
}

TEST(CommandLine, VersionAndHelpPrintAndEndWithZero) {
    RunResult r = runProgramRaw({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.standardOutput,
              "talmir 1.0.0\nmodule description: SCRNSAVE : \xE5\x9B\x9E\xE3\x82\x8BZAVK\n");

    // The argument text /s would start the saver, but --help ends the program with its usage text
    // first.
    r = runProgramRaw({"--backend=headless", "--help", "/s"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.standardOutput.rfind("usage: talmir [PLATFORM OPTIONS] [--] [ARGUMENT TEXT]\n", 0),
              0u);
    // A sample rather than the whole option table: --scale, --root and --window-id, for instance,
    // are not looked for here.
    for (const char* option : {"--backend", "--windir", "--screen", "--windowed", "--display",
                               "--script", "--trace", "--snapshot", "--run-for", "--tick"})
        EXPECT_NE(r.standardOutput.find(option), std::string::npos) << option;
}

// Takes the argument text from the trace's first line, still quoted and escaped as the trace
// writes it: a first line "t=0 start cmdline="/c"" gives "/c" with its quotes. A trace without the
// event gives a text that no case expects, so the comparison fails with a readable message.
std::string startCommandLine(const std::string& trace) {
    const std::string first = trace.substr(0, trace.find('\n'));
    const std::string key = " start cmdline=";
    const size_t at = first.find(key);
    return at == std::string::npos ? "(no start event)" : first.substr(at + key.size());
}

TEST(CommandLine, ArgumentTextIsTheRemainingWordsJoinedWithBlanks) {
    struct Case {
        std::vector<std::string> words;
        const char* text;
    };
    // Options end at the first word that is not one, so --screen=1x1 after /c stays text. A
    // leading "--" ends them too and is itself dropped. Blanks within a word are kept, and an
    // empty word still gets its joining blank, which is why "" and "x" become " x".
    const Case cases[] = {
        {{}, "\"\""},
        {{"/c", "--screen=1x1", "two  blanks"}, "\"/c --screen=1x1 two  blanks\""},
        {{"--", "--not-an-option", "x"}, "\"--not-an-option x\""},
        {{"--", "", "x"}, "\" x\""},
        {{"-c", "\xE6\xBC\xA2\"q\""}, "\"-c \xE6\xBC\xA2\\\"q\\\"\""},
    };
    for (const Case& c : cases) {
        TracedRun run;
        // Has to come before the case's words, since after the first argument word it would become
        // argument text itself. A limit of 0 lets the run write its start event without going on
        // for long.
        std::vector<std::string> words = {"--run-for=0"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const RunResult r = run(words);
        SCOPED_TRACE(c.text);
        // The argument text differs between rows, so the test asks only that the command line was
        // accepted, not for one particular exit status.
        EXPECT_NE(r.exitCode, kBadCommandLine) << r.standardError;
        EXPECT_EQ(startCommandLine(run.traceText()), c.text);
    }
}

// The forms of the module-mode options that a screen-saver daemon and its
// settings dialog use, beside the argument-text rules they must not change.
TEST(CommandLine, DaemonFormsOfTheModuleOptionsAreOptionsAndOtherWordsStayArgumentText) {
    // The -root and --root rows expect this window number, 0x51, which appears nowhere in their
    // own words.
    const testing_support::ScopedVariable rootWindow("XSCREENSAVER_WINDOW", "0x51");
    struct Case {
        std::vector<std::string> words;
        uint32_t window;   // what module mode draws into; 0 with `text`: none
        const char* text;  // the argument text, or the error's start
    };
    // A window number may be decimal or hexadecimal and may follow as the next word or after "=".
    // Another option is not taken as its value, so --window-id followed by --root is an error.
    // When a window is given without argument text, the text becomes /s, while a given /c is kept.
    const Case cases[] = {
        {{"--window-id", "0x600E64"}, 0x600E64, "/s"},
        {{"--window-id=0x600E64"}, 0x600E64, "/s"},
        {{"-window-id", "1234", "/s"}, 1234, "/s"},
        {{"-window-id=0x10"}, 0x10, "/s"},
        {{"-root"}, 0x51, "/s"},
        {{"--root", "/c"}, 0x51, "/c"},
        {{"--window-id", "--root"}, 0, "error: bad value \"--root\" for --window-id"},
        {{"-window-id"}, 0, "error: option --window-id needs a value"},
        // Not the daemon's options: argument text, as before.
        {{"-rootx", "-root"}, 0, "-rootx -root"},
        {{"-root=1"}, 0, "-root=1"},
        {{"-s"}, 0, "-s"},
        {{"s", "-root"}, 0, "s -root"},
        {{"/s", "--window-id", "5"}, 0, "/s --window-id 5"},
        {{"--", "-root"}, 0, "-root"},
        {{"-window", "5"}, 0, "-window 5"},
    };
    for (const Case& c : cases) {
        // Several rows share their first word, so the second is added to tell them apart in a
        // failure.
        SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
        // Parsed in process without starting the program, so the window numbers need not belong to
        // real windows.
        const auto line = platform::startup::parseCommandLine(c.words, platform::Config{}, true);
        const std::string got = line.error.empty() ? line.argumentText : "error: " + line.error;
        // An error is known by its start; the argument text is exact.
        EXPECT_EQ(got.substr(0, line.error.empty() ? got.size() : std::strlen(c.text)), c.text);
        // Zero can stand for no window here because --window-id refuses 0x0 as a value, so no
        // valid row could expect it.
        EXPECT_EQ(line.config.hostWindow.value_or(0), c.window);
    }
}

// Trailing newlines go first, otherwise the text after the last newline would be empty: "a\nb\n"
// gives "b".
std::string lastLine(const std::string& trace) {
    std::string t = trace;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    // With no newline left, rfind returns npos, and adding 1 wraps it to 0, so a single line comes
    // back whole.
    return t.substr(t.rfind('\n') + 1);
}

TEST(CommandLine, TickStartsTheVirtualClockAndRunForEndsTheRun) {
    TracedRun run;
    // The limit is counted from the starting tick, not from zero: 5000 + 250 puts the stop at
    // 5250.
    const RunResult r = run({"--tick=5000", "--run-for=250", "/s"});
    EXPECT_EQ(r.exitCode, kStopped) << r.standardError;
    const std::string trace = run.traceText();
    EXPECT_EQ(trace.rfind("t=5000 start ", 0), 0u) << trace;
    EXPECT_EQ(lastLine(trace), "t=5250 stopped");
}

TEST(CommandLine, SaverRunsOnItsTimerUntilRunForIsReached) {
    TracedRun run;
    // There is no script here to move time on, so the run has to reach 1000 by itself, and the
    // stop is stamped with exactly the limit.
    const RunResult r = run({"--run-for=1000", "/s"});
    EXPECT_EQ(r.exitCode, kStopped) << r.standardError;
    EXPECT_EQ(lastLine(run.traceText()), "t=1000 stopped");
}

TEST(CommandLine, ScriptFromStandardInputDrivesTheRun) {
    TracedRun run;
    // There is no --run-for, so the run must end through the script's input. The last line says
    // exit and not stopped, and its time is still 300, since the moves add nothing to the clock.
    const RunResult r = run({"--script=-", "/s"}, "wait 300\nmove 100 100\nmove 110 100\n");
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    EXPECT_EQ(lastLine(run.traceText()), "t=300 exit code=0");
}

TEST(CommandLine, DisplayInTheEnvironmentChoosesTheSdlBackend) {
    TracedRun run;
    // No --backend: a display named in the environment means sdl, and one
    // that cannot be opened ends the run.
    const RunResult r = runProgramRaw({"--windir=" + run.windir, "/s"}, {"DISPLAY=:239"});
    EXPECT_EQ(r.exitCode, kBadCommandLine);
    EXPECT_EQ(lineCount(r.standardError), 1u) << r.standardError;
    EXPECT_NE(r.standardError.find("no display can be opened"), std::string::npos)
        << r.standardError;
}

}  // namespace

namespace {

// User and system time a running process has used so far, in seconds.
double cpuSeconds(pid_t pid) {
    // The kernel gives this as one line of fields separated by blanks, so splitting on whitespace
    // is enough while the program's name holds none.
    std::istringstream stat(readFile("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    std::vector<std::string> fields;
    while (stat >> field) fields.push_back(field);
    // Fields 14 and 15 (utime, stime), counted from 1; the name has no blank.
    if (fields.size() < 15) return -1;
    // Both times are in clock ticks, so their sum is divided by the ticks per second: at 100 per
    // second, 30 + 20 ticks are 0.5 seconds. Field 14 is at index 13.
    return double(std::stoll(fields[13]) + std::stoll(fields[14])) / double(sysconf(_SC_CLK_TCK));
}

// `talmir /s` where no display is: it runs until it is ended, says so and
// how to end it, and sleeps between its frames instead of spinning.
TEST(CommandLine, WithoutADisplayScriptOrLimitTheRunSaysHowToStopAndSleeps) {
    TempDir dir;
    const std::string errors = dir.file("errors.txt");
    const int errorsFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    testing_support::Process program({TALMIR_EXE, "--windir=" + dir.file("windows"), "/s"}, {},
                                     testing_support::Streams{.errors = errorsFile});
    // Only this process's descriptor is closed, and only after the program has started with its
    // standard error going to the file.
    close(errorsFile);
    ASSERT_GT(program.pid(), 0);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // Processor time and the running state are both read before the kill, as afterwards neither
    // would tell how the run behaved by itself.
    const double cpu = cpuSeconds(program.pid());
    const bool stillRunning = program.running();
    program.kill();
    EXPECT_TRUE(stillRunning);
    // A spinning run uses about a second of processor time in that second.
    EXPECT_GE(cpu, 0);
    // Half a second lies well below what a busy loop would use and leaves room for start-up work.
    // The check before it catches the -1 that cpuSeconds returns when the process's entry could
    // not be read.
    EXPECT_LT(cpu, 0.5);
    const std::string said = readFile(errors);
    EXPECT_EQ(lineCount(said), 1u) << said;
    EXPECT_NE(said.find("no display found"), std::string::npos) << said;
    // The advice must carry the number of this very process, so that the command can be used as
    // printed.
    EXPECT_NE(said.find("kill " + std::to_string(program.pid())), std::string::npos) << said;
}

}  // namespace
