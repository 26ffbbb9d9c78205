// The whole program, headless: run modes, exit codes, the second instance,
// and what closes the saver, read from its exit status and event trace.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/scenario.h"

namespace {

using testing_support::kStopped;
using testing_support::runProgram;
using testing_support::RunResult;
using testing_support::Scenario;

// Looks at the class of each window-show event, so a window of another class does not count, and a
// run that recorded no such event gives false.
bool showsSaverWindow(const RunResult& r) {
    for (const auto& line : r.events("window-show"))
        if (line.field("class") == "WindowsScreenSaverClass") return true;
    return false;
}

// A first movement takes the baseline; the second moves 10 pixels.
const char* kCloseByMoving = "move 100 100\nmove 110 100\n";

// The saver runs only for the letter s in either case, alone or after one / or -. A blank before
// or after it, or a further character as in "/s5", already leads to the configuration dialog, as
// do "/p" and an empty text.
TEST(RunModes, ArgumentTextChoosesTheMode) {
    struct Case {
        const char* argument;
        bool saver;
    };
    const Case cases[] = {
        {"/s", true},  {"-s", true},  {"s", true},        {"/S", true},   {"-S", true},
        {"S", true},   {"/c", false}, {"-c", false},      {"c", false},   {"/C", false},
        {"-C", false}, {"C", false},  {" /s", false},     {"/s ", false}, {"/s5", false},
        {"/p", false}, {"", false},   {"/p 1234", false},
    };
    for (const Case& c : cases) {
        Scenario s;
        s.arguments = c.argument;
        // Escape cancels the configuration dialog.
        s.script = c.saver ? kCloseByMoving : "key Escape\n";
        const RunResult r = runProgram(s);
        SCOPED_TRACE(std::string("argument \"") + c.argument + "\"");
        EXPECT_EQ(showsSaverWindow(r), c.saver);
        // A missing dialog is read as an empty template, so one comparison covers both modes: no
        // dialog for the saver, template 2003 for the configuration.
        const auto* dialog = r.first("dialog-show");
        EXPECT_EQ(dialog ? dialog->field("template") : "", c.saver ? "" : "2003");
        // Saver mode ends with 0, configuration mode with 1.
        EXPECT_EQ(r.exitCode, c.saver ? 0 : 1) << r.standardError;
        // The next line reads through this pointer, so a run without an exit event has to end the
        // test here.
        ASSERT_NE(r.first("exit"), nullptr);
        EXPECT_EQ(r.first("exit")->field("code"), c.saver ? "0" : "1");
    }
}

// The blank inside the text must survive: the program gets "/p 1234" as it was given, not cut into
// two arguments.
TEST(RunModes, ArgumentTextIsHandedOverAsOneText) {
    Scenario s;
    s.arguments = "/p 1234";
    const RunResult r = runProgram(s);
    ASSERT_NE(r.first("start"), nullptr);
    EXPECT_EQ(r.first("start")->field("cmdline"), "/p 1234");
}

TEST(RunModes, SaverShowsTopmostFullScreenWindowWithoutCursorOrInputMethod) {
    Scenario s;
    s.options = {"--screen=320x200"};
    s.script = kCloseByMoving;
    const RunResult r = runProgram(s);
    EXPECT_EQ(r.exitCode, 0);
    const auto shows = r.events("window-show");
    // Exactly one window is expected, and the checks below index it, so a different count ends the
    // test first.
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].field("rect"), "0,0,320,200");
    EXPECT_EQ(shows[0].field("topmost"), "1");
    EXPECT_EQ(shows[0].field("caption"), "");
    // The loop passes on a trace without any cursor event, so this flag demands that the cursor
    // was hidden at least once.
    bool hidden = false;
    for (const auto& line : r.trace) {
        if (line.event == "cursor") {
            EXPECT_TRUE(line.has("hidden")) << "the cursor is never shown over the saver";
            hidden = true;
        }
    }
    EXPECT_TRUE(hidden);
    const auto ime = r.events("ime");
    ASSERT_EQ(ime.size(), 2u);  // off while the window lives, on again after
    EXPECT_TRUE(ime[0].has("off"));
    EXPECT_TRUE(ime[1].has("on"));
    EXPECT_EQ(r.events("window-hide").size(), 1u);
}

// The first run uses the same Windows directory and script as the second, so the lock held in
// between is what keeps the second one from showing its window. The exit code alone would not
// tell: a saver closed by movement ends with 0 too.
TEST(RunModes, SecondInstanceShowsNoSaverAndExitsWithZero) {
    testing_support::TempDir windir;
    Scenario first;
    first.windowsDirectory = windir.path().string();
    first.script = kCloseByMoving;
    ASSERT_EQ(runProgram(first).exitCode, 0);  // the lock is free again afterwards

    // Another running instance holds the instance lock for its whole life.
    const std::string lockPath = (windir.path() / "talmir.lock").string();
    // The lock lasts as long as this descriptor stays open, so it is closed only after the second
    // run has ended.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // With LOCK_NB a lock that is still held fails the test at once instead of blocking it.
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    Scenario second = first;
    const RunResult r = runProgram(second);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(showsSaverWindow(r));
    close(fd);
}

struct Movement {
    const char* name;
    const char* script;  // after the baseline at (300, 200)
    bool closes;
};

// GoogleTest finds this function by the parameter's type and prints the case's name with it;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const Movement& m, std::ostream* out) {
    *out << m.name;
}

class MovementRule : public ::testing::TestWithParam<Movement> {};

// The distance is the sum of both axes without their signs. From (300, 200), a move to (302, 201)
// gives 2 + 1 = 3 and stays, while (302, 202) gives 2 + 2 = 4 and closes, although neither axis
// alone reaches 4.
TEST_P(MovementRule, ClosesAtFourPixelsFromTheBaseline) {
    Scenario s;
    s.script = std::string("move 300 200\n") + GetParam().script;
    const RunResult r = runProgram(s);
    EXPECT_EQ(r.exitCode, GetParam().closes ? 0 : kStopped) << r.standardError;
}

// The relative moves separate distance from path. Four steps of 1 end 4 pixels from the baseline
// and close, though each step is only 1 long; 3 right, 3 back and 3 right cover 9 pixels but are
// never more than 3 away. The names become test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Spine, MovementRule,
    ::testing::Values(
        Movement{"FirstMovementOnlyTakesTheBaseline", "", false},
        Movement{"TwoAndOneStays", "move 302 201\n", false},
        Movement{"TwoAndTwoCloses", "move 302 202\n", true},
        Movement{"FourAndZeroCloses", "move 304 200\n", true},
        Movement{"NegativeDistancesCount", "move 298 198\n", true},
        Movement{"MeasuredFromTheBaselineNotThePreviousMove",
                 "moveby 1 0\nmoveby 1 0\nmoveby 1 0\nmoveby 1 0\n", true},
        Movement{"ThreeSinglePixelsStay", "moveby 1 0\nmoveby 1 0\nmoveby 1 0\n", false},
        Movement{"BackAndForthStays", "moveby 3 0\nmoveby -3 0\nmoveby 3 0\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Wherever the pointer was before, the first position is only remembered. The wait gives the saver
// time to close if it took the movement for a real one.
TEST(InputWatch, FarFirstMovementDoesNotClose) {
    Scenario s;
    s.script = "move 0 0\nwait 200\n";
    EXPECT_EQ(runProgram(s).exitCode, kStopped);
}

// "press left" has no release, so the press by itself must be enough to close the saver.
TEST(InputWatch, KeysAndButtonsClose) {
    for (const char* input : {"key A\n", "key Escape\n", "key Alt+F4\n", "click left\n",
                              "click right\n", "click middle\n", "press left\n"}) {
        Scenario s;
        s.script = input;
        SCOPED_TRACE(input);
        EXPECT_EQ(runProgram(s).exitCode, 0);
    }
}

// Both commands must be answered with 0 and leave the window up. Alt+F4 closes the saver in the
// test above, but a close command arriving as a system command does not.
TEST(InputWatch, SystemCommandsAndLosingTheKeyboardChangeNothing) {
    Scenario s;
    s.script = "syscommand screensave\nsyscommand close\nfocus-out\nfocus-in\nwait 100\n";
    const RunResult r = runProgram(s);
    EXPECT_EQ(r.exitCode, kStopped);
    const auto commands = r.events("syscommand");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].field("wparam"), "0xF140");
    EXPECT_EQ(commands[0].field("result"), "0");
    EXPECT_EQ(commands[1].field("wparam"), "0xF060");
    EXPECT_EQ(commands[1].field("result"), "0");
    EXPECT_TRUE(r.events("window-hide").empty());
}

// Each click moves the cursor twice: one pixel down and right, then two up. From (100, 100) that
// gives (101, 101) and (101, 99). At the right edge only x is held back, so y still goes from 101
// to 99; in the corner neither axis moves, and the second move goes one left and one up to (638,
// 478).
TEST(InputWatch, ButtonPressNudgesTheCursorUpAndAside) {
    struct Case {
        const char* start;
        const char* first;
        const char* second;
    };
    // In the bottom-right corner the move down and right fails on both axes,
    // so the cursor goes left instead of right.
    for (const Case& c :
         {Case{"move 100 100\n", "101,101", "101,99"}, Case{"move 639 479\n", "639,479", "638,478"},
          Case{"move 639 100\n", "639,101", "639,99"}}) {
        Scenario s;
        s.script = std::string(c.start) + "click left\n";
        const RunResult r = runProgram(s);
        SCOPED_TRACE(c.start);
        EXPECT_EQ(r.exitCode, 0);
        const auto moves = r.events("cursor-pos");
        ASSERT_EQ(moves.size(), 2u);
        EXPECT_EQ(moves[0].field("x") + "," + moves[0].field("y"), c.first);
        EXPECT_EQ(moves[1].field("x") + "," + moves[1].field("y"), c.second);
    }
}

TEST(CommandLine, BadOptionIsNamedAndNothingRuns) {
    for (const char* option : {"--bogus", "--screen=axb", "--tick=-1", "--display=mono"}) {
        Scenario s;
        s.options = {option};
        const RunResult r = runProgram(s);
        SCOPED_TRACE(option);
        EXPECT_EQ(r.exitCode, 2);
        // Six characters are enough to recognise the option, "--scre" or "--tick" for example,
        // without requiring the message to repeat its value.
        EXPECT_NE(r.standardError.find(std::string(option).substr(0, 6)), std::string::npos);
        EXPECT_TRUE(r.trace.empty());
    }
}

// The valid first line must not run either: the empty trace shows that the script is checked as a
// whole before the program starts.
TEST(CommandLine, UnknownScriptCommandNamesItsLine) {
    Scenario s;
    s.script = "wait 10\njump 3\n";
    const RunResult r = runProgram(s);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.standardError.find("2"), std::string::npos);
    EXPECT_TRUE(r.trace.empty());
}

TEST(CommandLine, VersionNamesTheModule) {
    const RunResult r = testing_support::runProgramRaw({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    // The module's text is looked for anywhere in the output, so other words may stand around it.
    EXPECT_NE(r.standardOutput.find("SCRNSAVE : 回るZAVK"), std::string::npos);
}

}  // namespace
