// Module mode, as a screen-saver daemon and its settings preview run the
// saver: the animation goes into a window the test owns (standing in for the
// daemon's pane) at its size; the saver makes no window, ignores input,
// grabs nothing, leaves the pointer alone and ends cleanly on SIGTERM.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "saver_fixture.h"

// After the tests' own headers: its macros (None, Bool) would clash with them.
#include <X11/Xutil.h>

namespace {

using namespace x_host;

constexpr uint32_t kPaneColour = 0xFF00FF;

// The running processes (their command names) that were started on `display`.
std::vector<std::string> processesOn(const std::string& display) {
    const std::string wanted = std::string("\0DISPLAY=", 9) + display + '\0';
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string process = entry.path().string();
        if (('\0' + testing_support::readFile(process + "/environ")).find(wanted) ==
            std::string::npos)
            continue;
        const std::string name = testing_support::readFile(process + "/comm");
        found.push_back(name.substr(0, name.find('\n')));
    }
    return found;
}

class ModuleMode : public OnXServer {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OnXServer::SetUp());
        if (IsSkipped()) return;
        x_.emplace(display());
        ASSERT_NE(x_->get(), nullptr);
        pane_.emplace(x_->get(), 100, 80, 320, 240, kPaneColour, "daemon-pane");
        pane_->map();
        // As a daemon does: only one client may ask for a window's presses.
        XSelectInput(x_->get(), pane_->id(), KeyPressMask | ButtonPressMask | PointerMotionMask);
        XSync(x_->get(), False);
        ASSERT_TRUE(within(5s, [&] { return capture(x_->get(), pane_->id()).count(kPaneColour); }));
        watch_.emplace(display());
    }
    void TearDown() override {
        program_.reset();
        watch_.reset();
        pane_.reset();
        x_.reset();
        OnXServer::TearDown();
    }

    std::string paneId() const {
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(pane_->id()));
        return id;
    }

    // The animation fills `window` (all of it: none of its own colour left).
    void expectAnimationIn(Window window) {
        Picture picture;
        EXPECT_TRUE(within(5s,
                           [&] {
                               picture = capture(x_->get(), window);
                               return picture.count(kPaneColour) == 0 && showsSprites(picture, 10);
                           }))
            << picture.colours().size() << " colours, " << picture.count(kPaneColour)
            << " pixels of the pane's own\n"
            << programOutput();
    }

    // Keys, clicks and movement leave the saver running, without a grab and
    // without moving the pointer; SIGTERM ends it with 0 within a second.
    void expectInputIgnoredAndCleanEndOnSigterm() {
        xdotool({"mousemove", "200", "200"});
        xdotool({"key", "a"});
        xdotool({"mousemove", "260", "230"});
        xdotool({"click", "1"});
        EXPECT_FALSE(program_->waitFor(700ms)) << "input ended the run\n" << programOutput();
        EXPECT_EQ(xdotool({"getmouselocation"}).substr(0, 12), std::string("x:260 y:230 "))
            << "the pointer was moved";
        EXPECT_EQ(
            XGrabKeyboard(x_->get(), x_->root(), False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess)
            << "the keyboard is grabbed";
        XUngrabKeyboard(x_->get(), CurrentTime);
        EXPECT_EQ(watch_->created(), 0) << "the saver made a top-level window of its own";
        EXPECT_EQ(watch_->mapped(), 0) << "the saver mapped a top-level window of its own";
        program_->signal(SIGTERM);
        const auto status = program_->waitFor(1s);
        ASSERT_TRUE(status) << "SIGTERM did not end the run within a second\n" << programOutput();
        EXPECT_EQ(*status, 0) << programOutput();
    }

    std::optional<XConnection> x_;
    std::optional<TestWindow> pane_;
    std::optional<TopLevelWatch> watch_;
};

TEST_F(ModuleMode, WindowIdDrawsIntoThatWindow) {
    startSaver({"--window-id=" + paneId()}, {}, {});
    expectAnimationIn(pane_->id());
    expectInputIgnoredAndCleanEndOnSigterm();
}

TEST_F(ModuleMode, RootDrawsIntoTheWindowTheDaemonNames) {
    startSaver({"--root"}, {"XSCREENSAVER_WINDOW=" + paneId()}, {});
    expectAnimationIn(pane_->id());
    expectInputIgnoredAndCleanEndOnSigterm();
}

TEST_F(ModuleMode, RootWithoutANamedWindowDrawsIntoTheRootWindow) {
    pane_.reset();
    startSaver({"--root"}, {}, {});
    Picture screen;
    EXPECT_TRUE(within(5s,
                       [&] {
                           screen = capture(x_->get());
                           return showsSprites(screen, 10);
                       }))
        << screen.colours().size() << " colours, " << screen.countOutside(frameColours())
        << " pixels in colours the saver cannot show\n"
        << programOutput();
    expectInputIgnoredAndCleanEndOnSigterm();
}

// The daemon resizes its window: the saver fills it again at its new size,
// black beyond its picture, none of the window's own colour left.
TEST_F(ModuleMode, AResizedWindowIsFilledAtItsNewSize) {
    startSaver({"--window-id=" + paneId()}, {}, {});
    expectAnimationIn(pane_->id());
    XResizeWindow(x_->get(), pane_->id(), 480, 360);
    XSync(x_->get(), False);
    expectAnimationIn(pane_->id());
    // The picture keeps its size: the window's new parts, right of it and
    // below it, are black.
    const Picture grown = capture(x_->get(), pane_->id());
    ASSERT_EQ(grown.width, 480);
    for (const auto& [x, y] : {std::pair{400, 100}, std::pair{100, 300}, std::pair{479, 359}})
        EXPECT_EQ(grown.at(x, y), 0u) << x << "," << y;
    expectInputIgnoredAndCleanEndOnSigterm();
}

// A daemon's window of 32 bits a pixel, which the saver draws into through
// SDL's own window surface rather than its presenter; 0 when the server has
// no such visual.
Window makeDeepPane(Display* x) {
    XVisualInfo info;
    if (!XMatchVisualInfo(x, DefaultScreen(x), 32, TrueColor, &info)) return 0;
    XSetWindowAttributes a{};
    a.colormap = XCreateColormap(x, DefaultRootWindow(x), info.visual, AllocNone);
    a.border_pixel = 0;
    a.background_pixel = 0xFFFF00FF;
    const Window w = XCreateWindow(x, DefaultRootWindow(x), 100, 80, 320, 240, 0, 32, InputOutput,
                                   info.visual, CWColormap | CWBorderPixel | CWBackPixel, &a);
    XMapRaised(x, w);
    XSync(x, False);
    return w;
}

// The daemon takes its window away as it ends the module, before or after
// its SIGTERM: the run ends quietly with 0 either way, whichever way it draws.
TEST_F(ModuleMode, TheDaemonsWindowGoingAwayEndsTheRunQuietly) {
    for (const bool deep : {false, true}) {
        for (const bool signalFirst : {false, true}) {
            SCOPED_TRACE(std::string(deep ? "32-bit window, " : "24-bit window, ") +
                         (signalFirst ? "SIGTERM first" : "window first"));
            Window pane = 0;
            if (deep) {
                pane = makeDeepPane(x_->get());
                ASSERT_NE(pane, 0u) << "no 32-bit visual";
            } else {
                if (!pane_) pane_.emplace(x_->get(), 100, 80, 320, 240, kPaneColour, "daemon-pane");
                pane_->map();
                XSync(x_->get(), False);
                pane = pane_->id();
            }
            startSaver({"--window-id=" + std::to_string(pane)}, {}, {});
            expectAnimationIn(pane);
            if (signalFirst) program_->signal(SIGTERM);
            if (deep)
                XDestroyWindow(x_->get(), pane);
            else
                pane_.reset();
            XSync(x_->get(), False);
            const auto status = program_->waitFor(5s);
            ASSERT_TRUE(status) << "the run did not end\n" << programOutput();
            EXPECT_EQ(*status, 0) << programOutput();
            EXPECT_EQ(testing_support::readFile(dir_.file("output.txt")), "");
        }
    }
}

// With no session bus named anywhere, libdbus would launch one whose helper
// makes a window on the display and outlives the program. The window comes
// as the daemon's own programs take it: one dash, the id as the next word.
TEST_F(ModuleMode, WithNoSessionBusNoneIsLaunchedAndNothingStaysBehind) {
    startSaver({"-window-id", paneId()}, {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"}, {});
    expectAnimationIn(pane_->id());
    expectInputIgnoredAndCleanEndOnSigterm();
    EXPECT_EQ(processesOn(display()), std::vector<std::string>{});
}

TEST_F(ModuleMode, ABadWindowIsNamedAndNothingRuns) {
    const struct {
        const char* option;
        const char* environment;
    } cases[] = {
        {"--window-id=0x7fffff0", ""},  // no such window
        {"--window-id=pane", ""},      {"--window-id=0", ""},
        {"--window-id=", ""},          {"--root", "XSCREENSAVER_WINDOW=pane"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> environment;
        if (*c.environment) environment.push_back(c.environment);
        startSaver({c.option}, environment, {});
        const auto status = program_->waitFor(5s);
        ASSERT_TRUE(status) << c.option;
        EXPECT_EQ(*status, 2) << c.option << "\n" << programOutput();
        const std::string output = testing_support::readFile(dir_.file("output.txt"));
        EXPECT_EQ(output.rfind("talmir: ", 0), 0u) << output;
    }
    EXPECT_EQ(watch_->created(), 0);
}

}  // namespace
