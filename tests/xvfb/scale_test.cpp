// Large screens: each platform pixel shows as N x N host pixels, 2 x 2 by
// default from 2160 host rows up, with the pointer's positions mapped back;
// --scale=1 keeps one host pixel for each.
#include "saver_fixture.h"
#include "support/scenario.h"

#include <X11/Xatom.h>

#include <sstream>
#include <vector>

namespace {

using namespace x_host;

class OnA4KScreen : public OnXServer {
protected:
    ServerOptions serverOptions() const override { return {3840, 2160, {}}; }

    // The platform screen's rectangle, from the trace of the ended run.
    std::string platformScreen() const {
        std::istringstream trace(testing_support::readFile(trace_));
        std::string line;
        while (std::getline(trace, line))
            if (line.find(" window-show ") != std::string::npos) {
                const size_t at = line.find("rect=");
                return line.substr(at + 5, line.find(' ', at) - at - 5);
            }
        return "(no window shown)";
    }
};

// True when every 2 x 2 block of the picture, from (0, 0) on, is one colour.
bool inTwoByTwoBlocks(const Picture& p) {
    for (int y = 0; y + 1 < p.height; y += 2)
        for (int x = 0; x + 1 < p.width; x += 2) {
            const uint32_t c = p.at(x, y);
            if (p.at(x + 1, y) != c || p.at(x, y + 1) != c || p.at(x + 1, y + 1) != c) return false;
        }
    return true;
}

// The animation shows, each platform pixel as 2 x 2, in several frames one
// after another (a frame the server enlarges wrongly, or half of one, would
// break the blocks).
void expectSpritesInTwoByTwoBlocks(const std::string& display, const std::string& output) {
    XConnection x(display);
    ASSERT_NE(x.get(), nullptr);
    // A capture may land between the requests of one frame's picture (a
    // picture put without shared memory goes in pieces, cut at any row):
    // such a torn picture is taken again, a picture that is never in
    // blocks fails.
    for (int frame = 0; frame < 3; ++frame) {
        Picture screen;
        ASSERT_TRUE(within(5s,
                           [&] {
                               screen = capture(x.get());
                               return showsSprites(screen) && inTwoByTwoBlocks(screen);
                           }))
            << "platform pixels are not shown as 2 x 2\n"
            << output;
        std::this_thread::sleep_for(120ms);
    }
}

TEST_F(OnA4KScreen, TheDefaultShowsEachPixelAsTwoByTwoAndMapsThePointerBack) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    ASSERT_NO_FATAL_FAILURE(expectSpritesInTwoByTwoBlocks(display(), programOutput()));

    // The saver closes at 4 platform pixels from its baseline: 8 host pixels.
    xdotool({"mousemove", "1000", "1000"});
    EXPECT_FALSE(program_->waitFor(500ms)) << programOutput();
    xdotool({"mousemove", "1006", "1000"});
    EXPECT_FALSE(program_->waitFor(500ms)) << "closed at 3 platform pixels\n" << programOutput();
    xdotool({"mousemove", "1010", "1000"});
    const auto status = program_->waitFor(5s);
    ASSERT_TRUE(status) << "did not close at 5 platform pixels\n" << programOutput();
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(platformScreen(), "0,0,1920,1080");
}

TEST_F(OnA4KScreen, ScaleOneKeepsOneHostPixelForEach) {
    startSaver({"--scale=1"});
    ASSERT_FALSE(waitForWindow().empty()) << programOutput();
    expectKeyCloses("a");
    EXPECT_EQ(platformScreen(), "0,0,3840,2160");
}

// Below 2160 rows, the desktop's own scale: Xft.dpi in the server's resource
// database, GDK_SCALE before it, and --scale before both.
class OnAFullHdScreen : public OnA4KScreen {
protected:
    ServerOptions serverOptions() const override { return {1920, 1080, {}}; }

    void setResources(const std::string& resources) {
        XConnection x(display());
        ASSERT_NE(x.get(), nullptr);
        XChangeProperty(x.get(), x.root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(resources.data()),
                        static_cast<int>(resources.size()));
        XSync(x.get(), False);
    }
};

TEST_F(OnAFullHdScreen, TheDesktopsScaleComesBeforeTheRows) {
    ASSERT_NO_FATAL_FAILURE(setResources("Xft.antialias:\t1\nXft.dpi:\t192\n"));
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> environment;
        const char* screen;
    } cases[] = {
        {{}, {}, "0,0,960,540"},
        {{}, {"GDK_SCALE=1"}, "0,0,1920,1080"},
        {{"--scale=1"}, {"GDK_SCALE=2"}, "0,0,1920,1080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        startSaver(c.options, c.environment);
        ASSERT_FALSE(waitForWindow().empty()) << programOutput();
        expectKeyCloses("a");
        EXPECT_EQ(platformScreen(), c.screen);
    }
}

// A server without shared memory (as for a client on another machine), or
// without RENDER to enlarge the picture: the saver shows it its other way.
class OnA4KScreenWithout : public OnA4KScreen, public ::testing::WithParamInterface<const char*> {
protected:
    ServerOptions serverOptions() const override {
        return {3840, 2160, {"-extension", GetParam()}};
    }
};

TEST_P(OnA4KScreenWithout, TheExtensionStillShowsTheSpritesAsTwoByTwo) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    ASSERT_NO_FATAL_FAILURE(expectSpritesInTwoByTwoBlocks(display(), programOutput()));
    expectKeyCloses("a");
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, OnA4KScreenWithout, ::testing::Values("MIT-SHM", "RENDER"),
                         [](const auto& info) {
                             return std::string(info.param) == "MIT-SHM" ? "SharedMemory"
                                                                         : "Render";
                         });

}  // namespace
