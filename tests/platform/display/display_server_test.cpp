// The display server a run goes to: SDL's own reading of an explicit
// SDL_VIDEODRIVER, else the compositor before the X server.
#include "display/display_server.h"

#include <gtest/gtest.h>

#include "support/environment.h"

namespace {

using platform::display::chosenDisplayServer;
using platform::display::DisplayServer;
using testing_support::ScopedVariable;

TEST(DisplayServer, ExplicitDriverFirstThenCompositorThenXServer) {
    const struct {
        const char* drivers;
        const char* wayland;
        const char* x;
        DisplayServer chosen;
    } cases[] = {
        // The first driver of the list, in any case, whatever else is set.
        {"x11", "wayland-1", ":1", DisplayServer::X},
        {"X11", nullptr, ":1", DisplayServer::X},
        {"x11,wayland", "wayland-1", ":1", DisplayServer::X},
        {"wayland", nullptr, ":1", DisplayServer::Wayland},
        {"Wayland,x11", "wayland-1", ":1", DisplayServer::Wayland},
        {"kmsdrm", "wayland-1", ":1", DisplayServer::Other},
        {",x11", nullptr, ":1", DisplayServer::Other},
        // An empty SDL_VIDEODRIVER counts as unset.
        {"", nullptr, ":1", DisplayServer::X},
        // Without one: the compositor wherever one is named, else the X server.
        {nullptr, "wayland-1", ":1", DisplayServer::Wayland},
        {nullptr, "wayland-1", nullptr, DisplayServer::Wayland},
        {nullptr, nullptr, ":1", DisplayServer::X},
        {nullptr, "", ":1", DisplayServer::X},
        {nullptr, nullptr, nullptr, DisplayServer::None},
        {nullptr, "", "", DisplayServer::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "SDL_VIDEODRIVER=" << (c.drivers ? c.drivers : "(unset)")
                     << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)")
                     << " DISPLAY=" << (c.x ? c.x : "(unset)"));
        const ScopedVariable drivers("SDL_VIDEODRIVER", c.drivers);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        const ScopedVariable x("DISPLAY", c.x);
        EXPECT_EQ(chosenDisplayServer(), c.chosen);
    }
}

}  // namespace
