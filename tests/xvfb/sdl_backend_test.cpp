// The saver on a bare X server: the sdl backend covers the screen with one
// window, hides the cursor over it, shows the animation, and the saver
// closes on the host's mouse and keyboard.
// The fixture first: the X headers' macros must follow the test framework's.
#include "saver_fixture.h"
// clang-format off
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>
// clang-format on

namespace {

using namespace x_host;

// True when the cursor shown at the pointer has no visible pixel.
bool cursorIsInvisible(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return false;
    bool invisible = true;
    for (int i = 0; i < image->width * image->height; ++i)
        if ((image->pixels[i] >> 24) & 0xFF) invisible = false;
    XFree(image);
    return invisible;
}

TEST_F(OnXServer, SaverCoversTheScreenHidesTheCursorAndClosesOnMouseMovement) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    XConnection x(display());
    ASSERT_NE(x.get(), nullptr);
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XFixesQueryExtension(x.get(), &eventBase, &errorBase));
    EXPECT_TRUE(within(5s, [&] { return cursorIsInvisible(x.get()); }))
        << "the X cursor still shows over the saver";
    EXPECT_TRUE(within(5s, [&] { return capture(x.get()).count(0) < 1024L * 768; }))
        << "the animation never reached the screen";
    // The first movement only takes the baseline...
    xdotool({"mousemove", "300", "300"});
    EXPECT_FALSE(program_->waitFor(700ms)) << "closed on the first movement\n" << programOutput();
    // ...a movement of 4 or more pixels from it closes the saver.
    xdotool({"mousemove", "306", "300"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the saver did not close\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

TEST_F(OnXServer, KeyPressClosesTheSaver) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    std::this_thread::sleep_for(300ms);  // the keyboard grab is in place once the window shows
    expectKeyCloses("a");
}

// A turn of the wheel closes the saver as a button does, either way.
TEST_F(OnXServer, MouseWheelClosesTheSaver) {
    for (const char* button : {"4", "5"}) {
        ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
        xdotool({"click", button});
        const auto status = program_->waitFor(5s);
        ASSERT_TRUE(status) << "the wheel (button " << button << ") did not close the saver\n"
                            << programOutput();
        EXPECT_EQ(*status, 0) << programOutput();
    }
}

TEST_F(OnXServer, TheScreenShowsTheLogoFramesInTheirOwnColours) {
    ASSERT_EQ(frameColours().size(), 256u);
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    XConnection x(display());
    ASSERT_NE(x.get(), nullptr);
    Picture screen;
    EXPECT_TRUE(within(5s,
                       [&] {
                           screen = capture(x.get());
                           return screen.colours().size() > 50;
                       }))
        << "only " << screen.colours().size() << " colours on the screen";
    EXPECT_EQ(screen.countOutside(frameColours()), 0) << "pixels in colours that no frame has";
    expectKeyCloses("a");
}

// A screen saver leaves the X server's own screen-saver timer running (the
// timer that `xset s` sets, and that a standalone saver's users rely on):
// neither suspended nor reset, it turns the server's saver on while ours runs.
TEST_F(OnXServer, TheServersOwnScreenSaverTimerKeepsRunning) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    XConnection x(display());
    ASSERT_NE(x.get(), nullptr);
    XSetScreenSaver(x.get(), 1, 0, DefaultBlanking, DefaultExposures);  // `xset s 1 0`
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    EXPECT_TRUE(within(10s,
                       [&] {
                           return XScreenSaverQueryInfo(x.get(), x.root(), info) &&
                                  info->state == ScreenSaverOn;
                       }))
        << "state " << info->state << ", idle " << info->til_or_since << " ms\n"
        << programOutput();
    XFree(info);
    expectKeyCloses();
}

}  // namespace
