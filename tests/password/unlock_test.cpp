// The unlock prompt in process: the answers of its two dialog procedures,
// its input-method switch, and VerifyUnlock's reading of the protection
// flag and its failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/faults.h"
#include "password/unlock.h"
#include "support/fake_backend.h"
#include "support/saver_texts.h"
#include "testing/kernel.h"

namespace {

constexpr HINSTANCE kInstance = testing_support::kProgramInstance;
const HWND kDialog{0x0123};

class Unlock : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::temporaryWindowsDirectory();
        backend_ = &platform::testing::resetPlatform();
        testing_support::loadSaverTexts();
        std::remove(testing_support::controlIniPath().c_str());
        noticeOpen = 0;
        noticeEnding = 0;
    }
    void TearDown() override { platform::faults::clearAll(); }

    testing_support::FakeBackend* backend_ = nullptr;
};

TEST_F(Unlock, PromptRefusesDeactivationOnlyWhileItStandsAlone) {
    struct Case {
        UINT message;
        WPARAM wParam;
        WORD notice;
        BOOL result;
    };
    // A wParam of 0 means deactivation, and any other value activation. Only 0 with no notice open
    // expects 1; the same 0 under a notice expects 0.
    std::vector<Case> cases;
    for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP, WM_NCACTIVATE}) {
        cases.push_back({message, 0, 0, 1});
        cases.push_back({message, 0, 1, 0});
        cases.push_back({message, 1, 0, 0});
        cases.push_back({message, 2, 1, 0});
    }
    for (const Case& c : cases) {
        noticeOpen = c.notice;
        EXPECT_EQ(DLGGETPASSWORD(kDialog, c.message, c.wParam, 0), c.result)
            << std::hex << "message 0x" << c.message << " wParam " << c.wParam << " notice "
            << c.notice;
    }
}

TEST_F(Unlock, SystemCommandsSwallowedByPromptAndNotice) {
    struct Case {
        WPARAM command;
        // The first two are the prompt's answers with noticeOpen at 0 and at 1; the third is the
        // notice's own. SC_CLOSE tells them apart: the prompt swallows it in both states, the
        // notice does not.
        BOOL promptAlone, promptUnderNotice, notice;
    };
    // The window-switching commands are answered with the dialog's own handle, 0x0123, so a plain
    // 1 would fail here.
    const BOOL self = static_cast<BOOL>(kDialog);
    const Case cases[] = {
        {SC_NEXTWINDOW, self, 0, self}, {SC_PREVWINDOW, self, 0, self}, {SC_CLOSE, 1, 1, 0},
        {SC_TASKLIST, 1, 1, 1},         {SC_HOTKEY, 1, 1, 1},           {SC_MINIMIZE, 0, 0, 0},
        {SC_SCREENSAVE, 0, 0, 0},       {SC_KEYMENU, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "command 0x" << c.command);
        noticeOpen = 0;
        EXPECT_EQ(DLGGETPASSWORD(kDialog, WM_SYSCOMMAND, c.command, 0), c.promptAlone);
        noticeOpen = 1;
        EXPECT_EQ(DLGGETPASSWORD(kDialog, WM_SYSCOMMAND, c.command, 0), c.promptUnderNotice);
        EXPECT_EQ(DLGINVALIDPASSWORD(kDialog, WM_SYSCOMMAND, c.command, 0), c.notice);
    }
}

TEST_F(Unlock, NoticeRefusesDeactivationUntilItEnds) {
    for (WORD ending : {0, 1}) {
        noticeEnding = ending;
        EXPECT_EQ(DLGINVALIDPASSWORD(kDialog, WM_NCACTIVATE, 0, 0), ending ? 0 : 1);
        EXPECT_EQ(DLGINVALIDPASSWORD(kDialog, WM_NCACTIVATE, 1, 0), 0);
        // The notice leaves WM_ACTIVATE to the dialog manager.
        EXPECT_EQ(DLGINVALIDPASSWORD(kDialog, WM_ACTIVATE, 0, 0), 0);
    }
}

TEST_F(Unlock, OtherMessagesAndCommandsAreLeftToTheDialogManager) {
    RegisterWindowMessage("Screen Saver.DUZIRIZ");
    // Registering the same string again yields the same message number.
    const UINT help = RegisterWindowMessage("Screen Saver.DUZIRIZ");
    for (UINT message : {help, UINT{WM_KEYDOWN}, UINT{WM_CLOSE}, UINT{WM_PAINT}})
        EXPECT_EQ(DLGGETPASSWORD(kDialog, message, VK_F1, 0), 0) << message;
    // Ids other than OK, Cancel and the field, and the field's other notices.
    for (WPARAM id : {WPARAM{0}, WPARAM{3}, WPARAM{108}, WPARAM{0xFFFF}})
        EXPECT_EQ(DLGGETPASSWORD(kDialog, WM_COMMAND, id, 0), 0) << id;
    EXPECT_EQ(DLGGETPASSWORD(kDialog, WM_COMMAND, kPasswordField, MAKELPARAM(0, EN_CHANGE)), 0);
}

TEST_F(Unlock, PasswordFieldTurnsTheInputMethodOffAndBackOnlyWhenItWasOn) {
    for (bool wasOn : {true, false}) {
        // Sets the state that the prompt must remember in promptImeWasEnabled between gaining and
        // losing focus. Starting from off, losing focus must leave it off.
        WINNLSEnableIME(HWND{}, wasOn ? TRUE : FALSE);
        // In this WM_COMMAND layout wParam is just the control id, while lParam holds the
        // control's handle in its low word and the notification in its high word.
        const LPARAM field = MAKELPARAM(0x0200, EN_SETFOCUS);
        EXPECT_EQ(DLGGETPASSWORD(kDialog, WM_COMMAND, kPasswordField, field), 0);
        EXPECT_FALSE(backend_->textInput);
        EXPECT_EQ(promptImeWasEnabled != 0, wasOn);
        EXPECT_EQ(
            DLGGETPASSWORD(kDialog, WM_COMMAND, kPasswordField, MAKELPARAM(0x0200, EN_KILLFOCUS)),
            0);
        EXPECT_EQ(backend_->textInput, wasOn);
    }
}

// --- VerifyUnlock, driven through the prompt's own modal loop ---

// Cancels each dialog as soon as its loop reads a message, noting its caption.
struct PromptDriver {
    // The hook is a plain function without a context argument, so the captions live in a static.
    // They outlast a test and have to be cleared before each use.
    static std::vector<std::string>& seen() {
        static std::vector<std::string> captions;
        return captions;
    }
    static LRESULT filter(int16_t code, WPARAM, LPARAM) {
        if (code != MSGF_DIALOGBOX) return 0;
        const HWND dialog = GetActiveWindow();
        char caption[64] = "";
        GetWindowText(dialog, caption, sizeof caption);
        // The hook runs for each message the loop reads, including the cancel it posted itself.
        // Comparing with the last caption keeps it to one entry and one cancel per dialog; two
        // dialogs in a row with the same caption would count as one.
        if (seen().empty() || seen().back() != caption) {
            seen().push_back(caption);
            PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        }
        // Zero lets the message go on to the dialog.
        return 0;
    }
};

class VerifyUnlockTest : public Unlock {
protected:
    void SetUp() override {
        Unlock::SetUp();
        PromptDriver::seen().clear();
        WNDCLASS c{};
        c.lpfnWndProc = &DefWindowProc;
        c.hInstance = kInstance;
        c.lpszClassName = "UnlockOwner";
        RegisterClass(&c);
        owner_ = CreateWindowEx(WS_EX_TOPMOST, "UnlockOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640,
                                480, HWND{}, HMENU{}, kInstance, nullptr);
        SetWindowsHook(WH_MSGFILTER, AsFarProc(&PromptDriver::filter));
    }
    void TearDown() override {
        UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&PromptDriver::filter));
        Unlock::TearDown();
    }
    // A null value deletes the key, which is how the missing-key step is made.
    void writeFlag(const char* value) {
        WritePrivateProfileString(saverSection, protectKey, value, iniFileName);
    }
    HWND owner_{};
};

TEST_F(VerifyUnlockTest, ReadsTheFlagFromTheFileAtEveryAttempt) {
    struct Step {
        const char* flag;  // nullptr: the key is missing
        WORD inMemory;
        int16_t result;
        bool prompted;
    };
    // Each inMemory value is the opposite of what the file says, so reading the variable instead
    // would give the wrong result in every row. For example, "2" with 0 in memory must still
    // prompt, and "x" counts as zero and lets the user through with 1.
    const Step steps[] = {
        {nullptr, 1, 1, false}, {"1", 0, 0, true},  {"0", 1, 1, false},
        {"2", 0, 0, true},      {"x", 1, 1, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.flag ? s.flag : "(missing)");
        writeFlag(s.flag);
        protectFlag = s.inMemory;  // never consulted
        PromptDriver::seen().clear();
        EXPECT_EQ(VerifyUnlock(owner_), s.result);
        EXPECT_EQ(PromptDriver::seen(),
                  s.prompted ? std::vector<std::string>{"HOLMVRATIK"} : std::vector<std::string>{});
        // The prompt must release its procedure instance and enable its owner again, whichever way
        // the attempt went.
        EXPECT_EQ(platform::testing::liveProcInstances(), 0u);
        EXPECT_TRUE(IsWindowEnabled(owner_));
    }
}

TEST_F(VerifyUnlockTest, PromptThatCannotBeMadeKeepsTheSaver) {
    using platform::faults::Kind;
    // Without a nonzero flag VerifyUnlock would return 1 before trying to make a prompt.
    writeFlag("1");
    for (Kind kind : {Kind::ProcInstance, Kind::CreateWindow}) {
        // The count of 0 makes the very first call of this kind fail. The result is then the same
        // 0 as for a cancelled prompt.
        platform::faults::failAfter(kind, 0);
        EXPECT_EQ(VerifyUnlock(owner_), 0);
        platform::faults::clearAll();
        EXPECT_TRUE(PromptDriver::seen().empty());
        // When the window fails, the procedure instance has already been made and still has to be
        // freed.
        EXPECT_EQ(platform::testing::liveProcInstances(), 0u);
    }
}

}  // namespace
