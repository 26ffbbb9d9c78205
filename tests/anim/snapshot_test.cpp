// The whole program, headless: what its screen shows after a fixed stretch of
// virtual time.
#include <gtest/gtest.h>

#include <set>

#include "anim_support.h"
#include "support/picture.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::readFile;
using testing_support::Scenario;
using testing_support::TempDir;

struct Snapshot {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
    std::string bytes;          // the file as written
};

// Runs the program to the end of its virtual time and reads back the snapshot it wrote. The
// temporary directory lives until the return, so the file is loaded into memory before it goes.
Snapshot RunSaver(const std::string& screen, uint32_t tick, const std::string& display,
                  int runForMs = 3000) {
    TempDir dir;
    std::string path = dir.file("screen.png");
    Scenario scenario;
    scenario.withScript = false;
    scenario.options = {"--screen=" + screen, "--tick=" + std::to_string(tick),
                        "--display=" + display, "--run-for=" + std::to_string(runForMs),
                        "--snapshot=" + path};
    testing_support::RunResult result = testing_support::runProgram(scenario);
    EXPECT_EQ(result.exitCode, 3) << result.standardError;  // stopped by --run-for

    Snapshot shot;
    shot.bytes = readFile(path);
    testing_support::Picture picture = testing_support::pictureOf(shot.bytes);
    // The function returns a value, so a fatal assertion cannot be used here. The failure is
    // recorded and the caller gets a shot with width 0 and no pixels.
    if (picture.empty()) {
        ADD_FAILURE() << "no readable snapshot for " << screen << " " << display;
        return shot;
    }
    shot.width = picture.width;
    shot.height = picture.height;
    shot.rgb = std::move(picture.rgb);
    return shot;
}

TEST(SnapshotTest, AGivenTickShowsTheSamePicturesEveryRunOnEitherDisplay) {
    Snapshot first = RunSaver("640x480", 4321, "palette");
    Snapshot again = RunSaver("640x480", 4321, "palette");
    Snapshot trueColour = RunSaver("640x480", 4321, "truecolor");
    Snapshot otherTick = RunSaver("640x480", 4322, "palette");
    // Stops here when the first run gave no picture; otherwise empty snapshots would count as
    // equal below.
    ASSERT_EQ(first.width, 640);
    ASSERT_EQ(first.height, 480);
    // The same display must repeat the file byte for byte, whereas the two displays are held to
    // equal pixels alone.
    EXPECT_EQ(first.bytes, again.bytes);
    EXPECT_EQ(first.rgb, trueColour.rgb);
    // One tick more is another seed, so the motion has to differ.
    EXPECT_NE(first.rgb, otherTick.rgb);
}

TEST(SnapshotTest, TheScreenShowsSpritesInTheFramesColoursOnBlack) {
    DibImage frame;
    ASSERT_EQ(frame.LoadDibResource(anim_test::kProgram, 1001), 1);
    std::set<uint32_t> table;
    for (int i = 0; i < 256; ++i) {
        RGBQUAD c = anim_test::ColourEntry(frame, i);
        table.insert((uint32_t(c.rgbRed) << 16) | (uint32_t(c.rgbGreen) << 8) | c.rgbBlue);
    }
    for (const char* screen : {"640x480", "1920x1080", "3840x2160"}) {
        Snapshot shot = RunSaver(screen, 77, "palette");
        size_t lit = 0;
        std::set<uint32_t> seen;
        for (uint32_t p : shot.rgb) {
            // Black is the background and is left out of both the count and the colours.
            if (p == 0) continue;
            ++lit;
            seen.insert(p);
        }
        // The same floor of 24,000 pixels holds for the three screens.
        EXPECT_GT(lit, 12u * 2000u) << screen;
        EXPECT_GT(seen.size(), 100u) << screen;
        // A blended or wrongly mapped pixel would give a colour that the bitmap's table lacks.
        for (uint32_t colour : seen) EXPECT_TRUE(table.count(colour)) << screen << ": " << colour;
    }
}

}  // namespace
