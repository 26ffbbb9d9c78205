// One saver a display session: a second one on the same display finds the
// first and maps nothing; savers on two displays of one user both run.
#include "saver_fixture.h"

namespace {

using namespace x_host;

class Instances : public OnXServerForOneUser {};

TEST_F(Instances, ASecondSaverOnTheSameDisplayMapsNothingAndEndsWithZero) {
    startSaver({}, userEnvironment());
    ASSERT_FALSE(waitForWindow().empty()) << programOutput();
    TopLevelWatch watch(display());
    // The same display under another name of it is the same session.
    startSecondSaver(display() + ".0", dir_.file("second.txt"));
    const auto status = second_->waitFor(5s);
    ASSERT_TRUE(status) << "the second saver did not end";
    EXPECT_EQ(*status, 0) << testing_support::readFile(dir_.file("second.txt"));
    EXPECT_EQ(watch.mapped(), 0) << "the second saver mapped a window";
    EXPECT_TRUE(program_->running());
    expectKeyCloses("a");
}

TEST_F(Instances, SaversOnTwoDisplaysOfOneUserBothRun) {
    std::string why;
    auto other = XServer::start({}, why);
    ASSERT_TRUE(other) << why;
    startSaver({}, userEnvironment());
    ASSERT_FALSE(waitForWindow().empty()) << programOutput();
    startSecondSaver(other->display(), dir_.file("second.txt"));
    XConnection x(other->display());
    ASSERT_NE(x.get(), nullptr);
    EXPECT_TRUE(within(5s, [&] { return showsSprites(capture(x.get())); }))
        << "no saver on the second display\n"
        << testing_support::readFile(dir_.file("second.txt"));
    EXPECT_TRUE(program_->running());
    EXPECT_TRUE(second_->running());
    expectKeyCloses("a");
}

}  // namespace
