// Keys on a real X server, pressed by their key codes as a user's keyboard
// sends them: every key closes the saver, and with a Japanese layout the
// password prompt takes the characters printed on the user's keys.
#include <filesystem>
#include <string>

#include "saver_fixture.h"

namespace {

using namespace x_host;

class KeysOnXServer : public OnXServer {
protected:
    // Sets the server's layout as a user would, while the saver runs.
    void setLayout(const std::string& layout) {
        const auto setxkbmap = findExecutable("setxkbmap");
        if (!setxkbmap) GTEST_SKIP() << "needs setxkbmap (package x11-xkb-utils) on the PATH";
        server_->runTool({*setxkbmap, layout});
        const std::string query = server_->runTool({*setxkbmap, "-query"});
        ASSERT_NE(query.find("layout:     " + layout), std::string::npos) << query;
    }
    void typeQuoteAtOnJapaneseKeys();
    void protectWith(const std::string& stored) {
        std::filesystem::create_directories(dir_.file("windows"));
        testing_support::writeFile(
            dir_.file("windows") + "/control.ini",
            "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n"
            "[\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x20\x83\x5a\x81\x5b\x83\x6f\x81\x5b]\r\n"
            "\x83\x70\x83\x58\x83\x8f\x81\x5b\x83\x68=" +
                stored + "\r\n");
    }
};

// Keys that once made no key message at all, and so left the saver running.
TEST_F(KeysOnXServer, EveryKindOfKeyClosesTheSaver) {
    const struct {
        const char* keycode;
        const char* what;
    } keys[] = {
        {"20", "minus"},       {"61", "slash"},    {"66", "Caps Lock"},    {"77", "Num Lock"},
        {"86", "keypad plus"}, {"87", "keypad 1"}, {"133", "Super"},       {"135", "Menu"},
        {"107", "Print"},      {"191", "F13"},     {"121", "volume mute"}, {"100", "変換"},
        {"49", "半角/全角"},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.what);
        ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
        if (std::string(key.keycode) == "49") {
            ASSERT_NO_FATAL_FAILURE(setLayout("jp"));
        }
        std::this_thread::sleep_for(300ms);  // the keyboard grab is in place once the window shows
        ASSERT_NO_FATAL_FAILURE(expectKeyCloses(key.keycode));
    }
}

// "mc" is the stored form of the password '"@' (as the program's own
// change-password dialog writes it).
constexpr const char* kStoredQuoteAt = "mc";

// Brings up the prompt and types the password by the keys that show '"@'
// on the Japanese keyboard: Shift+2, and the key right of P (on a US one
// they give '@' and '[').
void KeysOnXServer::typeQuoteAtOnJapaneseKeys() {
    xdotool({"mousemove", "300", "300"});
    xdotool({"mousemove", "330", "310"});
    ASSERT_TRUE(becomes("template=2001", 1)) << "no prompt after the movement\n" << programOutput();
    xdotool({"key", "shift+11"});
    xdotool({"key", "34"});
    xdotool({"key", "Return"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the password as the user read it was refused\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

TEST_F(KeysOnXServer, AJapaneseLayoutTypesWhatItsKeysShow) {
    protectWith(kStoredQuoteAt);
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    // Set after the start: the program follows the change.
    ASSERT_NO_FATAL_FAILURE(setLayout("jp"));
    std::this_thread::sleep_for(300ms);
    typeQuoteAtOnJapaneseKeys();
}

// The compositor, shown on the X server, takes its keymap from there and
// hands it to its clients.
TEST_F(KeysOnXServer, UnderAWaylandCompositorTheLayoutIsTheCompositors) {
    ASSERT_NO_FATAL_FAILURE(setLayout("jp"));
    std::string why;
    const auto compositor = Compositor::start(*server_, 800, 600, why);
    if (!compositor && why.rfind("needs ", 0) == 0) GTEST_SKIP() << why;
    ASSERT_TRUE(compositor) << why;
    protectWith(kStoredQuoteAt);
    trace_ = dir_.file("trace.txt");
    program_.emplace(std::vector<std::string>{TALMIR_EXE, "--windir=" + dir_.file("windows"),
                                              "--trace=" + trace_, "/s"},
                     compositor->clientEnvironment(), dir_.file("output.txt"));
    ASSERT_TRUE(becomes("window-show", 1)) << programOutput() << compositor->logs();
    typeQuoteAtOnJapaneseKeys();
    program_.reset();
}

}  // namespace
