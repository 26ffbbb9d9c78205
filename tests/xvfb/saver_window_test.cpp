// What the saver's host window tells the X server: its names, in the forms
// the window managers' conventions allow, and a keyboard grab it cannot get
// said out loud, since keys then go elsewhere.
#include "saver_fixture.h"
// After gtest, whose names the X headers' macros would clash with.
#include <X11/Xutil.h>

namespace {

using namespace x_host;

// The window's WM_NAME as UTF-8, and the encoding it was stored in.
std::pair<std::string, std::string> wmName(Display* display, Window window) {
    XTextProperty property{};
    if (!XGetWMName(display, window, &property)) return {"(none)", ""};
    char* encoding = XGetAtomName(display, property.encoding);
    std::pair<std::string, std::string> result{"(not convertible)", encoding ? encoding : ""};
    XFree(encoding);
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &property, &list, &count) == Success && count == 1)
        result.first = list[0];
    if (list) XFreeStringList(list);
    XFree(property.value);
    return result;
}

std::string utf8Property(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, utf8,
                           &type, &format, &items, &after, &data) != Success)
        return "(none)";
    std::string value =
        data && type == utf8 ? std::string(reinterpret_cast<char*>(data), items) : "(none)";
    if (data) XFree(data);
    return value;
}

const char kTitle[] = "SCRNSAVE : 回るZAVK";
const char kGrabRefused[] = "the keyboard cannot be grabbed";

TEST_F(OnXServer, TheWindowIsNamedInCompoundTextAndInUtf8) {
    startSaver();
    const std::string id = waitForWindow();
    ASSERT_FALSE(id.empty()) << programOutput();
    XConnection x(display());
    const Window window = std::stoul(id);
    const auto [name, encoding] = wmName(x.get(), window);
    EXPECT_EQ(encoding, "COMPOUND_TEXT");
    EXPECT_EQ(name, kTitle);
    EXPECT_EQ(utf8Property(x.get(), window, "_NET_WM_NAME"), kTitle);
    expectKeyCloses("a");
    EXPECT_EQ(programOutput().find(kGrabRefused), std::string::npos) << programOutput();
}

TEST_F(OnXServer, AKeyboardGrabHeldElsewhereIsReported) {
    XConnection holder(display());
    ASSERT_EQ(XGrabKeyboard(holder.get(), holder.root(), False, GrabModeAsync, GrabModeAsync,
                            CurrentTime),
              GrabSuccess);
    XSync(holder.get(), False);
    startSaver();
    ASSERT_FALSE(waitForWindow().empty()) << programOutput();
    EXPECT_TRUE(within(5s, [&] { return programOutput().find(kGrabRefused) != std::string::npos; }))
        << programOutput();
    EXPECT_TRUE(program_->running()) << programOutput();
    // The saver still closes on the mouse.
    xdotool({"mousemove", "100", "100"});
    xdotool({"mousemove", "200", "200"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << programOutput();
    EXPECT_EQ(*status, 0);
}

}  // namespace
