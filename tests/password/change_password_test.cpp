// The change-password dialog in process, driven by the keyboard: both modes
// with every state of their enabling, what OK checks and stores, the input
// method, the field limit and the help viewer.
#include "password/change_password.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "gdi/screen.h"
#include "password/encoding.h"
#include "support/saver_dialogs.h"
#include "user/help_viewer.h"

namespace {

using testing_support::controlIniPath;
using testing_support::readFile;
using testing_support::writeFile;

// These ids must match the controls of dialog template 2000: 104 to 106 are its edit fields, and
// 100 to 102 the labels in front of them.
constexpr int16_t kOld = 104, kNew = 105, kAgain = 106;
constexpr int16_t kOldLabel = 100, kNewLabel = 101, kAgainLabel = 102;

// The conversion result is dereferenced unchecked, so the literal passed in must be expressible in
// code page 932.
std::string cp932(const char* utf8) {
    return *platform::utf8ToCp932(utf8);
}

// EncodePassword rewrites the characters in place, so the text is taken by value. The length does
// not change, which keeps the string's own size right.
std::string encoded(std::string text) {
    EncodePassword(text.data());
    return text;
}

// control.ini with the flag on and, unless null, a stored password (given
// as typed).
std::string iniWith(const char* password) {
    // With null the second section is left out altogether, so storedValue() then gives "(none)"
    // and not an empty string.
    std::string ini = "[Screen Saver.DUZIRIZ]\r\nPWProtected=1\r\n";
    if (password)
        ini += "[" + cp932("スクリーン セーバー") + "]\r\n" + cp932("パスワード") + "=" +
               encoded(password) + "\r\n";
    return ini;
}

// The stored value of the password key, or "(none)".
std::string storedValue() {
    const std::string ini = readFile(controlIniPath());
    const std::string key = cp932("パスワード") + "=";
    const size_t at = ini.find(key);
    if (at == std::string::npos) return "(none)";
    const size_t end = ini.find_first_of("\r\n", at);
    return ini.substr(at + key.size(), end - at - key.size());
}

// A test first queues its keys and checks on steps, then calls run(), which plays them while the
// modal dialog is open. Checks on the dialog's controls therefore belong in then(), as the dialog
// is gone once run() returns.
class ChangePassword : public testing_support::SaverDialogTest {
protected:
    // Runs dialog 2000 as the configuration dialog does; its result, or -2
    // when the steps ran out with it open.
    int16_t run() {
        // The value differs from 0 (cancelled), 1 (stored) and the -1 with which DialogBox reports
        // that it could not create the dialog.
        int16_t result = -2;
        const bool ended = runToEnd([&] {
            // The instance thunk has to live until DialogBox returns, because the dialog calls its
            // procedure through it.
            const FARPROC procedure = MakeProcInstance(AsFarProc(&DLGCHANGEPASSWORD), kInstance);
            result = DialogBox(kInstance, MAKEINTRESOURCE(2000), HWND{}, procedure);
            FreeProcInstance(procedure);
        });
        return ended ? result : int16_t{-2};
    }

    // One row of the state table: the enabled controls among the fields,
    // labels and OK, and the default button (by id and by its border).
    struct State {
        // Ids left out of the set are expected to be disabled, not ignored. Cancel is not compared
        // here at all.
        std::set<int16_t> enabledOnes;
        WORD defaultId;
    };
    static void expectState(const State& s) {
        const HWND dialog = active();
        for (int16_t id : {kOld, kNew, kAgain, kOldLabel, kNewLabel, kAgainLabel, IDOK})
            EXPECT_EQ(enabled(id), s.enabledOnes.count(id) == 1) << "control " << id;
        // The message returns the id in the low word and a "has default" mark in the high word,
        // hence the LOWORD below.
        const DWORD defId = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
        EXPECT_EQ(LOWORD(defId), s.defaultId);
        for (int16_t id : {IDOK, IDCANCEL}) {
            // The low four bits of a button's style are its type. The border follows this type and
            // not the dialog's stored default id, so the two could disagree and both are checked.
            const LONG type = GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0xF;
            EXPECT_EQ(type == static_cast<LONG>(BS_DEFPUSHBUTTON), id == s.defaultId)
                << "the default border on " << id;
        }
        // What the screen shows: a label in black while enabled, in grey while not.
        for (int16_t id : {kOldLabel, kNewLabel, kAgainLabel}) {
            const bool on = s.enabledOnes.count(id) == 1;
            // The whole set is compared, so a label that draws nothing, or mixes black and grey,
            // fails as well.
            EXPECT_EQ(inksOf(id), on ? std::set<uint32_t>{kBlack} : std::set<uint32_t>{kGrey})
                << "label " << id;
        }
    }
    static constexpr uint32_t kBlack = 0x000000, kGrey = 0x808080;
    // The colours a control shows other than the window colour, white.
    static std::set<uint32_t> inksOf(int16_t id) {
        RECT r;
        // Window rectangles are in screen coordinates, so they can be used to read the screen
        // directly.
        GetWindowRect(GetDlgItem(active(), id), &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        platform::gdi::screen().readRgb({r.left, r.top, r.right, r.bottom}, pixels.data(), w);
        std::set<uint32_t> inks(pixels.begin(), pixels.end());
        inks.erase(0xFFFFFF);
        return inks;
    }
    void expectStateAfter(const char* input, const State& s) {
        // The state is captured by copy since the check runs later, inside run(), when a temporary
        // passed as s would no longer exist.
        steps->input(input).then([s] { expectState(s); });
    }

    // With a password stored, OK is enabled and the default even while the old field is empty, so
    // Return there leads to the wrong-password message instead of cancelling.
    const State kSetOldEmpty{{kOld, kOldLabel, IDOK}, IDOK};
    const State kSetOldFilled{{kOld, kOldLabel, kNew, kNewLabel, kAgain, kAgainLabel, IDOK}, IDOK};
    // Without a stored password the old field and its label stay disabled, and while OK is
    // disabled Cancel takes over as the default button.
    const State kNoneNewEmpty{{kNew, kNewLabel, kAgain, kAgainLabel}, IDCANCEL};
    const State kNoneNewFilled{{kNew, kNewLabel, kAgain, kAgainLabel, IDOK}, IDOK};
};

TEST_F(ChangePassword, WithAPasswordStoredOnlyTheOldFieldChangesTheEnabling) {
    writeFile(controlIniPath(), iniWith("secret"));
    steps->then([this] {
        EXPECT_EQ(focusId(), kOld);
        expectState(kSetOldEmpty);
    });
    expectStateAfter("type s", kSetOldFilled);
    expectStateAfter("key Backspace", kSetOldEmpty);
    expectStateAfter("type secret", kSetOldFilled);
    expectStateAfter("key Tab\ntype x\nkey Backspace", kSetOldFilled);
    steps->input("key Escape");
    EXPECT_EQ(run(), 0);
}

TEST_F(ChangePassword, WithNoPasswordOkWaitsForTheNewFieldAndEnterCancelsUntilThen) {
    writeFile(controlIniPath(), iniWith(nullptr));
    steps->then([this] {
        EXPECT_EQ(focusId(), kNew);
        expectState(kNoneNewEmpty);
    });
    expectStateAfter("type a", kNoneNewFilled);
    expectStateAfter("key Backspace", kNoneNewEmpty);
    // The re-entry field never changes the enabling.
    expectStateAfter("key Tab\ntype b", kNoneNewEmpty);
    steps->input("key Return");  // presses Cancel, the default button
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(storedValue(), "(none)");
}

TEST_F(ChangePassword, WithNoPasswordTheNewOneIsStoredEncodedWhateverItsCase) {
    writeFile(controlIniPath(), iniWith(nullptr));
    steps->input("type Talmir7\nkey Tab\ntype tALMIR7\nkey Return");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(storedValue(), encoded("TALMIR7"));
}

TEST_F(ChangePassword, AWrongOldPasswordClearsAllThreeFieldsAndStartsAgainAtTheOldOne) {
    writeFile(controlIniPath(), iniWith("secret"));
    const std::string wrong =
        cp932("古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。");
    // An empty old field (the new ones stay disabled), and a wrong old
    // password with the new ones filled in.
    for (const char* entry :
         {"key Return", "type secrets\nkey Tab\ntype new\nkey Tab\ntype new\nkey Return"}) {
        SCOPED_TRACE(entry);
        steps->input(entry)
            .then([] { EXPECT_EQ(captionOf(active()), cp932("パスワード変更")); })
            .input("key Return")
            .then([this] {
                EXPECT_EQ(focusId(), kOld);
                for (int16_t id : {kOld, kNew, kAgain}) EXPECT_EQ(textOf(id), "");
                expectState(kSetOldEmpty);
            });
    }
    // The stored password was read when the dialog opened; a change in the
    // file since is not seen.
    steps->then([] { writeFile(controlIniPath(), iniWith("other")); });
    steps->input("type SECRET\nkey Tab\ntype new\nkey Tab\ntype NEW\nkey Return");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(storedValue(), encoded("new"));
    const auto boxes = events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.field("caption"), "パスワード変更");
        EXPECT_EQ(*platform::utf8ToCp932(box.field("text")), wrong);
        EXPECT_EQ(box.field("style"), "0x10");
    }
}

TEST_F(ChangePassword, DifferingNewPasswordsClearBothNewFieldsAndKeepTheOld) {
    for (const char* stored : {"secret", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(stored ? "password set" : "no password");
        SetUp();
        writeFile(controlIniPath(), iniWith(stored));
        const std::string old = stored ? "secret" : "";
        if (stored) steps->input("type secret\nkey Tab");
        steps->input("type one\nkey Tab\ntype two\nkey Return")
            .then([] { EXPECT_EQ(captionOf(active()), cp932("パスワード変更")); })
            .input("key Return")
            .then([old] {
                EXPECT_EQ(focusId(), kNew);
                EXPECT_EQ(textOf(kNew), "");
                EXPECT_EQ(textOf(kAgain), "");
                EXPECT_EQ(textOf(kOld), old);
            })
            .input("type two\nkey Tab\ntype two\nkey Return");
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(storedValue(), encoded("two"));
        const auto boxes = events("messagebox");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(*platform::utf8ToCp932(boxes[0].field("text")),
                  cp932("新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力"
                        "し直してください。"));
        EXPECT_EQ(boxes[0].field("style"), "0x10");
        TearDown();
    }
}

TEST_F(ChangePassword, BothNewFieldsLeftEmptyStoreTheEmptyValue) {
    writeFile(controlIniPath(), iniWith("secret"));
    steps->input("type secret\nkey Return");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(storedValue(), "");
    // The next opening is in mode no password.
    steps->then([this] { expectState(kNoneNewEmpty); }).input("key Escape");
    EXPECT_EQ(run(), 0);
}

TEST_F(ChangePassword, EachFieldTakesAtMostTwentyCharacters) {
    writeFile(controlIniPath(), iniWith("secret"));
    const std::string typed = "abcdefghijklmnopqrstuvwxy";  // 25
    steps->input("type " + typed + "\nkey Tab\ntype " + typed + "\nkey Tab\ntype " + typed)
        .then([typed] {
            for (int16_t id : {kOld, kNew, kAgain}) EXPECT_EQ(textOf(id), typed.substr(0, 20));
        })
        .input("key Escape");
    EXPECT_EQ(run(), 0);
}

TEST_F(ChangePassword, TheInputMethodIsOffWhileAFieldHasTheFocus) {
    writeFile(controlIniPath(), iniWith("secret"));
    steps->then([this] { EXPECT_FALSE(steps->textInput); })
        .input("type s\nkey Tab\nkey Tab")  // old, new, re-entry: still off
        .then([this] { EXPECT_FALSE(steps->textInput); })
        .input("key Tab")  // OK
        .then([this] { EXPECT_TRUE(steps->textInput); })
        .input("key Escape");
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(steps->textInput);
}

TEST_F(ChangePassword, F1OpensTheHelpViewerAndEveryEndingClosesIt) {
    installHelpHook();
    writeFile(controlIniPath(), iniWith(nullptr));
    steps->input("key F1").then([] {
        EXPECT_NE(platform::user::helpViewerWindow(), HWND{});
        EXPECT_EQ(captionOf(active()), cp932("パスワードの設定"))
            << "the dialog keeps the keyboard";
    });
    steps->input("key Escape");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(platform::user::helpViewerWindow(), HWND{});
    // A later opening without F1 still closes help, as it was shown once;
    // so does an ending by OK.
    steps->input("key Escape");
    EXPECT_EQ(run(), 0);
    steps->input("type a\nkey Tab\ntype a\nkey Return");
    EXPECT_EQ(run(), 1);
    const auto calls = events("help");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].field("file"), "control.hlp");
    EXPECT_EQ(calls[0].field("command"), "1");
    EXPECT_EQ(calls[0].field("data"), "9000");
    EXPECT_EQ(calls[0].field("result"), "1");
    for (size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].field("command"), "2");
    RemoveHelpHook();
}

TEST_F(ChangePassword, WhenHelpCannotStartMessage1008IsShownAndNothingIsClosedLater) {
    installHelpHook();
    platform::faults::failAfter(platform::faults::Kind::WinHelp, 0);
    writeFile(controlIniPath(), iniWith(nullptr));
    steps->input("key F1")
        .then([] { EXPECT_STREQ(captionOf(active()).c_str(), "HOLMVRATIK"); })
        .input("key Return")
        .then([] { EXPECT_EQ(captionOf(active()), cp932("パスワードの設定")); })
        .input("key Escape");
    EXPECT_EQ(run(), 0);
    const auto boxes = events("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(*platform::utf8ToCp932(boxes[0].field("text")), std::string(helpMemoryText));
    EXPECT_EQ(boxes[0].field("style"), "0x0");
    const auto calls = events("help");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].field("result"), "0");
    RemoveHelpHook();
}

}  // namespace
