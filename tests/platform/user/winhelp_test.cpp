// WinHelp and the help viewer: the platform's help file, what opens and
// closes the viewer, and what makes it fail.
#include <gtest/gtest.h>

#include <string>

#include "core/cp932.h"
#include "core/faults.h"
#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "user/help_file.h"
#include "user/help_viewer.h"

namespace {

using platform::user::helpViewerWindow;
using platform::user::parseHelpFile;

TEST(HelpFile, TopicsAreReadByContextNumber) {
    // The source mixes the cases the parser must handle: a carriage return before the line feed is
    // dropped, blank lines around a topic's text are trimmed while the one inside it stays, and
    // lines starting with # vanish even within a topic, leaving "more" for topic 7.
    const auto topics = parseHelpFile(
        "# a comment\n\n@12 First\r\nline one\n\nline two\n\n@7 Second\n# not text\nmore\n");
    ASSERT_TRUE(topics);
    ASSERT_EQ(topics->size(), 2u);
    EXPECT_EQ(topics->at(12).title, "First");
    EXPECT_EQ(topics->at(12).text, "line one\n\nline two");
    EXPECT_EQ(topics->at(7).text, "more");
}

TEST(HelpFile, AMalformedFileGivesNoTopicsAtAll) {
    // In turn: a context that is no number, digits run together with a letter, text ahead of the
    // first topic, and characters that cannot be converted. The third source also holds a
    // well-formed topic, which is not returned either.
    for (const char* source : {"@x Title\ntext\n", "@12x Title\n", "text before a topic\n@1 A\n",
                               "@1 \xE2\x82\xAC\xE2\x82\xAC euro signs code page 932 lacks\n"}) {
        SCOPED_TRACE(source);
        EXPECT_FALSE(parseHelpFile(source));
    }
}

TEST(HelpFile, ThePlatformsControlPanelHelpHasTheScreenSaverPasswordTopic) {
    // Neither letter case nor a leading directory keeps the name from matching.
    for (const char* name : {"control.hlp", "CONTROL.HLP", "C:\\WINDOWS\\control.hlp"}) {
        const auto* topics = platform::user::findHelpFile(name);
        ASSERT_NE(topics, nullptr) << name;
        ASSERT_EQ(topics->count(9000), 1u);
        // Titles are held in code page 932, so the expected text is converted from UTF-8 before
        // comparing.
        EXPECT_EQ(topics->at(9000).title,
                  *platform::utf8ToCp932("スクリーン セーバーのパスワード"));
        EXPECT_FALSE(topics->at(9000).text.empty());
    }
    EXPECT_EQ(platform::user::findHelpFile("other.hlp"), nullptr);
}

class WinHelpTest : public ::testing::Test {
protected:
    void SetUp() override { platform::testing::resetPlatform(); }
    // Keeps a fault armed by one test from reaching the next.
    void TearDown() override { platform::faults::clearAll(); }
};

TEST_F(WinHelpTest, ShowsTheTopicInAWindowOfItsOwnWithoutTakingTheKeyboard) {
    ASSERT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    const HWND viewer = helpViewerWindow();
    ASSERT_NE(viewer, HWND{});
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_EQ(GetParent(viewer), HWND{});
    EXPECT_NE(GetActiveWindow(), viewer);
    // Its text is drawn: dark pixels on the white client area.
    MSG msg;
    while (PeekMessage(&msg, HWND{}, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    RECT client;
    GetClientRect(viewer, &client);
    POINT origin{0, 0};
    // Pixels are read in screen coordinates, so the client area's corner has to be mapped first.
    ClientToScreen(viewer, &origin);
    // Counts every pixel that is not pure white, whatever its colour.
    int dark = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (platform::gdi::screen().rgbAt(origin.x + x, origin.y + y) != 0xFFFFFFu) ++dark;
    EXPECT_GT(dark, 500);
    // The whole topic fits on the screen's 480 rows: the client area holds
    // the title and every line of the text, with the margins around them.
    RECT frame;
    GetWindowRect(viewer, &frame);
    EXPECT_GE(frame.top, 0);
    EXPECT_LE(frame.bottom, GetSystemMetrics(SM_CYSCREEN));
    const auto& topic = platform::user::findHelpFile("control.hlp")->at(9000);
    const HDC dc = GetDC(HWND{});
    // The wrapping width leaves out 16 pixels, 8 for each side margin. DT_CALCRECT draws nothing
    // and makes DrawText return the height the wrapped text needs.
    RECT box{0, 0, static_cast<int16_t>(client.right - 16), 0};
    int needed = DrawText(dc, topic.title.c_str(), -1, &box, DT_WORDBREAK | DT_CALCRECT);
    // Built anew because DT_CALCRECT wrote the title's measured size into it.
    box = RECT{0, 0, static_cast<int16_t>(client.right - 16), 0};
    needed += DrawText(dc, topic.text.c_str(), -1, &box, DT_WORDBREAK | DT_CALCRECT);
    ReleaseDC(HWND{}, dc);
    // The height must also hold three margins of 8, 24 pixels in all.
    EXPECT_GE(client.bottom, needed + 3 * 8);
    // A second request shows it again in the same window.
    EXPECT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    EXPECT_EQ(helpViewerWindow(), viewer);
    EXPECT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(viewer));
    EXPECT_EQ(helpViewerWindow(), HWND{});
}

TEST_F(WinHelpTest, TheUserCanCloseTheViewerAndHelpOpensItAgain) {
    ASSERT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    const HWND first = helpViewerWindow();
    // Sends what choosing Close in the system menu would; the call is synchronous, so the window
    // can be checked right after it.
    SendMessage(first, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(helpViewerWindow(), HWND{});
    EXPECT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_QUIT, 0));  // nothing to close
    EXPECT_TRUE(WinHelp(HWND{}, "control.hlp", HELP_CONTEXT, 9000));
    EXPECT_NE(helpViewerWindow(), HWND{});
}

TEST_F(WinHelpTest, AMissingFileOrTopicOrAFaultShowsNothing) {
    struct Case {
        const char* file;
        DWORD context;
        bool fault;
    };
    // The last case names the file and topic that open elsewhere in these tests, so only the fault
    // can make it fail.
    const Case cases[] = {
        {"nohelp.hlp", 9000, false},
        {"control.hlp", 9001, false},
        {nullptr, 9000, false},
        {"control.hlp", 9000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(null)");
        // A count of 0 lets no call through first: the WinHelp just below is the one that fails.
        if (c.fault) platform::faults::failAfter(platform::faults::Kind::WinHelp, 0);
        EXPECT_FALSE(WinHelp(HWND{}, c.file, HELP_CONTEXT, c.context));
        EXPECT_EQ(helpViewerWindow(), HWND{});
    }
}

}  // namespace
