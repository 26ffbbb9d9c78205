// The spin-arrow demo, headless: clicks and holds on both pairs of arrows
// step its number, and the snapshot shows the number they lead to.
#include <gtest/gtest.h>

#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::Scenario;
using testing_support::TempDir;

// The demo puts its dialog's client area at (40, 40); its small arrows then
// cover x 156-170, y 56-87 (halves split at row 72), its large ones x 188-218,
// y 44-103 (split at row 74).
constexpr const char* kSmallUp = "163 60";
constexpr const char* kSmallDown = "163 84";
constexpr const char* kLargeUp = "203 50";
constexpr const char* kLargeDown = "203 98";

struct DemoRun {
    int exitCode = -1;
    std::string snapshot;  // the PNG file's bytes
    std::string trace;
};

DemoRun RunDemo(const std::string& startValue, const std::string& script) {
    TempDir dir;
    Scenario scenario;
    scenario.executable = SPIN_DEMO_EXE;
    scenario.arguments = startValue;
    scenario.script = script;
    scenario.options = {"--snapshot=" + dir.file("screen.png")};
    const testing_support::RunResult result = testing_support::runProgram(scenario);
    DemoRun run;
    run.exitCode = result.exitCode;
    run.snapshot = readFile(dir.file("screen.png"));
    for (const auto& line : result.trace) run.trace += line.text + "\n";
    return run;
}

std::string At(const char* point) {
    return std::string("move ") + point + "\n";
}

TEST(SpinDemo, ClicksAndHoldsOnBothArrowsLeadToTheNumberTheSnapshotShows) {
    const std::string script =
        At(kSmallUp) + "click left shift\n"       // to the top: 100
        + At(kLargeDown) + "click left\n"         // 90
        + "press left\nwait 260\nrelease left\n"  // at once, 200 and 250 ms later: 60
        + At(kSmallDown) + "click left\n"         // 59
        + At(kSmallUp) + "press left\nwait 320\nrelease left\n"  // four steps: 63
        + At(kSmallDown) + "click right\n"                       // a page down: 53
        + At(kLargeUp) + "wait 100\n";
    const DemoRun stepped = RunDemo("50", script);
    ASSERT_EQ(stepped.exitCode, 3) << stepped.trace;  // stopped: the script is used up
    EXPECT_NE(stepped.trace.find("dialog-show"), std::string::npos) << stepped.trace;

    // The same dialog started at 53 with no clicks looks the same, pixel for
    // pixel; started at 52 it does not.
    const std::string idle = At(kLargeUp) + "wait 100\n";
    const DemoRun at53 = RunDemo("53", idle);
    const DemoRun at52 = RunDemo("52", idle);
    ASSERT_FALSE(stepped.snapshot.empty());
    EXPECT_TRUE(stepped.snapshot == at53.snapshot) << "the stepped number is not 53";
    EXPECT_FALSE(at52.snapshot == at53.snapshot) << "the snapshot does not show the number";
}

}  // namespace
