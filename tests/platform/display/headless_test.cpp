// The headless backend's virtual time: where the clock stands after each
// wait, which input arrives when, and when the run stops. The backend is
// driven directly, as USER drives it, with a recorder for its input.
#include "display/headless.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "support/temp_dir.h"

namespace {

using platform::display::HeadlessBackend;
using platform::display::InputEvent;
using platform::display::InputSink;
using platform::display::parseScript;
using platform::display::Script;
using platform::display::WaitOutcome;

constexpr auto Ready = WaitOutcome::Ready;
constexpr auto Stop = WaitOutcome::Stop;

uint32_t now() {
    return platform::clock().now();
}

struct Delivered {
    uint32_t time;
    InputEvent event;
};

class Headless : public ::testing::Test {
protected:
    void start(const char* script, std::optional<uint32_t> runFor = std::nullopt,
               uint32_t tick = 1000,
               HeadlessBackend::Pace pace = HeadlessBackend::Pace::Immediate) {
        std::optional<Script> parsed;
        if (script) {
            auto result = parseScript(script);
            EXPECT_TRUE(result.ok()) << result.error;
            parsed = std::move(result.script);
        }
        platform::clock().configure(platform::Clock::Mode::Virtual, tick);
        InputSink sink{[this](const InputEvent& e) {
                           delivered.push_back({now(), e});
                       },
                       [this] { return cursor; }};
        backend =
            std::make_unique<HeadlessBackend>(std::move(parsed), runFor, std::move(sink), pace);
    }

    // The deadline of a timer that is next due `ms` from now.
    static std::optional<uint32_t> after(uint32_t ms) { return now() + ms; }

    std::unique_ptr<HeadlessBackend> backend;
    std::vector<Delivered> delivered;
    POINT cursor{100, 50};
};

TEST_F(Headless, ScriptWaitDeliversEachTimerOnTheWayAndInputAtItsEnd) {
    start("wait 120\nmove 5 6\n");
    EXPECT_EQ(backend->wait(after(50)), Ready);
    EXPECT_EQ(now(), 1050u);
    EXPECT_EQ(backend->wait(after(50)), Ready);
    EXPECT_EQ(now(), 1100u);
    EXPECT_TRUE(delivered.empty());
    // The wait ends at 1120, before the next timer: the move comes then.
    EXPECT_EQ(backend->wait(after(50)), Ready);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].time, 1120u);
    EXPECT_EQ(delivered[0].event.x, 5);
    EXPECT_EQ(delivered[0].event.y, 6);
    // Used up: the run stops where it stands, although a timer is pending.
    EXPECT_EQ(backend->wait(after(50)), Stop);
    EXPECT_EQ(now(), 1120u);
}

TEST_F(Headless, TimerDueAtTheEndOfAWaitComesBeforeTheNextCommand) {
    start("wait 50\nkey a\n");
    EXPECT_EQ(backend->wait(after(50)), Ready);  // the timer at 1050
    EXPECT_EQ(now(), 1050u);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(backend->wait(after(50)), Ready);  // then the key, still at 1050
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].time, 1050u);
}

TEST_F(Headless, ShortWaitsReachATimerOnceTheirSumDoes) {
    struct Case {
        const char* name;
        std::string script;  // 1000 ms in all, against a timer every 50 ms
    };
    std::string fortyAtATime;
    for (int i = 0; i < 25; ++i) fortyAtATime += "wait 40\n";
    const Case cases[] = {
        {"25 waits of 40 ms", fortyAtATime},
        {"49 ms, then 951 ms", "wait 49\nwait 951\n"},
        {"one wait of 1000 ms", "wait 1000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.script.c_str());
        std::vector<uint32_t> frames;
        uint32_t due = 1050;
        while (backend->wait(due) == Ready) {
            if (now() == due) frames.push_back(due), due += 50;
        }
        // Every frame at its due time, up to the end of the last wait.
        ASSERT_EQ(frames.size(), 20u);
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 1050u + 50u * i);
        EXPECT_EQ(now(), 2000u);
    }
}

TEST_F(Headless, InputCommandsRunOneAWaitWithoutTimePassing) {
    start("move 1 1\nclick left\nwait 0\n");
    EXPECT_EQ(backend->wait(after(50)), Ready);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_EQ(backend->wait(after(50)), Ready);
    EXPECT_EQ(delivered.size(), 3u);            // the click's press and release together
    EXPECT_EQ(backend->wait(after(50)), Stop);  // `wait 0` passes no time
    for (const Delivered& d : delivered) EXPECT_EQ(d.time, 1000u);
}

TEST_F(Headless, MoveByIsRelativeToTheCursorWhenItRuns) {
    start("moveby -10 7\n");
    cursor = {300, 200};
    EXPECT_EQ(backend->wait(std::nullopt), Ready);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].event.kind, InputEvent::Kind::MouseMove);
    EXPECT_EQ(delivered[0].event.x, 290);
    EXPECT_EQ(delivered[0].event.y, 207);
}

TEST_F(Headless, WithoutScriptTimeJumpsToEachTimerUntilNoneIsLeft) {
    start(nullptr);
    EXPECT_EQ(backend->wait(1000u + 60000u), Ready);
    EXPECT_EQ(now(), 61000u);
    EXPECT_EQ(backend->wait(std::nullopt), Stop);  // nothing could ever wake the program
    EXPECT_EQ(now(), 61000u);
}

// The pace of a run that nothing but the program ends: each timer comes
// when it is really due, counted from the start, so the run sleeps between
// frames instead of spinning, and late frames do not push the later ones.
TEST_F(Headless, AtRealTimePaceTimersComeWhenTheyAreReallyDue) {
    using Steady = std::chrono::steady_clock;
    const auto started = Steady::now();
    start(nullptr, std::nullopt, 1000, HeadlessBackend::Pace::RealTime);
    for (uint32_t frame = 1; frame <= 4; ++frame) {
        EXPECT_EQ(backend->wait(1000u + 50 * frame), Ready);
        EXPECT_EQ(now(), 1000u + 50 * frame);
        EXPECT_GE(Steady::now() - started, std::chrono::milliseconds(50 * frame)) << frame;
        if (frame == 2) std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a late frame
    }
    EXPECT_LT(Steady::now() - started, std::chrono::milliseconds(200 + 60 + 500));
    EXPECT_EQ(backend->wait(std::nullopt), Stop);  // nothing could ever wake the program
}

TEST_F(Headless, ADeadlineThatIsDueAlreadyWakesNothing) {
    start(nullptr);
    EXPECT_EQ(backend->wait(now()), Stop);
    start("wait 30\n");
    EXPECT_EQ(backend->wait(now() - 5), Stop);
    EXPECT_EQ(now(), 1030u);
}

TEST_F(Headless, RunForStopsAtItsLimitAndNeverPassesIt) {
    start(nullptr, 1000);
    for (uint32_t t : {1300u, 1600u, 1900u}) {
        EXPECT_EQ(backend->wait(after(300)), Ready);
        EXPECT_EQ(now(), t);
    }
    EXPECT_EQ(backend->wait(after(300)), Stop);
    EXPECT_EQ(now(), 2000u);
}

TEST_F(Headless, TimerAtTheLimitStillRuns) {
    start(nullptr, 100);
    EXPECT_EQ(backend->wait(after(50)), Ready);
    EXPECT_EQ(backend->wait(after(50)), Ready);
    EXPECT_EQ(now(), 1100u);
    EXPECT_EQ(backend->wait(after(50)), Stop);
    EXPECT_EQ(now(), 1100u);
}

TEST_F(Headless, RunForCutsAScriptShort) {
    start("wait 5000\nmove 1 1\n", 1000);
    EXPECT_EQ(backend->wait(std::nullopt), Stop);
    EXPECT_EQ(now(), 2000u);
    EXPECT_TRUE(delivered.empty());

    start("wait 1000\nmove 1 1\n", 1000);  // input due exactly at the limit is too late
    EXPECT_EQ(backend->wait(std::nullopt), Stop);
    EXPECT_TRUE(delivered.empty());
}

TEST_F(Headless, RunForWithNothingToWaitForLastsUntilItsLimit) {
    start(nullptr, 750);
    EXPECT_EQ(backend->wait(std::nullopt), Stop);
    EXPECT_EQ(now(), 1750u);
}

TEST_F(Headless, EmptyScriptStopsAtTheFirstWait) {
    start("# nothing to do\n");
    EXPECT_EQ(backend->wait(after(50)), Stop);
    EXPECT_EQ(now(), 1000u);
}

TEST_F(Headless, TimeWrapsAroundLikeTheTickCount) {
    start("wait 40\nmove 2 2\n", std::nullopt, 0xFFFFFFF0u);
    EXPECT_EQ(backend->wait(0x00000008u), Ready);  // 24 ms ahead, across the wrap
    EXPECT_EQ(now(), 0x00000008u);
    EXPECT_EQ(backend->wait(0x00000100u), Ready);
    EXPECT_EQ(now(), 0x00000018u);
    ASSERT_EQ(delivered.size(), 1u);
}

// A jump of half the tick range or more is still a jump forward: a script's
// wait and --run-for each take any length up to 2^32 - 1 ms.
TEST_F(Headless, LongJumpsMoveTheClockAllTheWay) {
    for (const uint32_t ms : {0x7FFFFFFFu, 0x80000000u, 0x80000001u, 0xFFFFFFFFu}) {
        const std::string script = "wait " + std::to_string(ms) + "\nmove 1 1\n";
        start(script.c_str());
        delivered.clear();
        EXPECT_EQ(backend->wait(std::nullopt), Ready) << ms;
        ASSERT_EQ(delivered.size(), 1u) << ms;
        EXPECT_EQ(delivered[0].time, 1000u + ms) << ms;

        start(nullptr, ms);
        EXPECT_EQ(backend->wait(std::nullopt), Stop) << ms;
        EXPECT_EQ(now(), 1000u + ms) << ms;
    }
}

TEST_F(Headless, SnapshotWritesTheScreenAndGoesOn) {
    testing_support::TempDir dir;
    platform::testing::resetPlatform(32, 16);
    const std::string path = dir.file("frame.png");
    const std::string script = "snapshot " + path + "\nwait 10\nmove 3 3\n";
    start(script.c_str());
    backend->present(platform::gdi::screen());
    EXPECT_EQ(backend->wait(std::nullopt), Ready);
    EXPECT_EQ(now(), 1010u);
    EXPECT_EQ(testing_support::readFile(path).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// A copy happens at its place in virtual time; a source that cannot be read
// leaves the target as it was.
TEST_F(Headless, CopyReplacesTheTargetAtItsTimeOrLeavesIt) {
    testing_support::TempDir dir;
    const std::string from = dir.file("new.ini"), to = dir.file("control.ini");
    testing_support::writeFile(from, "[a]\r\nk=2\r\n");
    testing_support::writeFile(to, "[a]\r\nk=1\r\n");
    const std::string script = "move 1 1\nwait 10\ncopy " + from + " " + to + "\nmove 2 2\ncopy " +
                               dir.file("missing.ini") + " " + to + "\nmove 3 3\n";
    start(script.c_str());
    EXPECT_EQ(backend->wait(std::nullopt), Ready);
    EXPECT_EQ(testing_support::readFile(to), "[a]\r\nk=1\r\n");
    EXPECT_EQ(backend->wait(std::nullopt), Ready);
    EXPECT_EQ(now(), 1010u);
    EXPECT_EQ(testing_support::readFile(to), "[a]\r\nk=2\r\n");
    EXPECT_EQ(backend->wait(std::nullopt), Ready);
    EXPECT_EQ(testing_support::readFile(to), "[a]\r\nk=2\r\n");
    EXPECT_EQ(delivered.size(), 3u);
}

}  // namespace
