// The unlock prompt on a real X server, driven as a user would: the mouse
// brings the prompt up, the keyboard types into it, a wrong password shows
// the notice and the right one ends the saver.
#include "saver_fixture.h"
#include "support/control_ini.h"

#include <filesystem>
#include <string>

namespace {

using namespace x_host;

class UnlockOnXServer : public OnXServer {};

TEST_F(UnlockOnXServer, MouseBringsThePromptAndOnlyTheRightPasswordEndsTheSaver) {
    std::filesystem::create_directories(dir_.file("windows"));
    // Protection on, with the stored form of the password "k9!".
    testing_support::writeFile(dir_.file("windows") + "/control.ini",
                               testing_support::controlIni("1", "h#R"));
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    std::this_thread::sleep_for(300ms);  // the keyboard grab is in place once the window shows

    xdotool({"mousemove", "300", "300"});
    xdotool({"mousemove", "310", "300"});
    ASSERT_TRUE(becomes("template=2001", 1)) << "no prompt after the movement\n" << programOutput();

    xdotool({"type", "--delay", "30", "wrong"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(becomes("template=2002", 1)) << "no notice after a wrong password\n"
                                             << programOutput();
    xdotool({"key", "Return"});
    // The notice and the prompt go; the saver runs on.
    ASSERT_TRUE(becomes("window-hide", 2)) << programOutput();
    EXPECT_FALSE(program_->waitFor(500ms)) << "the saver closed after a wrong password\n"
                                           << programOutput();

    xdotool({"key", "a"});
    ASSERT_TRUE(becomes("template=2001", 2)) << "no new prompt on the next key\n"
                                             << programOutput();
    xdotool({"type", "--delay", "30", "k9!"});
    xdotool({"key", "Return"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the right password did not end the saver\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
    // What was typed into the field is in neither the trace nor the output.
    const std::string written =
        testing_support::readFile(trace_) + testing_support::readFile(dir_.file("output.txt"));
    for (const char* typed : {"wrong", "WRONG", "k9!", "K9!", "h#R"})
        EXPECT_EQ(written.find(typed), std::string::npos) << typed;
}

}  // namespace
