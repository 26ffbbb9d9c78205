// The shared rules of host input: the motion that reports the program's own
// warp is not the user's; a press moves the cursor to it first.
#include "display/host_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform.h"

namespace {

using platform::display::HeldKeys;
using platform::display::HostInput;
using platform::display::InputEvent;
using platform::display::MouseButton;
using platform::display::Press;
using Kind = InputEvent::Kind;

class HostInputTest : public ::testing::Test {
protected:
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const InputEvent& e : got_) out.push_back(e.kind);
        return out;
    }

    std::vector<InputEvent> got_;
    POINT cursor_{10, 10};
    HostInput input_{[this](const InputEvent& e) { got_.push_back(e); },
                     [this] { return cursor_; }};
};

TEST_F(HostInputTest, TheReportOfAWarpAndThoseBeforeItMakeNoMove) {
    input_.warpedTo(20, 20);
    input_.warpedTo(30, 30);
    input_.warpedTo(40, 40);
    // The host folded the first two reports into the second.
    EXPECT_FALSE(input_.moveTo(30, 30));
    EXPECT_TRUE(input_.moveTo(20, 20)) << "a report taken is the user's after it";
    EXPECT_FALSE(input_.moveTo(40, 40));
    EXPECT_FALSE(input_.moveTo(10, 10)) << "where the cursor already is";
    input_.warpedTo(50, 50);
    input_.forgetWarps();
    EXPECT_TRUE(input_.moveTo(50, 50));
    ASSERT_EQ(got_.size(), 2u);
    EXPECT_EQ(got_[0].x, 20);
    EXPECT_EQ(got_[1].y, 50);
}

TEST_F(HostInputTest, APressElsewhereMovesTheCursorFirst) {
    input_.button(MouseButton::Right, Press::Down, 15, 12, HeldKeys{.shift = true});
    input_.button(MouseButton::Right, Press::Up, 10, 10, HeldKeys{});
    EXPECT_EQ(kinds(), (std::vector{Kind::MouseMove, Kind::ButtonDown, Kind::ButtonUp}));
    EXPECT_EQ(got_[0].x, 15);
    EXPECT_EQ(got_[0].y, 12);
    EXPECT_EQ(got_[1].button, MouseButton::Right);
    EXPECT_TRUE(got_[1].shift);
    EXPECT_FALSE(got_[2].shift);
}

}  // namespace
