// Configuration mode on a real X server: the settings dialog shows in a
// normal window at the platform screen's size, a password set there from the
// keyboard is the one the saver then asks for, and closing the host window
// closes the dialog that is active.
#include "saver_fixture.h"

#include <X11/Xatom.h>

#include <filesystem>
#include <string>

namespace {

using namespace x_host;

constexpr uint32_t kDesktopColour = 0x008080;

class ConfigureOnXServer : public OnXServer {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OnXServer::SetUp());
        if (IsSkipped()) return;
        std::filesystem::create_directories(dir_.file("windows"));
    }

    // Starts `talmir /c` and waits for its window; its X id, or 0.
    Window startConfiguring(const std::vector<std::string>& options = {"--backend=sdl"}) {
        startSaver(options, {}, {"/c"});
        const std::string id = waitForWindow();
        if (id.empty()) return 0;
        if (!becomes("template=2003", 1)) return 0;
        xdotool({"mousemove", "--window", id, "10", "10"});
        xdotool({"windowfocus", "--sync", id});
        return std::stoul(id);
    }

    std::string controlIni() const {
        return testing_support::readFile(dir_.file("windows") + "/control.ini");
    }

    // What a window manager sends when the user closes a window.
    void askToClose(Display* x, Window window) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(x, window, False, NoEventMask, &e);
        XFlush(x);
    }
};

TEST_F(ConfigureOnXServer, TheDialogShowsInANormalWindowAndThePasswordSetThereIsAskedForLater) {
    const Window window = startConfiguring();
    ASSERT_NE(window, 0u) << programOutput();
    XConnection x(display());
    ASSERT_NE(x.get(), nullptr);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.get(), window, &attributes));
    EXPECT_FALSE(attributes.override_redirect) << "not a normal window";
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);
    // The desktop around the dialog, which its template puts at 34,32
    // dialog units: its frame's corner at 68,64 in pixels of the built-in font.
    Picture picture;
    EXPECT_TRUE(within(5s, [&] {
        picture = capture(x.get(), window);
        return picture.width == 640 && picture.at(5, 5) == kDesktopColour &&
               picture.at(100, 100) != kDesktopColour;
    })) << programOutput();
    EXPECT_EQ(picture.at(67, 100), kDesktopColour);
    EXPECT_NE(picture.at(68, 100), kDesktopColour);
    EXPECT_EQ(picture.at(100, 63), kDesktopColour);
    EXPECT_NE(picture.at(100, 64), kDesktopColour);
    EXPECT_EQ(picture.at(630, 470), kDesktopColour);

    // Protection on, the change dialog, a password twice, OK in both.
    xdotool({"key", "alt+r"});
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(becomes("template=2000", 1)) << programOutput();
    xdotool({"type", "--delay", "30", "Kite5"});
    xdotool({"key", "Tab"});
    xdotool({"type", "--delay", "30", "kite5"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(becomes("window-hide", 1)) << programOutput();
    xdotool({"key", "Return"});
    auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "configuration mode did not end on OK\n" << programOutput();
    EXPECT_EQ(*status, 1) << programOutput();
    EXPECT_NE(controlIni().find("PWProtected=1"), std::string::npos) << controlIni();

    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    std::this_thread::sleep_for(300ms);  // the keyboard grab is in place once the window shows
    xdotool({"key", "a"});
    ASSERT_TRUE(becomes("template=2001", 1)) << programOutput();
    xdotool({"type", "--delay", "30", "KITE5"});
    xdotool({"key", "Return"});
    status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the password set in configuration mode did not end the saver\n"
                        << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

TEST_F(ConfigureOnXServer, ClosingTheHostWindowClosesTheActiveDialogAndStoresNothing) {
    testing_support::writeFile(dir_.file("windows") + "/control.ini",
                               "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n");
    const Window window = startConfiguring({"--backend=sdl", "--screen=800x600"});
    ASSERT_NE(window, 0u) << programOutput();
    XConnection x(display());
    ASSERT_NE(x.get(), nullptr);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(x.get(), window, &attributes));
    EXPECT_EQ(attributes.width, 800);
    EXPECT_EQ(attributes.height, 600);
    xdotool({"key", "alt+s"});
    ASSERT_TRUE(becomes("template=2000", 1)) << programOutput();
    // The first close ends the change dialog only; the settings stay.
    askToClose(x.get(), window);
    ASSERT_TRUE(becomes("window-hide", 1)) << programOutput();
    EXPECT_FALSE(program_->waitFor(500ms)) << "closed both dialogs at once\n" << programOutput();
    askToClose(x.get(), window);
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "closing the host window did not end configuration mode\n"
                        << programOutput();
    EXPECT_EQ(*status, 1) << programOutput();
    EXPECT_EQ(controlIni(), "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n");
}

}  // namespace
