// The saver under a window manager: it covers the screen above every normal
// window, also above one mapped while it runs, and keeps the keyboard.
#include "saver_fixture.h"

namespace {

using namespace x_host;

constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kYellow = 0xFFFF00;

class UnderAWindowManager : public OnXServer {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OnXServer::SetUp());
        if (IsSkipped()) return;
        std::string why;
        wm_ = WindowManager::start(*server_, why);
        if (!wm_ && why.rfind("needs ", 0) == 0) GTEST_SKIP() << why;
        ASSERT_TRUE(wm_) << why;
        x_.emplace(display());
        ASSERT_NE(x_->get(), nullptr);
    }
    void TearDown() override {
        program_.reset();
        x_.reset();
        wm_.reset();
        OnXServer::TearDown();
    }

    // True once the screen shows the animation and no pixel of `colour`.
    bool saverAboveWindowOf(uint32_t colour) {
        return within(5s, [&] {
            const Picture screen = capture(x_->get());
            return screen.count(colour) == 0 && showsSprites(screen);
        });
    }

    std::unique_ptr<WindowManager> wm_;
    std::optional<XConnection> x_;
};

TEST_F(UnderAWindowManager, TheSaverStaysAboveNormalWindowsAndKeepsTheKeyboard) {
    TestWindow before(x_->get(), 100, 100, 600, 400, kMagenta, "before");
    before.map();
    ASSERT_TRUE(within(5s, [&] { return capture(x_->get()).count(kMagenta) > 0; }));
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    EXPECT_TRUE(saverAboveWindowOf(kMagenta)) << "a normal window shows above the saver\n"
                                              << programOutput();

    // A window that opens while the saver runs goes under it, and the
    // keyboard stays with the saver.
    TestWindow during(x_->get(), 50, 50, 500, 300, kGreen, "during");
    during.map();
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(saverAboveWindowOf(kGreen)) << "a window mapped later shows above the saver\n"
                                            << programOutput() << wm_->logs();
    EXPECT_TRUE(program_->running()) << programOutput();

    // Nor does one that no window manager handles and that raises itself.
    TestWindow raised(x_->get(), 300, 200, 200, 200, kYellow, "raised",
                      TestWindow::Managed::NotAtAll);
    raised.map();
    EXPECT_TRUE(saverAboveWindowOf(kYellow)) << "a window raised later shows above the saver\n"
                                             << programOutput();
    expectKeyCloses("a");
}

}  // namespace
