// The saver under a Wayland compositor (shown in a window of the test's X
// server): it covers the compositor's output with the animation and closes
// on input, whether only WAYLAND_DISPLAY is set or DISPLAY too.
#include "saver_fixture.h"
#include "support/scenario.h"

#include <algorithm>
#include <filesystem>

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
        EXPECT_TRUE(program_->running()) << programOutput();
        expectKeyCloses("a");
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

// Where SDL cannot make a window for the compositor (here: no OpenGL, which
// SDL's Wayland windows need) or there is no compositor, nothing can be
// shown: the saver says so in one line.
TEST_F(UnderAWaylandCompositor, WithoutAWayToPresentTheSaverSaysSoInOneLineAndExitsWithTwo) {
    testing_support::TempDir runtime;
    std::vector<std::string> withoutOpenGl = compositor_->clientEnvironment();
    withoutOpenGl.push_back("SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so.1");
    const struct {
        const char* name;
        std::vector<std::string> environment;
    } cases[] = {
        {"no OpenGL", withoutOpenGl},
        {"no compositor",
         {"WAYLAND_DISPLAY=no-such-socket", "XDG_RUNTIME_DIR=" + runtime.path().string()}},
    };
    for (const auto& c : cases) {
        const testing_support::RunResult r = testing_support::runProgramRaw(
            {"--windir=" + runtime.file("windows"), "/s"}, c.environment);
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(std::count(r.standardError.begin(), r.standardError.end(), '\n'), 1)
            << c.name << ": " << r.standardError;
        EXPECT_EQ(r.standardError.rfind("talmir: ", 0), 0u) << c.name << ": " << r.standardError;
    }
}

}  // namespace
