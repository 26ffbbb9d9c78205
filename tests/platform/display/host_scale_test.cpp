// The scale a platform pixel takes when the command line does not say: the
// desktop's own setting first, then the display's rows.
#include "display/host_scale.h"

#include <gtest/gtest.h>

#include <string>

#include "support/environment.h"

namespace {

using platform::display::defaultHostScale;
using platform::display::DesktopScaleSettings;
using platform::display::hostScale;
using testing_support::ScopedVariable;

TEST(HostScale, DesktopSettingComesBeforeTheRowRule) {
    const struct {
        const char* gdkScale;
        const char* resources;
        int rows;
        int scale;
    } cases[] = {
        // Nothing set: 2 from 2160 rows up.
        {nullptr, "", 1080, 1},
        {nullptr, "", 2159, 1},
        {nullptr, "", 2160, 2},
        {nullptr, "", 0, 1},
        // GDK_SCALE, a whole number from 1 up, wins over everything else.
        {"2", "Xft.dpi:\t96\n", 1080, 2},
        {"1", "", 2160, 1},
        {"3", "", 1080, 3},
        {"64", "", 1080, 8},
        // ... and is passed over when it is no such number.
        {"0", "Xft.dpi:\t192\n", 1080, 2},
        {"1.5", "", 2160, 2},
        {"-2", "", 1080, 1},
        {"", "", 1080, 1},
        {"2x", "", 1080, 1},
        // Xft.dpi over 96, rounded, at least 1: a 96-dpi desktop on a 4K display keeps 1.
        {nullptr, "Xft.dpi:\t96\n", 2160, 1},
        {nullptr, "Xft.dpi:\t192\n", 1080, 2},
        {nullptr, "Xft.dpi: 144\n", 1080, 2},
        {nullptr, "Xft.dpi:\t120\n", 2160, 1},
        {nullptr, "Xft.dpi:\t288.0\n", 1080, 3},
        {nullptr, "Xft.dpi:\t30\n", 2160, 1},
        {nullptr, "Xft.dpi:\t10000\n", 1080, 8},
        // Found among other resources, by its exact name, the last line winning.
        {nullptr, "Xcursor.size:\t48\nXft.dpi:\t192\nXft.hinting:\t1\n", 1080, 2},
        {nullptr, "Xft.dpi:\t96\nXft.dpi:\t192", 1080, 2},
        {nullptr, "Xft.dpiX:\t192\n*dpi:\t192\n", 1080, 1},
        // A value that is no positive number leaves the row rule.
        {nullptr, "Xft.dpi:\t0\n", 2160, 2},
        {nullptr, "Xft.dpi:\tlarge\n", 1080, 1},
        {nullptr, "Xft.dpi:\n", 2160, 2},
        {nullptr, "Xft.dpi:\tnan\n", 1080, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "GDK_SCALE=" << (c.gdkScale ? c.gdkScale : "(unset)")
                                        << " resources=\"" << c.resources << "\" rows=" << c.rows);
        EXPECT_EQ(defaultHostScale(DesktopScaleSettings{c.gdkScale, c.resources}, c.rows), c.scale);
    }
}

// The command line's scale stands without a look at the desktop, whose
// resources may be a connection to the X server away; else $GDK_SCALE and
// the resources are those defaultHostScale is given.
TEST(HostScale, GivenScaleSkipsTheDesktopAndItsResources) {
    int reads = 0;
    const auto resources = [&reads] {
        ++reads;
        return std::string("Xft.dpi:\t192\n");
    };
    {
        const ScopedVariable gdk("GDK_SCALE", "3");
        EXPECT_EQ(hostScale(1, 2160, resources), 1);
        EXPECT_EQ(reads, 0);
        EXPECT_EQ(hostScale(std::nullopt, 1080, resources), 3);
    }
    const ScopedVariable gdk("GDK_SCALE", nullptr);
    EXPECT_EQ(hostScale(std::nullopt, 1080, resources), 2);
    EXPECT_EQ(hostScale(std::nullopt, 2160, [] { return std::string(); }), 2);
}

}  // namespace
