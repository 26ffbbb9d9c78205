// DrawText: where lines break, what the mnemonic bytes do, and where the
// lines land in the rectangle.
#include "user/draw_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp932.h"
#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "user/help_file.h"

namespace {

using platform::user::layoutText;
using platform::user::TextLine;

// The lines as their texts, runs joined with '|'.
std::vector<std::string> texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        std::string joined;
        // The bar goes in only after some text, so a line without runs gives "" and still counts
        // as a line.
        for (const auto& run : line.runs) joined += (joined.empty() ? "" : "|") + run.text;
        out.push_back(joined);
    }
    return out;
}

// Widths follow from 8 pixels for a single-byte character and 16 for a double-byte one. "abc def"
// is 7 x 8 = 56, so 56 holds it and 55 does not. At 40, two kana take 32 and a third would reach
// 48. "AB" and one kana also take 32, and "CD" moves down whole because a Latin word is not split.
TEST(DrawTextLayout, LinesBreakAtLineFeedsAndWithWordBreakWhereTheWidthEnds) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        std::string text;
        int width;
        UINT format;
        Lines lines;
    };
    // Japanese text is written as CP932 bytes, the encoding layoutText works on. The literal
    // before "CD" is closed and reopened because C and D are hex digits and would otherwise be
    // read as part of the \xA0 escape.
    const Case cases[] = {
        {"line feeds of every kind", "a\nb\r\nc\rd", 100, 0, {"a", "b", "c", "d"}},
        {"an empty line between two", "a\n\nb", 100, 0, {"a", "", "b"}},
        {"a final line feed adds no line", "a\n", 100, 0, {"a"}},
        {"no text, no line", "", 100, 0, {}},
        {"one line ignores line feeds", "a\nb", 100, DT_SINGLELINE, {"a\nb"}},
        {"no word break: one long line", "abc def ghi", 20, 0, {"abc def ghi"}},
        {"exactly fitting stays on the line", "abc def ghi", 56, DT_WORDBREAK, {"abc def", "ghi"}},
        {"one pixel short breaks earlier", "abc def ghi", 55, DT_WORDBREAK, {"abc", "def", "ghi"}},
        {"blanks at a break are dropped", "ab    cd", 24, DT_WORDBREAK, {"ab", "cd"}},
        {"a word wider than the line stays whole",
         "abcdefgh ij",
         32,
         DT_WORDBREAK,
         {"abcdefgh", "ij"}},
        {"Japanese text breaks between any two characters",
         "\x82\xA0\x82\xA2\x82\xA4",
         40,
         DT_WORDBREAK,
         {"\x82\xA0\x82\xA2", "\x82\xA4"}},
        {"half-width katakana breaks too", "\xB1\xB2\xB3", 16, DT_WORDBREAK, {"\xB1\xB2", "\xB3"}},
        {"Latin next to Japanese breaks at the join",
         "AB\x82\xA0"
         "CD",
         40,
         DT_WORDBREAK,
         {"AB\x82\xA0", "CD"}},
        {"line feeds and word breaks together", "ab cd\nef", 24, DT_WORDBREAK, {"ab", "cd", "ef"}},
        {"a tab starts a run at the next stop", "a\tb", 200, DT_EXPANDTABS, {"a|b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts(layoutText(c.text, c.width, c.format)), c.lines);
    }
}

// The texts of the lines, given and compared in UTF-8.
std::vector<std::string> utf8Lines(const std::string& utf8, int width) {
    std::vector<std::string> out;
    // The converted text is dereferenced unchecked, so every character of a case must exist in
    // CP932.
    for (const std::string& line :
         texts(layoutText(*platform::utf8ToCp932(utf8), width, DT_WORDBREAK)))
        out.push_back(platform::cp932ToUtf8(line));
    return out;
}

// A break that the width allows moves back until no closer starts a line and no opener ends one.
// In "あい「う」" at 64, four characters fit, but 」 may not start a line, so う goes down, and then 「
// would end the line, so it goes too. In "。。。。" no break is allowed anywhere, and the width alone
// decides.
TEST(DrawTextLayout, ClosingPunctuationStartsNoLineAndAnOpeningBracketEndsNone) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* what;
        const char* text;
        int width;
        Lines lines;
    };
    // Double-byte characters are 16 pixels wide, the others 8.
    const Case cases[] = {
        {"a full stop pulls the character before it down", "あいう。", 48, {"あい", "う。"}},
        {"a closer after an opener takes both down", "あい「う」", 64, {"あい", "「う」"}},
        {"an opener goes down with what follows it", "あい「う」", 48, {"あい", "「う」"}},
        {"closers in a row stay together", "あいう」。", 48, {"あい", "う」。"}},
        {"the long vowel mark stays with its kana", "スクリーン", 48, {"スク", "リーン"}},
        {"small kana too", "あいうっ", 48, {"あい", "うっ"}},
        {"half-width punctuation", "ｱｲｳ｡", 24, {"ｱｲ", "ｳ｡"}},
        {"a half-width opener", "ｱｲ｢ｳ｣", 24, {"ｱｲ", "｢ｳ｣"}},
        {"Latin punctuation breaks as before", "あいう.", 48, {"あいう", "."}},
        {"after a blank, the word before the closer goes down", "ab あ、", 40, {"ab", "あ、"}},
        {"a line of closers alone breaks anyway", "。。。。", 32, {"。。", "。。"}},
        {"other characters break as before", "あいうえ", 48, {"あいう", "え"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(utf8Lines(c.text, c.width), c.lines);
    }
}

TEST(DrawTextLayout, TheHelpTopicWrapsWithNoLineStartingWithClosingPunctuation) {
    const std::string text = platform::user::findHelpFile("control.hlp")->at(9000).text;
    // Strings rather than chars, since each of these takes several bytes in UTF-8.
    const std::vector<std::string> closers = {"、", "。", "：", "］", "ー", "ッ"};
    const std::vector<std::string> openers = {"［", "「"};
    // Many widths, so that the breaks fall at many different places in the same text.
    for (int width = 120; width <= 400; width += 2) {
        SCOPED_TRACE(width);
        std::string again;
        for (const std::string& line : texts(layoutText(text, width, DT_WORDBREAK))) {
            const std::string shown = platform::cp932ToUtf8(line);
            // rfind from position 0 can match only at the start, so a result of 0 means that the
            // line begins with this closer.
            for (const std::string& c : closers) EXPECT_NE(shown.rfind(c, 0), 0u) << shown;
            for (const std::string& o : openers)
                EXPECT_FALSE(shown.size() >= o.size() &&
                             shown.compare(shown.size() - o.size(), o.size(), o) == 0)
                    << shown;
            again += line;
        }
        // Blanks go from both sides because the layout drops them only at breaks. Erasing single
        // bytes from CP932 text splits no character: the second byte of a double-byte one is 0x40
        // or above, never a blank or a line feed.
        std::erase(again, ' ');
        std::string expected = text;
        std::erase(expected, ' ');
        std::erase(expected, '\n');
        EXPECT_EQ(again, expected) << "only blanks and line feeds may go";
    }
}

TEST(DrawTextLayout, MnemonicBytesAreHiddenAndTheNextCharacterUnderlined) {
    const std::vector<TextLine> ok = layoutText("\x1eOK", 100, 0);
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(texts(ok), std::vector<std::string>{"OK"});
    // Two letters of 8 pixels; the mnemonic byte takes no width, so the underline of the O runs
    // from 0 up to, not including, 8.
    EXPECT_EQ(ok[0].width, 16);
    ASSERT_EQ(ok[0].underlines.size(), 1u);
    EXPECT_EQ(ok[0].underlines[0].x, 0);
    EXPECT_EQ(ok[0].underlines[0].right, 8);

    // 0x1F marks a half-width katakana; a double-byte one is underlined whole.
    const std::vector<TextLine> kana = layoutText("AB\x1f\xB7 \x1f\x83\x4C", 100, 0);
    ASSERT_EQ(kana.size(), 1u);
    EXPECT_EQ(texts(kana), std::vector<std::string>{"AB\xB7 \x83\x4C"});
    ASSERT_EQ(kana[0].underlines.size(), 2u);
    // A and B take 0 to 16, the half-width kana 16 to 24, the blank 24 to 32 and the double-byte
    // kana 32 to 48. Neither mark moves what follows it.
    EXPECT_EQ(kana[0].underlines[0].x, 16);
    EXPECT_EQ(kana[0].underlines[0].right, 24);
    EXPECT_EQ(kana[0].underlines[1].x, 32);
    EXPECT_EQ(kana[0].underlines[1].right, 48);

    // DT_NOPREFIX shows them as characters.
    const std::vector<TextLine> plain = layoutText("\x1eOK", 100, DT_NOPREFIX);
    EXPECT_EQ(texts(plain), std::vector<std::string>{"\x1eOK"});
    // Here the mark is a character like the others: 3 x 8 pixels.
    EXPECT_EQ(plain[0].width, 24);
    EXPECT_TRUE(plain[0].underlines.empty());
}

TEST(DrawTextLayout, WidthsLeaveOutTrailingBlanksAndCountTabStops) {
    EXPECT_EQ(layoutText("ab  ", 100, 0)[0].width, 16);
    const std::vector<TextLine> tabbed = layoutText("a\tb\tc", 200, DT_EXPANDTABS);
    ASSERT_EQ(tabbed[0].runs.size(), 3u);
    // Stops lie 64 pixels apart. "a" ends at 8, so "b" starts at 64; that ends at 72, so "c"
    // starts at 128 and ends at 136, the width of the line with its gaps.
    EXPECT_EQ(tabbed[0].runs[1].x, 64);
    EXPECT_EQ(tabbed[0].runs[2].x, 128);
    EXPECT_EQ(tabbed[0].width, 136);
}

TEST(DrawTextLayout, TheUnlockPromptsTextFitsItsControl) {
    // 145 x 42 dialog units: 290 x 84 pixels, room for five lines.
    const std::string text = *platform::utf8ToCp932(
        "このスクリーン セーバーはパスワードによりプロテクトされています。"
        "Windows画面に戻るには、このスクリーン セーバーのパスワードを入力しなければなりません。");
    const std::vector<TextLine> lines = layoutText(text, 290, DT_WORDBREAK);
    // Five lines of 16 pixels take 80 of the 84; a sixth would need 96.
    EXPECT_LE(lines.size(), 5u);
    std::string again;
    for (const TextLine& line : lines) {
        EXPECT_LE(line.width, 290);
        for (const auto& run : line.runs) again += run.text;
    }
    // Nothing is erased before comparing, so this also requires that no blank falls at a break at
    // this width.
    EXPECT_EQ(again, text) << "only a blank at a break may go";
}

// --- Drawing ------------------------------------------------------------------

class DrawTextOnScreen : public ::testing::Test {
protected:
    static constexpr int kW = 120, kH = 60;

    void SetUp() override {
        platform::testing::resetPlatform(kW, kH);
        dc = GetDC(HWND{});
        // Comes after GetDC, since clear() paints through dc.
        clear();
    }
    void TearDown() override { ReleaseDC(HWND{}, dc); }

    void clear() {
        const RECT all{0, 0, kW, kH};
        FillRect(dc, &all, GetStockObject(GRAY_BRUSH));
    }

    static std::vector<uint32_t> pixels() {
        std::vector<uint32_t> out(kW * kH);
        platform::gdi::screen().readRgb({0, 0, kW, kH}, out.data(), kW);
        return out;
    }

    // What TextOut shows for `text` at (x, y) alone.
    std::vector<uint32_t> textOutAt(const char* text, int x, int y) {
        // Clears before and after: the picture holds this text alone, and the DrawText under test
        // starts from the same grey.
        clear();
        TextOut(dc, static_cast<int16_t>(x), static_cast<int16_t>(y), text, -1);
        std::vector<uint32_t> out = pixels();
        clear();
        return out;
    }

    HDC dc{};
};

TEST_F(DrawTextOnScreen, AlignmentPlacesTheLineInTheRectangle) {
    struct Case {
        const char* what;
        UINT format;
        int x, y;
    };
    const RECT box{10, 5, 110, 55};  // 100 x 50; "abc" is 24 x 16
    // The places follow from the box: centred is 10 + (100 - 24) / 2 = 48, right 110 - 24 = 86,
    // centred down 5 + (50 - 16) / 2 = 22, bottom 55 - 16 = 39. The last case lacks DT_SINGLELINE,
    // so DT_VCENTER has no effect and y stays 5.
    const Case cases[] = {
        {"left and top", DT_LEFT, 10, 5},
        {"centred", DT_CENTER, 48, 5},
        {"right", DT_RIGHT, 86, 5},
        {"one line, centred down", DT_SINGLELINE | DT_VCENTER, 10, 22},
        {"one line, at the bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 86, 39},
        {"several lines stay at the top", DT_VCENTER, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> expected = textOutAt("abc", c.x, c.y);
        RECT r = box;
        // The result is the height of the text, 16 for one line, wherever the line lands in the
        // box.
        EXPECT_EQ(DrawText(dc, "abc", -1, &r, c.format), 16);
        EXPECT_EQ(pixels(), expected);
        clear();
    }
}

TEST_F(DrawTextOnScreen, EachLineLandsSixteenPixelsBelowTheLastAndIsClippedToTheRectangle) {
    clear();
    TextOut(dc, 0, 0, "ab", 2);
    TextOut(dc, 0, 16, "cd", 2);
    std::vector<uint32_t> expected = pixels();
    // The clip cuts the second line in half across and everything right of 12.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (y >= 24 || x >= 12) expected[y * kW + x] = 0x808080;
    clear();
    RECT r{0, 0, 12, 24};
    // Both lines count in full, 2 x 16, although the rectangle shows only 24 rows.
    EXPECT_EQ(DrawText(dc, "ab\ncd", -1, &r, 0), 32);
    EXPECT_EQ(pixels(), expected);

    // DT_NOCLIP draws it all.
    clear();
    TextOut(dc, 0, 0, "ab", 2);
    TextOut(dc, 0, 16, "cd", 2);
    expected = pixels();
    clear();
    EXPECT_EQ(DrawText(dc, "ab\ncd", -1, &r, DT_NOCLIP), 32);
    EXPECT_EQ(pixels(), expected);
}

TEST_F(DrawTextOnScreen, TheMnemonicLetterIsUnderlinedInTheTextColour) {
    SetTextColor(dc, RGB(255, 0, 0));
    // Without a background the cells stay grey, so red can come only from the letters and the
    // underline.
    SetBkMode(dc, TRANSPARENT);
    RECT r{8, 4, 100, 40};
    DrawText(dc, "O\x1ek", -1, &r, 0);
    const std::vector<uint32_t> shown = pixels();
    // The text starts at 8, so O covers 8 to 16 and k 16 to 24. The scan runs one character
    // further to catch an underline that is too long. Row 14 of the line must hold no red under
    // the O, which shows that the line there is not part of a letter.
    for (int x = 8; x < 32; ++x) {
        const bool under = x >= 16 && x < 24;  // the 'k'
        EXPECT_EQ(shown[(4 + 14) * kW + x] == 0xFF0000, under) << "column " << x;
    }
}

TEST_F(DrawTextOnScreen, CalcRectMeasuresWithoutDrawing) {
    struct Case {
        const char* what;
        const char* text;
        UINT format;
        int right, bottom, height;
    };
    // The rectangle starts at (10, 10) and is 60 wide. "abc" gives 10 + 24 = 34; "abcd", the
    // widest of three lines, 10 + 32 = 42, with a bottom of 10 + 48 = 58. "abc def" is 56 and fits
    // in 60, so right is 66, with "ghi" on a second line. The 14 letters take 112 and push right
    // out to 122.
    const Case cases[] = {
        {"one line narrows the rectangle", "abc", DT_SINGLELINE, 34, 26, 16},
        {"the widest of the lines", "a\nabcd\nab", 0, 42, 58, 48},
        {"word wrap within the width", "abc def ghi", DT_WORDBREAK, 66, 42, 32},
        {"a long word widens it", "abcdefghijklmn", DT_WORDBREAK, 122, 26, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RECT r{10, 10, 70, 20};
        const std::vector<uint32_t> before = pixels();
        EXPECT_EQ(DrawText(dc, c.text, -1, &r, c.format | DT_CALCRECT), c.height);
        // Only right and bottom are measured; the corner the text hangs from stays put.
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 10);
        EXPECT_EQ(r.right, c.right);
        EXPECT_EQ(r.bottom, c.bottom);
        EXPECT_EQ(pixels(), before);
    }
}

}  // namespace
