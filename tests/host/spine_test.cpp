// The saver's spine in process: its texts and flag, the F1 hook, and the
// saver window's answers to input, walked through in the order a run sees.
#include <gtest/gtest.h>

#include <string>

#include "core/faults.h"
#include "host/saver_window.h"
#include "support/fake_backend.h"
#include "support/saver_texts.h"

namespace {

using testing_support::controlIniPath;
using testing_support::readFile;

constexpr HINSTANCE kInstance = testing_support::kProgramInstance;

class Spine : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::temporaryWindowsDirectory();
        backend_ = &platform::testing::resetPlatform();
        testing_support::loadSaverTexts();
    }
    testing_support::FakeBackend* backend_ = nullptr;
};

// Leaves the message in the queue, so asking does not disturb a later countPosted.
bool hasPosted(HWND window, UINT message) {
    MSG msg;
    return PeekMessage(&msg, window, message, message, PM_NOREMOVE) != FALSE;
}

// Counts by removing, for all windows of the thread. Calling it also empties the queue of that
// message, and a second call starts from zero.
int countPosted(UINT message) {
    int count = 0;
    MSG msg;
    while (PeekMessage(&msg, HWND{}, message, message, PM_REMOVE)) ++count;
    return count;
}

TEST_F(Spine, TextsComeFromTheStringTableAndReloadTheSame) {
    EXPECT_STREQ(saverSection, "Screen Saver.DUZIRIZ");
    EXPECT_STREQ(productTitle, "HOLMVRATIK");
    EXPECT_STREQ(protectKey, "PWProtected");
    EXPECT_STREQ(iniFileName, "control.ini");
    EXPECT_STREQ(helpFileName, "control.hlp");
    // "スクリーン セーバー" in code page 932: 19 bytes in a 22-byte buffer.
    EXPECT_EQ(std::string(passwordSection),
              "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x20\x83\x5a\x81\x5b\x83\x6f\x81\x5b");
    // Lengths are in code page 932 bytes, not characters; a text cut short by its buffer would
    // come out smaller.
    EXPECT_EQ(std::string(mismatchText).size(), 88u);
    EXPECT_EQ(std::string(oldWrongText).size(), 79u);
    EXPECT_EQ(std::string(helpMemoryText).size(), 114u);
    // The second load runs over buffers that are already full, so text that was appended or left
    // behind would change the joined string.
    const std::string before = std::string(passwordKey) + changeCaption + mismatchText;
    LoadSaverTexts();
    EXPECT_EQ(std::string(passwordKey) + changeCaption + mismatchText, before);
}

TEST_F(Spine, ProtectFlagReadsZeroWithoutFileAndFollowsWhatIsWritten) {
    std::remove(controlIniPath().c_str());
    protectFlag = 7;
    LoadProtectFlag();
    EXPECT_EQ(protectFlag, 0);

    WriteProfileUInt(saverSection, protectKey, 1);
    EXPECT_NE(readFile(controlIniPath()).find("PWProtected=1"), std::string::npos);
    LoadProtectFlag();
    EXPECT_EQ(protectFlag, 1);

    WriteProfileUInt(saverSection, protectKey, 0);
    const std::string content = readFile(controlIniPath());
    EXPECT_NE(content.find("PWProtected=0"), std::string::npos);
    EXPECT_EQ(content.find("PWProtected=1"), std::string::npos);
    LoadProtectFlag();
    EXPECT_EQ(protectFlag, 0);
}

// The F1 hook, with a recording hook installed before it so that what it
// passes on can be seen.
class HelpHook : public Spine {
protected:
    void SetUp() override {
        Spine::SetUp();
        passedOn().clear();
        SetWindowsHook(WH_MSGFILTER, AsFarProc(&RecordingHook));
        InstallHelpHook();
        ASSERT_NE(helpMessage, 0);

        WNDCLASS wc;
        wc.lpfnWndProc = &DefWindowProc;
        wc.hInstance = kInstance;
        wc.lpszClassName = "HelpHookTest";
        RegisterClass(&wc);
        // Three levels, a popup, its child and a grandchild, to see whether the search for the
        // dialog climbs more than one parent.
        dialog_ = make(WS_POPUP | WS_VISIBLE, HWND{});
        control_ = make(WS_CHILD | WS_VISIBLE, dialog_);
        inner_ = make(WS_CHILD | WS_VISIBLE, control_);
        // Throws away help messages left from the set-up, so the counts in the tests begin at
        // zero.
        countPosted(helpMessage);
    }
    void TearDown() override {
        RemoveHelpHook();
        UnhookWindowsHook(WH_MSGFILTER, AsFarProc(&RecordingHook));
    }

    static HWND make(DWORD style, HWND parent) {
        return CreateWindowEx(0, "HelpHookTest", "", style, 0, 0, 50, 50, parent, HMENU{},
                              kInstance, nullptr);
    }
    // The hook is a plain callback with no fixture object to reach, so its record is static. It
    // outlasts a test, which is why SetUp clears it.
    static std::vector<int>& passedOn() {
        static std::vector<int> codes;
        return codes;
    }
    // 42 is a marker: when the help hook returns it, the answer came down the chain from here and
    // not from the help hook itself.
    static LRESULT RecordingHook(int16_t code, WPARAM, LPARAM) {
        passedOn().push_back(code);
        return 42;
    }
    static MSG keyMessage(HWND window, UINT message, WPARAM key) {
        MSG msg;
        msg.hwnd = window;
        msg.message = message;
        msg.wParam = key;
        return msg;
    }
    HWND dialog_{}, control_{}, inner_{};
};

TEST_F(HelpHook, F1OnAControlPostsTheHelpMessageToItsDialog) {
    // The target is two parents up, one parent up and the window itself; the posted message must
    // name dialog_ each time.
    for (HWND focus : {inner_, control_, dialog_}) {
        MSG msg = keyMessage(focus, WM_KEYDOWN, VK_F1);
        // The result 1 tells the dialog loop that the key is used up, so it must not reach the
        // next hook either.
        EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&msg)),
                  1);
        MSG posted;
        ASSERT_TRUE(PeekMessage(&posted, HWND{}, helpMessage, helpMessage, PM_REMOVE));
        EXPECT_EQ(posted.hwnd, dialog_);
        EXPECT_EQ(posted.wParam, 0);
        EXPECT_EQ(posted.lParam, 0);
    }
    EXPECT_TRUE(passedOn().empty());
}

TEST_F(HelpHook, ModalLoopsReachTheHookThroughTheMessageFilter) {
    MSG msg = keyMessage(control_, WM_KEYDOWN, VK_F1);
    // CallMsgFilter is what a modal loop calls for each message it fetches, so this checks the
    // installed hook rather than a direct call to the function.
    EXPECT_TRUE(CallMsgFilter(&msg, MSGF_DIALOGBOX));
    EXPECT_TRUE(hasPosted(dialog_, helpMessage));
}

TEST_F(HelpHook, MenusGetZeroAndOtherMessagesArePassedOn) {
    MSG f1 = keyMessage(control_, WM_KEYDOWN, VK_F1);
    // In a menu F1 is neither turned into a help message nor passed on; the 0 lets the menu go on
    // handling the key.
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_MENU, 0, reinterpret_cast<LPARAM>(&f1)), 0);
    EXPECT_TRUE(passedOn().empty());

    struct Case {
        int16_t code;
        UINT message;
        WPARAM key;
    };
    // Each case differs in one point from F1 pressed in a dialog: the key, the message (twice) or
    // the code. WM_CHAR matters because it carries characters: 0x70 is VK_F1 but also the letter
    // p. A negative code must go to the next hook by the rules for Windows hooks.
    for (const Case& c :
         {Case{MSGF_DIALOGBOX, WM_KEYDOWN, VK_F4}, Case{MSGF_DIALOGBOX, WM_KEYUP, VK_F1},
          Case{MSGF_DIALOGBOX, WM_CHAR, VK_F1}, Case{-1, WM_KEYDOWN, VK_F1}}) {
        passedOn().clear();
        MSG msg = keyMessage(control_, c.message, c.key);
        EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(c.code, 0, reinterpret_cast<LPARAM>(&msg)), 42);
        EXPECT_EQ(passedOn(), std::vector<int>{c.code});
    }
    EXPECT_EQ(countPosted(helpMessage), 0);
}

TEST_F(HelpHook, F1WithoutAWindowIsConsumedAndPostsNothing) {
    MSG msg = keyMessage(HWND{}, WM_KEYDOWN, VK_F1);
    EXPECT_EQ(HELPMESSAGEFILTERHOOKFUNCTION(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&msg)), 1);
    // Peeking with a null window also finds messages posted to no window, so a help message sent
    // to the null handle would be counted.
    EXPECT_EQ(countPosted(helpMessage), 0);
}

// The saver window can be made once per process, so its whole life is one
// walk: refusals first, then the input watch from baseline to close.
TEST_F(Spine, SaverWindowLifeFromCreationToQuit) {
    using platform::faults::Kind;
    // The nonzero second argument alone causes this refusal; the same call with a null one
    // succeeds further down.
    EXPECT_EQ(CreateSaverWindow(kInstance, HINSTANCE{2}, 1, nullptr), 0);
    platform::faults::failAfter(Kind::RegisterClass, 0);
    EXPECT_EQ(CreateSaverWindow(kInstance, HINSTANCE{}, 1, nullptr), 0);
    platform::faults::clearAll();
    platform::faults::failAfter(Kind::CreateWindow, 0);
    EXPECT_EQ(CreateSaverWindow(kInstance, HINSTANCE{}, 1, nullptr), 0);
    EXPECT_EQ(saverWindow, HWND{});
    platform::faults::clearAll();
    // The failed window creation came after the class had been registered, and the class is still
    // there. Without this line the next call would fail on registering it a second time.
    UnregisterClass("WindowsScreenSaverClass", kInstance);

    // The cursor is placed before the window exists, so the baseline taken later is a known point.
    SetCursorPos(100, 100);
    ASSERT_NE(CreateSaverWindow(kInstance, HINSTANCE{}, 1, nullptr), 0);
    const HWND w = saverWindow;
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right, 640);
    EXPECT_EQ(r.bottom, 480);
    EXPECT_EQ(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_TOPMOST, static_cast<LONG>(WS_EX_TOPMOST));
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_FALSE(backend_->cursorVisible);
    EXPECT_FALSE(backend_->textInput);

    // The system's commands and activation change nothing.
    EXPECT_EQ(SendMessage(w, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    EXPECT_EQ(SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    // FALSE refuses the deactivation while the saver is running. Once it is closing, the same
    // message is answered with TRUE.
    EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, FALSE, 0), FALSE);
    SendMessage(w, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessage(w, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(hasPosted(w, WM_CLOSE));

    // A deactivation before any movement only takes the baseline, (100, 100).
    SendMessage(w, WM_ACTIVATE, WA_INACTIVE, 0);
    // An offset of (2, 1) from the baseline is still tolerated, and so the deactivation after it
    // does not close the saver either.
    SetCursorPos(102, 101);
    SendMessage(w, WM_MOUSEMOVE, 0, 0);
    SendMessage(w, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_FALSE(hasPosted(w, WM_CLOSE));

    // One pixel from the last position but (2, 2) from (100, 100), and this one closes: the
    // distance is measured from the baseline, so slow drift adds up.
    SetCursorPos(102, 102);
    EXPECT_EQ(SendMessage(w, WM_MOUSEMOVE, 0, 0), 0);
    // Also takes the WM_CLOSE out of the queue. The window stays alive for the checks that follow,
    // and the count after them shows new ones alone.
    EXPECT_EQ(countPosted(WM_CLOSE), 1);

    // Closing: input returns 0 without a second close; a press still nudges.
    EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, FALSE, 0), TRUE);
    EXPECT_EQ(SendMessage(w, WM_KEYDOWN, 'A', 0), 0);
    SetCursorPos(200, 200);
    EXPECT_EQ(SendMessage(w, WM_LBUTTONDOWN, 0, 0), 0);
    POINT p;
    GetCursorPos(&p);
    // The press moves the cursor by one pixel right and one up, from (200, 200) to (201, 199).
    EXPECT_EQ(p.x, 201);
    EXPECT_EQ(p.y, 199);
    EXPECT_EQ(countPosted(WM_CLOSE), 0);

    SendMessage(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_TRUE(backend_->textInput);  // the input-method editor was on before
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT alone, so destroying the window has ended the message
    // loop, with exit code 0.
    EXPECT_FALSE(GetMessage(&msg, HWND{}, 0, 0));
    EXPECT_EQ(msg.wParam, 0);
}

}  // namespace
