// The unlock prompt in the whole program, headless: what the user's input
// does to the prompt and the notice, read from the exit status, the event
// trace and snapshots of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "password/encoding.h"
#include "support/control_ini.h"
#include "support/picture.h"
#include "support/scenario.h"
#include "support/temp_dir.h"

namespace {

using testing_support::RunResult;
using testing_support::Scenario;
using testing_support::TempDir;

constexpr int kClosed = 0;
constexpr int kRunsOn = 3;  // the script ran out with the saver still up

const char* const kPassword = "Talmir7";

std::string stored(std::string typed) {
    EncodePassword(typed.data());
    return typed;
}

struct Setup {
    const char* flag = "1";
    const char* password = kPassword;  // as typed; null: none stored
};

RunResult run(const Setup& setup, const std::string& script, TempDir& windir,
              std::vector<std::string> options = {}) {
    const std::string storedForm = setup.password ? stored(setup.password) : "";
    testing_support::writeFile(
        windir.file("control.ini"),
        testing_support::controlIni(setup.flag, setup.password ? storedForm.c_str() : nullptr));
    Scenario s;
    s.windowsDirectory = windir.path().string();
    s.options = std::move(options);
    s.script = script;
    return testing_support::runProgram(s);
}

RunResult run(const Setup& setup, const std::string& script) {
    TempDir windir;
    return run(setup, script, windir);
}

// The dialogs shown and hidden, in order: "2001+" when the prompt shows,
// "2001-" when it goes; the saver window's own hide is "saver-".
std::string dialogStory(const RunResult& r) {
    std::vector<std::pair<std::string, std::string>> shown;  // hwnd, template
    std::string saver;
    std::string story;
    for (const auto& line : r.trace) {
        if (line.event == "window-show" && line.field("class") == "WindowsScreenSaverClass")
            saver = line.field("hwnd");
        if (line.event == "dialog-show") {
            shown.emplace_back(line.field("hwnd"), line.field("template"));
            story += line.field("template") + "+ ";
        }
        if (line.event == "window-hide") {
            const std::string hwnd = line.field("hwnd");
            if (hwnd == saver) story += "saver- ";
            for (auto it = shown.rbegin(); it != shown.rend(); ++it)
                if (it->first == hwnd) {
                    story += it->second + "- ";
                    shown.erase(std::next(it).base());
                    break;
                }
        }
    }
    if (!story.empty()) story.pop_back();
    return story;
}

// Qualifying input: a key press on the saver.
const char* const kWake = "key Space\nwait 100\n";

struct Case {
    const char* name;
    Setup setup;
    std::string script;  // after the first qualifying input
    int exitCode;
    const char* story;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class UnlockPrompt : public ::testing::TestWithParam<Case> {};

TEST_P(UnlockPrompt, Story) {
    const Case& c = GetParam();
    const RunResult r = run(c.setup, std::string(kWake) + c.script);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.standardError;
    EXPECT_EQ(dialogStory(r), c.story);
    // No key of any story opens help: the prompt leaves F1's message alone.
    EXPECT_TRUE(r.events("help").empty());
}

const char* const kTwenty = "abcdefghijKLMNOPQRST";

INSTANTIATE_TEST_SUITE_P(
    Saver, UnlockPrompt,
    ::testing::Values(
        Case{"ProtectionOffClosesWithoutPrompt", {"0"}, "", kClosed, "saver-"},
        Case{"MissingFlagClosesWithoutPrompt", {nullptr}, "", kClosed, "saver-"},
        Case{
            "RightPasswordCloses", {}, "type Talmir7\nkey Return\n", kClosed, "2001+ 2001- saver-"},
        Case{"OtherLetterCaseCloses",
             {},
             "type tALMIR7\nkey Return\n",
             kClosed,
             "2001+ 2001- saver-"},
        Case{"OkButtonByKeyboardCloses",
             {},
             "type TALMIR7\nkey Tab\nkey Space\n",
             kClosed,
             "2001+ 2001- saver-"},
        Case{"NoStoredPasswordEmptyEntryCloses",
             {"1", nullptr},
             "key Return\n",
             kClosed,
             "2001+ 2001- saver-"},
        Case{"NoStoredPasswordAnyEntryIsWrong",
             {"1", nullptr},
             "type x\nkey Return\n",
             kRunsOn,
             "2001+ 2002+"},
        Case{"WrongPasswordShowsNoticeOverPrompt",
             {},
             "type Talmir\nkey Return\nwait 500\n",
             kRunsOn,
             "2001+ 2002+"},
        // The notice's OK ends the prompt too; the next input opens a new one,
        // empty: the right password alone unlocks it.
        Case{"NoticeOkEndsPromptAndSaverRunsOn",
             {},
             "type wrong\nkey Return\nwait 100\nkey Return\nwait 500\n",
             kRunsOn,
             "2001+ 2002+ 2002- 2001-"},
        Case{"NextInputOpensNewEmptyPrompt",
             {},
             "type wrong\nkey Return\nwait 100\nkey Return\nwait 500\nkey Space\nwait 100\n"
             "type Talmir7\nkey Return\n",
             kClosed,
             "2001+ 2002+ 2002- 2001- 2001+ 2001- saver-"},
        Case{"EmptyEntryIsWrongWhenAPasswordIsStored",
             {},
             "key Return\nwait 100\n",
             kRunsOn,
             "2001+ 2002+"},
        Case{"FieldTakesTwentyBytes",
             {"1", kTwenty},
             std::string("type ") + kTwenty + "\nkey Return\n",
             kClosed,
             "2001+ 2001- saver-"},
        // Had the 21st and 22nd been taken, one Backspace would leave twenty.
        Case{"FieldRefusesTheTwentyFirstByte",
             {"1", kTwenty},
             std::string("type ") + kTwenty + "UV\nkey Backspace\nkey Return\nwait 100\n",
             kRunsOn,
             "2001+ 2002+"},
        Case{"EscapeKeepsTheSaver", {}, "key Escape\nwait 500\n", kRunsOn, "2001+ 2001-"},
        Case{"CancelKeepsTheSaver",
             {},
             "type Talmir7\nkey Tab\nkey Tab\nkey Space\nwait 500\n",
             kRunsOn,
             "2001+ 2001-"},
        Case{"PromptAgainAfterCancel",
             {},
             "key Escape\nwait 100\nkey Space\nwait 100\ntype Talmir7\nkey Return\n",
             kClosed,
             "2001+ 2001- 2001+ 2001- saver-"},
        // Neither key reaches the field or ends the prompt.
        Case{"F1DoesNothing",
             {},
             "key F1\nwait 200\ntype Talmir7\nkey Return\n",
             kClosed,
             "2001+ 2001- saver-"},
        Case{"AltF4DoesNothing",
             {},
             "key Alt+F4\nwait 200\ntype Talmir7\nkey Return\n",
             kClosed,
             "2001+ 2001- saver-"},
        Case{"PromptSwallowsSwitchingAndClosing",
             {},
             "syscommand 0xF040\nsyscommand 0xF050\nsyscommand 0xF060\nsyscommand 0xF130\n"
             "syscommand 0xF150\nwait 200\ntype Talmir7\nkey Return\n",
             kClosed,
             "2001+ 2001- saver-"},
        Case{"NoticeSwallowsSwitchingButNotClosing",
             {},
             "type wrong\nkey Return\nwait 100\nsyscommand 0xF040\nsyscommand 0xF050\n"
             "syscommand 0xF130\nsyscommand 0xF150\nwait 200\n",
             kRunsOn,
             "2001+ 2002+"},
        Case{"NoticeClosedFromItsSystemMenuEndsThePrompt",
             {},
             "type wrong\nkey Return\nwait 100\nsyscommand close\nwait 200\n",
             kRunsOn,
             "2001+ 2002+ 2002- 2001-"}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is read from the file at each attempt: switched off by another
// program while the prompt is open, it lets the next input close the saver.
TEST(UnlockPromptFlag, SwitchedOffWhileRunningCountsAtTheNextAttempt) {
    TempDir windir;
    const std::string off = windir.file("off.ini");
    testing_support::writeFile(off, testing_support::controlIni("0", stored(kPassword).c_str()));
    const RunResult r = run({},
                            std::string(kWake) + "copy " + off + " " + windir.file("control.ini") +
                                "\nwait 100\nkey Escape\n" + "wait 200\n" + kWake,
                            windir);
    EXPECT_EQ(r.exitCode, kClosed) << r.standardError;
    EXPECT_EQ(dialogStory(r), "2001+ 2001- saver-");
    const auto* copied = r.first("script-copy");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->field("ok"), "1");
}

TEST(UnlockPromptLook, CentredWithTheProductTitleAndOwnedBySaverThenPrompt) {
    const RunResult r = run({}, std::string(kWake) + "type x\nkey Return\nwait 100\n");
    const auto dialogs = r.events("dialog-show");
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].field("caption"), "HOLMVRATIK");
    EXPECT_EQ(dialogs[0].field("owner"), r.first("window-show")->field("hwnd"));
    // The notice shows before it takes the product title.
    EXPECT_EQ(dialogs[1].field("caption"), "ホルムヴラティクスクリーンセーバー");
    EXPECT_EQ(dialogs[1].field("owner"), dialogs[0].field("hwnd"));
}

// While the prompt is up the animation goes on around it and never over it.
// The snapshots are 1060 ms apart, two whole blink periods of the caret, so
// the caret is in the same phase in both.
TEST(UnlockPromptLook, AnimationRunsAroundThePromptAndNeverOverIt) {
    TempDir windir;
    const std::string a = windir.file("a.png"), b = windir.file("b.png");
    const RunResult r = run(
        {}, std::string(kWake) + "wait 500\nsnapshot " + a + "\nwait 1060\nsnapshot " + b + "\n",
        windir);
    ASSERT_EQ(r.exitCode, kRunsOn) << r.standardError;
    const auto first = testing_support::readPicture(a), second = testing_support::readPicture(b);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // 185 x 96 dialog units are 370 x 192 pixels inside a 4-pixel modal frame
    // and an 18-pixel caption: 378 x 218, centred on 640 x 480.
    const int left = 131, top = 131, right = 509, bottom = 349;
    long insideChanged = 0, outsideChanged = 0;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x) {
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            if (first.at(x, y) != second.at(x, y)) ++(inside ? insideChanged : outsideChanged);
        }
    EXPECT_EQ(insideChanged, 0);
    EXPECT_GT(outsideChanged, 1000);
    // The prompt is drawn there: its white client area, not the black saver.
    EXPECT_EQ(first.at(left + 30, top + 100), 0xFFFFFFu);
}

// The prompt shows its arrow where it stands under the cursor; once it goes,
// the saver under the cursor hides it again at once, before any movement,
// whether the prompt was cancelled or ended after the notice.
TEST(UnlockPromptLook, TheCursorHidesAgainOnceThePromptGoes) {
    const char* const endings[] = {"key Escape\nwait 100\n",
                                   "type wrong\nkey Return\nwait 100\nkey Return\nwait 100\n"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        const RunResult r = run({}, std::string(kWake) + ending);
        ASSERT_EQ(r.exitCode, kRunsOn) << r.standardError;
        std::string story;
        for (const auto& line : r.trace) {
            if (line.event == "cursor") story += line.rest + " ";
            if (line.event == "dialog-show") story += line.field("template") + "+ ";
        }
        EXPECT_TRUE(story.ends_with("hidden ")) << story;
        EXPECT_NE(story.find("2001+ shown"), std::string::npos) << story;
    }
}

// The host taking the keyboard away does not take the activation from the
// prompt, nor from the notice over it: their captions stay in the active
// colour, and the keyboard comes back to them.
TEST(UnlockPromptLook, LosingTheKeyboardKeepsTheDialogActive) {
    constexpr uint32_t kActiveCaption = 0x000080;
    struct Case {
        const char* name;
        const char* open;  // after the qualifying input
        int captionY;      // a row of the active dialog's caption
        const char* after;
        int exitCode;
    };
    // The prompt's caption starts at y = 135; the notice sits 8 x 16 dialog
    // units into the prompt's client area, its caption from y = 189.
    const Case cases[] = {
        {"prompt", "", 140, "type Talmir7\nkey Return\n", kClosed},
        {"notice", "type wrong\nkey Return\nwait 100\n", 194, "key Return\nwait 100\n", kRunsOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir windir;
        const std::string shot = windir.file("away.png");
        const RunResult r = run({},
                                std::string(kWake) + c.open + "focus-out\nwait 100\nsnapshot " +
                                    shot + "\nfocus-in\n" + c.after,
                                windir);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.standardError;
        const auto away = testing_support::readPicture(shot);
        ASSERT_FALSE(away.empty());
        EXPECT_EQ(away.at(320, c.captionY), kActiveCaption) << std::hex << away.at(320, c.captionY);
    }
}

// What is typed into the password field shows as stars and never reaches the
// trace, standard output or standard error, in any letter case.
TEST(UnlockPromptSafety, TypedPasswordsLeaveNoTrace) {
    const std::string wrong = "Qz8Wrong", right = kPassword;
    const RunResult r =
        run({}, std::string(kWake) + "type " + wrong + "\nkey Return\nwait 100\nkey Return\n" +
                    kWake + "type " + right + "\nkey Return\n");
    ASSERT_EQ(r.exitCode, kClosed) << r.standardError;
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    std::string everything = r.standardOutput + r.standardError;
    for (const auto& line : r.trace) everything += line.text + "\n";
    ASSERT_FALSE(r.trace.empty());
    for (const std::string& secret : {wrong, right, stored(wrong), stored(right)})
        EXPECT_EQ(lower(everything).find(lower(secret)), std::string::npos) << secret;
}

}  // namespace
