// Several monitors: the saver covers every monitor of the display, the
// platform's screen is their union, and the sprites fly over all of it.
#include "saver_fixture.h"

namespace {

using namespace x_host;

constexpr int kMonitorWidth = 800;
constexpr int kMonitorHeight = 600;

class TwoMonitors : public OnXServer {
protected:
    // The last value asks for two monitors, each of the size given first.
    ServerOptions serverOptions() const override { return {kMonitorWidth, kMonitorHeight, {}, 2}; }
};

// The part of a picture that one monitor shows.
Picture monitor(const Picture& screen, int index) {
    Picture part;
    part.width = kMonitorWidth;
    part.height = kMonitorHeight;
    // Monitors lie side by side, so index 1 starts at column 800. Pixels are appended row by row,
    // the order a picture of this width needs.
    for (int y = 0; y < kMonitorHeight; ++y)
        for (int x = 0; x < kMonitorWidth; ++x)
            part.pixels.push_back(screen.at(index * kMonitorWidth + x, y));
    return part;
}

TEST_F(TwoMonitors, TheSaverCoversBothAndItsSpritesReachEach) {
    startSaver();
    const std::string window = waitForWindow();
    ASSERT_FALSE(window.empty()) << programOutput();
    const std::string geometry = xdotool({"getwindowgeometry", window});
    EXPECT_NE(geometry.find("Position: 0,0"), std::string::npos) << geometry;
    // Two monitors of 800 side by side make 1600; the height stays 600.
    EXPECT_NE(geometry.find("Geometry: 1600x600"), std::string::npos) << geometry;

    XConnection x(display());
    ASSERT_NE(x.get(), nullptr);
    // Kept across captures, because the sprites need not be on both monitors at the same moment.
    bool seen[2] = {false, false};
    long foreign = 0;
    EXPECT_TRUE(within(10s,
                       [&] {
                           const Picture screen = capture(x.get());
                           // Summed over every capture, so one wrong pixel in a single frame is
                           // enough to fail the check below.
                           foreign += screen.countOutside(frameColours());
                           // More than 10 distinct colours in a monitor's part counts as sprites
                           // having been there.
                           for (int i = 0; i < 2; ++i)
                               seen[i] = seen[i] || monitor(screen, i).colours().size() > 10;
                           return seen[0] && seen[1];
                       }))
        << "sprites on the left monitor: " << seen[0] << ", on the right one: " << seen[1] << "\n"
        << programOutput();
    EXPECT_EQ(foreign, 0) << "pixels that are not the saver's";
    expectKeyCloses("a");
}

}  // namespace
