// The configuration dialog in process, driven by the keyboard: the check
// box, the flag and the password button in step, what OK stores, the nested
// change-password dialog and where the focus goes after it, and the help
// placeholder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/cp932.h"
#include "host/configure.h"
#include "support/saver_dialogs.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

constexpr int16_t kProtectBox = 108;
constexpr int16_t kPasswordButton = 109;

// A null flag gives the section without the key, which is not the same input as a stored "0".
std::string iniWithFlag(const char* flag) {
    std::string ini = "[Screen Saver.DUZIRIZ]\r\n";
    if (flag) ini += std::string("PWProtected=") + flag + "\r\n";
    return ini;
}

// Takes the text between the key and the end of its line, so "PWProtected=1\r\n" gives "1". A
// missing key gives nullopt, which keeps it apart from an empty value.
std::optional<std::string> storedFlag(const std::string& ini) {
    const std::string key = "PWProtected=";
    const size_t at = ini.find(key);
    if (at == std::string::npos) return std::nullopt;
    const size_t end = ini.find_first_of("\r\n", at);
    return ini.substr(at + key.size(), end - at - key.size());
}

class ConfigureDialog : public testing_support::SaverDialogTest {
protected:
    // The dialog is modal, so a test queues its steps first and then calls this. The result 1 is
    // expected whichever way the dialog ends, by OK, Cancel or Escape; what was stored has to be
    // checked separately.
    bool run() {
        return runToEnd([] { EXPECT_EQ(RunConfigureDialog(kInstance, 0), 1); });
    }
    // Captions are code page 932 bytes while this source holds UTF-8, so the title is converted
    // before the two are compared.
    static bool isConfigureDialog(HWND window) {
        return captionOf(window) ==
               *platform::utf8ToCp932("ホルムヴラティクスクリーンセーバーの設定");
    }
    static bool isChangeDialog(HWND window) {
        return captionOf(window) == *platform::utf8ToCp932("パスワードの設定");
    }
};

// Each row: the stored flag, then the box and button 109 at the start,
// after one Space on the box and after a second; Enter (OK) stores the box.
TEST_F(ConfigureDialog, TheBoxTheFlagAndThePasswordButtonMoveTogetherAndOkStoresTheBox) {
    struct State {
        UINT box;
        bool button;
    };
    struct Case {
        const char* flag;  // null: no key
        State start, afterOne, afterTwo;
        const char* stored;
    };
    // A value other than 0 or 1 reaches the box and EnableWindow as it is;
    // a click flips only its lowest bit, so the box stays ticked.
    const Case cases[] = {
        {nullptr, {0, false}, {1, true}, {0, false}, "0"},
        {"0", {0, false}, {1, true}, {0, false}, "0"},
        {"1", {1, true}, {0, false}, {1, true}, "1"},
        {"2", {1, true}, {1, true}, {1, true}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag ? c.flag : "absent");
        // The framework has called SetUp once before the body and calls TearDown once more after
        // it. Each row adds its own pair to get a fresh platform and step list, so both functions
        // must bear being repeated.
        SetUp();
        writeFile(iniPath(), iniWithFlag(c.flag));
        // Builds a step that runs later, inside run(), when the parameter is gone; the inner
        // lambda therefore holds its own copy of the state.
        auto expect = [](State s) {
            return [s] {
                EXPECT_EQ(focusId(), kProtectBox);
                EXPECT_EQ(IsDlgButtonChecked(active(), kProtectBox), s.box);
                EXPECT_EQ(enabled(kPasswordButton), s.button);
            };
        };
        // The focus begins on the box and stays there, so each Space clicks the box and Return
        // acts as OK without moving to that button first.
        steps->then(expect(c.start))
            .input("key Space")
            .then(expect(c.afterOne))
            .input("key Space")
            .then(expect(c.afterTwo))
            .input("key Return");
        EXPECT_TRUE(run());
        // Comparing optionals makes a key that was never written fail the row, also where "0" is
        // expected: with no key at the start, OK must still write one.
        EXPECT_EQ(storedFlag(readFile(iniPath())), std::optional<std::string>(c.stored));
        TearDown();
    }
}

TEST_F(ConfigureDialog, CancelAndEscapeAndCloseStoreNothing) {
    // The first variant depends on the Space sent before it: ticking the box enables button 109,
    // so one Tab stops there and the second reaches Cancel. With 109 disabled the same two Tabs
    // would end on OK and store the box.
    for (const char* close : {"key Tab\nkey Tab\nkey Space", "key Escape", "key Alt+F4"}) {
        SCOPED_TRACE(close);
        SetUp();
        writeFile(iniPath(), iniWithFlag("0"));
        steps->input("key Space").input(close);
        EXPECT_TRUE(run());
        EXPECT_EQ(readFile(iniPath()), iniWithFlag("0"));
        // The file comparison alone would miss a write that put back the same value; the trace
        // shows that no write was made at all.
        EXPECT_TRUE(events("profile-write").empty());
        TearDown();
    }
}

TEST_F(ConfigureDialog, TheChangeDialogRunsNestedAndTheFocusComesBackToOk) {
    // The change dialog ends by Cancel, then by OK with a new password.
    for (const char* end : {"key Escape", "type new\nkey Tab\ntype new\nkey Return"}) {
        SCOPED_TRACE(end);
        SetUp();
        // The flag must be set, because button 109 is disabled without it and Alt+S would open
        // nothing.
        writeFile(iniPath(), iniWithFlag("1"));
        // Filled in by the first step and read by later ones, all through references. It has to
        // outlive run(), so it is declared out here.
        HWND configure{};
        steps->then([&] { configure = active(); })
            .input("key Alt+S")
            .then([&] {
                EXPECT_TRUE(isChangeDialog(active()));
                EXPECT_EQ(static_cast<HWND>(GetWindowWord(active(), GWW_HWNDPARENT)), configure);
                EXPECT_FALSE(IsWindowEnabled(configure)) << "the owner waits for the nested dialog";
            })
            .input(end)
            .then([&] {
                EXPECT_EQ(active(), configure);
                EXPECT_TRUE(IsWindowEnabled(configure));
                EXPECT_EQ(focusId(), IDOK);
                // OK has the default border, Cancel not.
                EXPECT_EQ(GetWindowLong(GetDlgItem(configure, IDOK), GWL_STYLE) & 0xF,
                          static_cast<LONG>(BS_DEFPUSHBUTTON));
            })
            .input("key Escape");
        EXPECT_TRUE(run());
        TearDown();
    }
}

TEST_F(ConfigureDialog, F1OnEveryControlShowsThePlaceholderBox) {
    installHelpHook();
    // With the flag at 1 button 109 is enabled and so a Tab stop; otherwise the second pass would
    // find the focus elsewhere.
    writeFile(iniPath(), iniWithFlag("1"));
    // The ids stand in Tab order, since each pass ends with one Tab. The steps run after this loop
    // is over, so they take the id by value.
    for (int16_t id : {kProtectBox, kPasswordButton, IDCANCEL, IDOK}) {
        steps->then([id] { EXPECT_EQ(focusId(), id); })
            .input("key F1")
            .then([] { EXPECT_STREQ(captionOf(active()).c_str(), "HOLMVRATIK"); })
            .input("key Return")
            .then([] { EXPECT_TRUE(isConfigureDialog(active())) << "the dialog stays open"; })
            .input("key Tab");
    }
    steps->input("key Escape");
    EXPECT_TRUE(run());
    const auto boxes = events("messagebox");
    ASSERT_EQ(boxes.size(), 4u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.field("caption"), "HOLMVRATIK");
        EXPECT_EQ(box.field("text"), "WinHelp()呼び出しをここに挿入してください。");
        // Style 0 is MB_OK, a single OK button without an icon, which is why Return is enough to
        // dismiss the box.
        EXPECT_EQ(box.field("style"), "0x0");
    }
    RemoveHelpHook();
}

TEST_F(ConfigureDialog, WithoutAHelpMessageF1DoesNothingButCommand110StillShowsTheBox) {
    // No hook is installed here, so helpMessage is still 0. A dialog that merely compared message
    // numbers with it would take the message 0 posted below for a help request.
    ASSERT_EQ(helpMessage, 0u);
    steps->input("key F1")
        .then([] {
            // A message numbered 0 is no help request either.
            PostMessage(active(), 0, 0, 0);
        })
        .then([] {
            EXPECT_TRUE(isConfigureDialog(active()));
            PostMessage(active(), WM_COMMAND, 110, 0);
        })
        .then([] { EXPECT_STREQ(captionOf(active()).c_str(), "HOLMVRATIK"); })
        .input("key Return")
        .input("key Escape");
    EXPECT_TRUE(run());
    // One box, from command 110; a second would have come from F1 or from message 0.
    EXPECT_EQ(events("messagebox").size(), 1u);
}

TEST_F(ConfigureDialog, WithoutProcedureInstancesThereIsNoDialogOrNoChangeDialog) {
    // The count is how many calls succeed before one fails: 0 fails the first, so the dialog
    // itself cannot start, and 1 lets that one through and fails the next, made for the change
    // dialog. run() expects a result of 1, so the first case calls the function directly.
    platform::faults::failAfter(platform::faults::Kind::ProcInstance, 0);
    EXPECT_EQ(RunConfigureDialog(kInstance, 0), 0);
    EXPECT_TRUE(events("dialog-show").empty());

    // The change dialog's instance alone fails: button 109 does nothing.
    platform::faults::failAfter(platform::faults::Kind::ProcInstance, 1);
    writeFile(iniPath(), iniWithFlag("1"));
    steps->input("key Alt+S")
        .then([this] { EXPECT_TRUE(isConfigureDialog(active())); })
        .input("key Escape");
    EXPECT_TRUE(run());
    // Covers both halves of the test: the configuration dialog was shown once, and neither the
    // refused call nor Alt+S added another.
    EXPECT_EQ(events("dialog-show").size(), 1u);
}

TEST_F(ConfigureDialog, WithOwnerFlagTheActiveWindowOwnsTheDialog) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = kInstance;
    wc.lpszClassName = "OwnerWindow";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND owner = CreateWindow("OwnerWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                    HWND{}, HMENU{}, kInstance, nullptr);
    // The owner is taken from the active window at the time of the call, so the test makes sure of
    // it first.
    ASSERT_EQ(GetActiveWindow(), owner);
    steps
        ->then([owner] {
            EXPECT_EQ(static_cast<HWND>(GetWindowWord(active(), GWW_HWNDPARENT)), owner);
            EXPECT_FALSE(IsWindowEnabled(owner));
        })
        .input("key Escape");
    // run() passes 0 as the second argument, which asks for no owner, so this test makes the call
    // itself with 1.
    EXPECT_TRUE(runToEnd([] { EXPECT_EQ(RunConfigureDialog(kInstance, 1), 1); }));
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
