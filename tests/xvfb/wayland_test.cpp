// The saver under a Wayland compositor (shown in a window of the test's X
// server): it covers the compositor's output with the animation and closes
// on input, whether only WAYLAND_DISPLAY is set or DISPLAY too; the pointer
// shows the desktop's arrow where the platform shows its cursor.
#include "saver_fixture.h"
#include "support/control_ini.h"
#include "support/scenario.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace x_host;

constexpr int kOutputWidth = 800;
constexpr int kOutputHeight = 600;

class UnderAWaylandCompositor : public OnXServer {
protected:
    // A black root, so that only the compositor's output shows colours.
    ServerOptions serverOptions() const override { return {1024, 768, {"-br"}}; }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OnXServer::SetUp());
        if (IsSkipped()) return;
        std::string why;
        compositor_ = Compositor::start(*server_, kOutputWidth, kOutputHeight, why);
        if (!compositor_ && why.rfind("needs ", 0) == 0) GTEST_SKIP() << why;
        ASSERT_TRUE(compositor_) << why;
        x_.emplace(display());
        ASSERT_NE(x_->get(), nullptr);
    }
    void TearDown() override {
        program_.reset();
        x_.reset();
        compositor_.reset();
        OnXServer::TearDown();
    }

    // Runs the saver as a Wayland client and expects the animation over the
    // whole output, then its end on a key.
    void expectAnimationThatClosesOnAKey(const std::vector<std::string>& environment) {
        ASSERT_NO_FATAL_FAILURE(startAndExpectAnimation(environment));
        expectKeyCloses("a");
    }

    void startAndExpectAnimation(const std::vector<std::string>& environment) {
        program_.emplace(std::vector<std::string>{TALMIR_EXE, "--windir=" + dir_.file("windows"),
                                                  "--trace=" + dir_.file("trace.txt"), "/s"},
                         environment, dir_.file("output.txt"));
        trace_ = dir_.file("trace.txt");
        Picture screen;
        EXPECT_TRUE(within(10s,
                           [&] {
                               screen = capture(x_->get());
                               return showsSprites(screen);
                           }))
            << "the compositor's output shows no animation, or more than it: "
            << screen.colours().size() << " colours, " << screen.countOutside(frameColours())
            << " pixels in colours of no frame\n"
            << programOutput() << compositor_->logs();
        // Keys reach the compositor's window, which is under the pointer.
        ASSERT_TRUE(program_->running()) << programOutput();
    }

    // The libraries of SDL and OpenGL the saver's process has mapped.
    std::vector<std::string> sdlAndOpenGlLibraries() const {
        std::vector<std::string> found;
        const std::string maps =
            testing_support::readFile("/proc/" + std::to_string(program_->pid()) + "/maps");
        for (const char* library :
             {"libSDL2", "talmir-sdl", "libEGL", "libGL", "libLLVM", "_dri.so"})
            if (maps.find(library) != std::string::npos) found.push_back(library);
        return found;
    }

    // Whether the saver's process holds the buffers of the cursor theme's
    // images, which it reads the first time the pointer shows.
    bool holdsCursorTheme() const {
        const std::string maps =
            testing_support::readFile("/proc/" + std::to_string(program_->pid()) + "/maps");
        return maps.find("/memfd:wayland-cursor") != std::string::npos;
    }

    std::unique_ptr<Compositor> compositor_;
    std::optional<XConnection> x_;
};

TEST_F(UnderAWaylandCompositor, WithOnlyWaylandDisplaySet) {
    auto e = compositor_->clientEnvironment();
    e.push_back("SDL_FRAMEBUFFER_ACCELERATION=1");
    expectAnimationThatClosesOnAKey(e);
}

TEST_F(UnderAWaylandCompositor, WithBothDisplaysSetTheCompositorIsUsed) {
    std::vector<std::string> environment = compositor_->clientEnvironment();
    // An X display that does not exist: the saver must not go there.
    environment.push_back("DISPLAY=:1000");
    expectAnimationThatClosesOnAKey(environment);
}

// The compositor going away is no request to close, which the saver would
// refuse: the saver, and configuration mode with both its dialogs open, end
// as a run whose display is lost, and a saver on the compositor started
// again on the same socket runs.
TEST_F(UnderAWaylandCompositor, TheCompositorGoingAwayEndsTheRunAndLeavesTheSocketToTheNext) {
    const struct {
        const char* argument;
        const char* key;         // opens the second dialog
        const char* dialogs[2];  // what the trace shows once they are open
    } cases[] = {
        {"/s", nullptr, {nullptr, nullptr}},
        {"/c", "alt+s", {"template=2003", "template=2000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        std::string why;
        ASSERT_TRUE(compositor_->restart(why)) << why;
        trace_ = dir_.file("trace.txt");
        const std::string snapshot = dir_.file("end.png");
        // Protected, so that the password can be changed (in its own
        // directory: the saver that runs next closes on a key).
        const std::string windows = dir_.file(c.key ? "protected" : "windows");
        std::filesystem::create_directories(windows);
        testing_support::writeFile(windows + "/control.ini",
                                   c.key ? "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n" : "");
        program_.emplace(
            std::vector<std::string>{TALMIR_EXE, "--windir=" + windows, "--trace=" + trace_,
                                     "--snapshot=" + snapshot, c.argument},
            compositor_->clientEnvironment(), dir_.file("output.txt"));
        if (c.key) {
            ASSERT_TRUE(becomes(c.dialogs[0], 1)) << programOutput();
            // The key reaches the dialog once the compositor has given it the
            // keyboard, which the trace does not tell: it is pressed until then.
            ASSERT_TRUE(within(10s,
                               [&] {
                                   xdotool({"key", c.key});
                                   return within(1s, [&] { return traced(c.dialogs[1]) > 0; });
                               }))
                << programOutput() << compositor_->logs();
        } else {
            ASSERT_TRUE(within(10s, [&] { return showsSprites(capture(x_->get())); }))
                << programOutput();
        }
        compositor_->kill();
        expectEndForALostDisplay(snapshot);
        ASSERT_TRUE(compositor_->restart(why)) << why;
        expectAnimationThatClosesOnAKey(compositor_->clientEnvironment());
    }
}

// The saver's full-screen window is its own, not SDL's (whose windows there
// are OpenGL ones): it maps no library of SDL's or OpenGL's, even where
// OpenGL could not be loaded, and every kind of input reaches it and closes it.
TEST_F(UnderAWaylandCompositor, TheSaverMapsNeitherSdlNorOpenGlAndEveryKindOfInputClosesIt) {
    std::vector<std::string> withoutOpenGl = compositor_->clientEnvironment();
    withoutOpenGl.push_back("SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1");
    using Words = std::vector<std::string>;
    const struct {
        const char* what;
        std::vector<Words> input;  // pressed again until the saver ends
        // The compositor finds the window under a pointer that stands still
        // only once it moves: a press before would go to what was there. So
        // each attempt first moves the pointer a pixel, there and back in
        // turn: never far enough to close the saver by itself.
        bool nudged = false;
    } inputs[] = {
        {"a letter", {{"key", "a"}}},
        {"Escape", {{"key", "Escape"}}},
        {"a key of no known place (the input layer's 148)", {{"key", "156"}}},
        {"the pointer moved", {{"mousemove_relative", "40", "20"}}},
        {"a click", {{"click", "1"}}, true},
        {"the wheel", {{"click", "5"}}, true},
    };
    for (const auto& in : inputs) {
        SCOPED_TRACE(in.what);
        // A compositor of its own for each, which nothing closed before in
        // (a closing window stays there a while, fading out).
        std::string why;
        ASSERT_TRUE(compositor_->restart(why)) << why;
        const std::vector<Window> outputs = mappedTopLevels(x_->get());
        ASSERT_EQ(outputs.size(), 1u) << compositor_->logs();
        // Over the compositor's output, which has the keyboard while it has
        // the pointer.
        xdotool({"mousemove", "--window", std::to_string(outputs[0]), "400", "300"});
        ASSERT_NO_FATAL_FAILURE(startAndExpectAnimation(withoutOpenGl));
        EXPECT_EQ(sdlAndOpenGlLibraries(), std::vector<std::string>{}) << programOutput();
        // The pointer's first movement over the window only tells where it is;
        // the window may take the keyboard late.
        std::optional<int> status;
        for (int attempt = 0; attempt < 10 && !status; ++attempt) {
            if (in.nudged)
                xdotool(attempt % 2 ? Words{"mousemove_relative", "--", "-1", "-1"}
                                    : Words{"mousemove_relative", "1", "1"});
            for (const Words& words : in.input) xdotool(words);
            status = program_->waitFor(1s);
        }
        ASSERT_TRUE(status) << "the saver did not close\n" << programOutput();
        EXPECT_EQ(*status, 0) << programOutput();
    }
}

// Where SDL cannot make a window for the compositor (configuration mode
// without OpenGL, which SDL's Wayland windows need) or there is no
// compositor, nothing can be shown: the program says so in one line.
TEST_F(UnderAWaylandCompositor, WithoutAWayToPresentTheProgramSaysSoInOneLineAndExitsWithTwo) {
    testing_support::TempDir runtime;
    std::vector<std::string> withoutOpenGl = compositor_->clientEnvironment();
    withoutOpenGl.push_back("SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1");
    const struct {
        const char* name;
        const char* argument;
        std::vector<std::string> environment;
    } cases[] = {
        {"configuration without OpenGL", "/c", withoutOpenGl},
        {"the saver without a compositor",
         "/s",
         {"WAYLAND_DISPLAY=no-such-socket", "XDG_RUNTIME_DIR=" + runtime.path().string()}},
        {"configuration without a compositor",
         "/c",
         {"WAYLAND_DISPLAY=no-such-socket", "XDG_RUNTIME_DIR=" + runtime.path().string()}},
    };
    for (const auto& c : cases) {
        const testing_support::RunResult r = testing_support::runProgramRaw(
            {"--windir=" + runtime.file("windows"), c.argument}, c.environment);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1)
            << c.name << ": " << r.standardError;
        EXPECT_EQ(r.standardError.rfind("talmir: ", 0), 0u) << c.name << ": " << r.standardError;
    }
}

// The saver's own window hides the pointer; the unlock prompt, which has a
// cursor, shows the theme's arrow over it. What shows here is when the theme
// is read: not while the animation runs, and once the pointer is over the
// prompt.
TEST_F(UnderAWaylandCompositor, TheCursorThemeIsReadOnlyOnceThePointerIsOverTheUnlockPrompt) {
    std::filesystem::create_directories(dir_.file("windows"));
    testing_support::writeFile(dir_.file("windows") + "/control.ini",
                               testing_support::controlIni("1", "h#R"));
    const std::vector<Window> outputs = mappedTopLevels(x_->get());
    ASSERT_EQ(outputs.size(), 1u) << compositor_->logs();
    const std::string output = std::to_string(outputs[0]);
    // In a corner of the output, away from where the prompt comes.
    xdotool({"mousemove", "--window", output, "20", "20"});
    ASSERT_NO_FATAL_FAILURE(startAndExpectAnimation(compositor_->clientEnvironment()));
    EXPECT_FALSE(holdsCursorTheme()) << "the theme was read with no cursor shown";
    ASSERT_TRUE(within(10s,
                       [&] {
                           xdotool({"mousemove_relative", "5", "5"});
                           return within(1s, [&] { return traced("template=2001") > 0; });
                       }))
        << "no prompt after the movement\n"
        << programOutput();
    // Over the prompt, in the middle of the screen.
    EXPECT_TRUE(within(10s,
                       [&] {
                           xdotool({"mousemove", "--window", output, "400", "300"});
                           xdotool({"mousemove", "--window", output, "402", "301"});
                           return within(1s, [&] { return holdsCursorTheme(); });
                       }))
        << "the pointer over the prompt shows no arrow of the theme\n"
        << programOutput() << compositor_->logs();
}

}  // namespace
