// The saver when the X display around it misbehaves: another client unmaps
// or destroys its window, kills its connection, or the server goes away.
// A protected saver stays on top with the keyboard until the password is
// typed; a saver that has lost its display ends with a status of its own,
// one line of its own and its outputs written, and leaves the display to
// the next saver.
#include <signal.h>

#include <filesystem>
#include <string>

#include "saver_fixture.h"
#include "support/control_ini.h"

namespace {

using namespace x_host;

class WhenTheXDisplayFails : public OnXServerForOneUser {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OnXServerForOneUser::SetUp());
        if (IsSkipped()) return;
        std::filesystem::create_directories(dir_.file("windows"));
    }

    // Starts the saver and waits for its window; the window's id.
    std::string startAndWait(const std::vector<std::string>& options = {}) {
        startSaver(options, userEnvironment());
        return waitForWindow();
    }
};

TEST_F(WhenTheXDisplayFails, TheServerGoingAwayEndsTheSaverWithItsOutputsWritten) {
    const std::string snapshot = dir_.file("end.png");
    ASSERT_FALSE(startAndWait({"--snapshot=" + snapshot}).empty()) << programOutput();
    ASSERT_TRUE(becomes("window-show", 1)) << programOutput();
    kill(server_->pid(), SIGTERM);
    expectEndForALostDisplay(snapshot);
}

TEST_F(WhenTheXDisplayFails, AKilledConnectionEndsTheSaverAndTheNextSaverRuns) {
    const auto xkill = findExecutable("xkill");
    if (!xkill) GTEST_SKIP() << "needs xkill (package x11-utils) on the PATH";
    const std::string window = startAndWait();
    ASSERT_FALSE(window.empty()) << programOutput();
    ASSERT_TRUE(becomes("window-show", 1)) << programOutput();
    server_->runTool({*xkill, "-id", window});
    expectEndForALostDisplay();
    // The display session's lock went with it.
    startSecondSaver(display(), dir_.file("next.txt"));
    EXPECT_TRUE(within(10s,
                       [&] {
                           return !xdotool({"search", "--onlyvisible", "--name", "ZAVK"}).empty();
                       }))
        << "no saver after the killed one\n"
        << testing_support::readFile(dir_.file("next.txt"));
    EXPECT_TRUE(second_->running());
}

// Another client takes the protected saver's window away, by unmapping or
// destroying it: a window covers the screen again, holds the focus and the
// keyboard, and only the password ends the saver.
TEST_F(WhenTheXDisplayFails, AProtectedSaverWhoseWindowIsTakenAwayCoversTheScreenAgain) {
    // Protection on, with the stored form of the password "k9!".
    testing_support::writeFile(dir_.file("windows") + "/control.ini",
                               testing_support::controlIni("1", "h#R"));
    const struct {
        const char* name;
        void (*takeAway)(Display*, Window, const XServer&);
    } cases[] = {
        {"unmapped",
         [](Display*, Window w, const XServer& server) {
             server.xdotool({"windowunmap", std::to_string(w)});
         }},
        {"destroyed",
         [](Display* x, Window w, const XServer&) {
             XDestroyWindow(x, w);
             XSync(x, False);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = startAndWait();
        ASSERT_FALSE(first.empty()) << programOutput();
        ASSERT_TRUE(becomes("window-show", 1)) << programOutput();
        XConnection x(display());
        ASSERT_NE(x.get(), nullptr);
        // Errors about the window (gone in the destroyed case) are expected.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        c.takeAway(x.get(), std::stoul(first), *server_);

        std::string window;
        Window focus = 0;
        int revert = 0;
        EXPECT_TRUE(within(10s,
                           [&] {
                               window = waitForWindow();
                               if (window.empty()) return false;
                               XGetInputFocus(x.get(), &focus, &revert);
                               const int grab =
                                   XGrabKeyboard(x.get(), x.root(), False, GrabModeAsync,
                                                 GrabModeAsync, CurrentTime);
                               if (grab == GrabSuccess) XUngrabKeyboard(x.get(), CurrentTime);
                               XSync(x.get(), False);
                               return focus == std::stoul(window) && grab == AlreadyGrabbed;
                           }))
            << "window " << window << ", focus 0x" << std::hex << focus << "\n"
            << programOutput();
        ASSERT_TRUE(program_->running()) << programOutput();

        xdotool({"mousemove", "300", "300"});
        xdotool({"mousemove", "310", "300"});
        ASSERT_TRUE(becomes("template=2001", 1)) << "no prompt\n" << programOutput();
        xdotool({"type", "--delay", "30", "k9!"});
        xdotool({"key", "Return"});
        const auto status = program_->waitFor(10s);
        ASSERT_TRUE(status) << "the password did not end the saver\n" << programOutput();
        EXPECT_EQ(*status, 0) << programOutput();
        EXPECT_EQ(testing_support::readFile(dir_.file("output.txt")), "");
        XSetErrorHandler(nullptr);
    }
}

class ConfiguringWhenTheXDisplayFails : public OnXServer {};

TEST_F(ConfiguringWhenTheXDisplayFails, ADestroyedWindowIsMadeAgainWithTheDialogInIt) {
    startSaver({}, {}, {"/c"});
    const std::string first = waitForWindow();
    ASSERT_FALSE(first.empty()) << programOutput();
    ASSERT_TRUE(becomes("template=2003", 1)) << programOutput();
    {
        XConnection x(display());
        ASSERT_NE(x.get(), nullptr);
        XDestroyWindow(x.get(), std::stoul(first));
        XSync(x.get(), False);
    }
    std::string window;
    EXPECT_TRUE(within(10s, [&] {
        window = waitForWindow();
        return !window.empty() && window != first;
    })) << programOutput();
    ASSERT_TRUE(program_->running()) << programOutput();
    xdotool({"mousemove", "--window", window, "10", "10"});
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "Escape"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the dialog in the new window did not take the key\n" << programOutput();
    EXPECT_EQ(*status, 1) << programOutput();
}

}  // namespace
