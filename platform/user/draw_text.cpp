// DrawText: lays the text out (layoutText), then draws each line's runs and
// underlines through GDI.
#include "user/draw_text.h"

#include <algorithm>

#include "core/cp932.h"
#include "gdi/font.h"
#include "gdi/text.h"
#include "user/mnemonic.h"

namespace platform::user {

namespace {

constexpr int kTabWidth = 8 * gdi::kFontAverageWidth;

// One character of a line.
struct Piece {
    size_t from = 0;
    int length = 0;
    int width = 0;  // of a tab: worked out from its place in the line
    bool blank = false;
    bool tab = false;
    bool japanese = false;
    bool underlined = false;
    bool noLineStart = false;  // closing punctuation: kept with what comes before
    bool noLineEnd = false;    // an opening bracket: kept with what comes after
};

// Characters a Japanese line may not begin with: closing brackets and
// quotes, punctuation, iteration marks, the long-vowel mark, small kana and
// the unit signs, double-byte and half-width. Latin punctuation is left to
// break as before: a label like "(Rｻ):" that is cut off at its control's
// edge keeps showing its mnemonic on the first line.
bool mayNotStartLine(std::string_view c) {
    if (c.size() == 1) {
        const auto b = static_cast<unsigned char>(c[0]);
        // ｡ ｣ ､ ･, ｧ to ｯ, ｰ, ﾞ ﾟ
        return b == 0xA1 || (b >= 0xA3 && b <= 0xA5) || (b >= 0xA7 && b <= 0xB0) || b == 0xDE ||
               b == 0xDF;
    }
    const unsigned code = static_cast<unsigned char>(c[0]) << 8 | static_cast<unsigned char>(c[1]);
    // ヽ ヾ ゝ ゞ 々 ー ’ ”, then the small kana ぁぃぅぇぉっゃゅょゎ ァィゥェォッャュョヮヵヶ.
    static constexpr unsigned kSingles[] = {
        0x8152, 0x8153, 0x8154, 0x8155, 0x8158, 0x815B, 0x8166, 0x8168, 0x829F, 0x82A1,
        0x82A3, 0x82A5, 0x82A7, 0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342,
        0x8344, 0x8346, 0x8348, 0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};
    if (std::find(std::begin(kSingles), std::end(kSingles), code) != std::end(kSingles))
        return true;
    if (code >= 0x8141 && code <= 0x814B) return true;  // 、 。 ， ． ・ ： ； ？ ！ ゛ ゜
    if (code >= 0x818B && code <= 0x818E) return true;  // ° ′ ″ ℃
    // ） 〕 ］ ｝ 〉 》 」 』 】: the even codes of the bracket pairs.
    return code >= 0x816A && code <= 0x817A && code % 2 == 0;
}

// Characters a Japanese line may not end with: opening brackets and quotes.
bool mayNotEndLine(std::string_view c) {
    if (c.size() == 1) {
        return static_cast<unsigned char>(c[0]) == 0xA2;  // ｢
    }
    const unsigned code = static_cast<unsigned char>(c[0]) << 8 | static_cast<unsigned char>(c[1]);
    if (code == 0x8165 || code == 0x8167) return true;  // ‘ “
    // （ 〔 ［ ｛ 〈 《 「 『 【: the odd codes of the bracket pairs.
    return code >= 0x8169 && code <= 0x8179 && code % 2 == 1;
}

// Whether a break may stand between two characters by the prohibitions
// above, or only by where breaks can be at all.
enum class Prohibitions { Kept, Ignored };

// A line may break before `next`: after a run of blanks, or where a
// Japanese character meets another character; keeping the prohibitions,
// not before a closer nor after an opener.
bool canBreakBetween(const Piece& previous, const Piece& next, Prohibitions rules) {
    if (next.blank) return false;
    if (!previous.blank && !previous.japanese && !next.japanese) return false;
    return rules == Prohibitions::Ignored || (!next.noLineStart && !previous.noLineEnd);
}

class Layout {
public:
    Layout(std::string_view text, int width, UINT format)
        : text_(text), width_(width), format_(format) {}

    std::vector<TextLine> run() {
        bool underlineNext = false;
        bool endedWithBreak = false;
        for (size_t at = 0; at < text_.size();) {
            const char c = text_[at];
            const bool lineBreak = !(format_ & DT_SINGLELINE) && (c == '\r' || c == '\n');
            endedWithBreak = lineBreak;
            if (lineBreak) {
                at += (c == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n') ? 2 : 1;
                emit(line_.size());
                continue;
            }
            if (!(format_ & DT_NOPREFIX) && isMnemonicMark(c)) {
                underlineNext = true;
                ++at;
                continue;
            }
            Piece piece = pieceAt(at);
            piece.underlined = underlineNext;
            underlineNext = false;
            add(piece);
            at += piece.length;
        }
        if (!line_.empty() || (!endedWithBreak && !text_.empty())) emit(line_.size());
        return std::move(lines_);
    }

private:
    Piece pieceAt(size_t at) const {
        Piece piece;
        piece.from = at;
        piece.length = static_cast<int>(charLength(text_, at));
        const auto b = static_cast<unsigned char>(text_[at]);
        piece.tab = b == '\t' && (format_ & DT_EXPANDTABS);
        piece.blank = b == ' ' || piece.tab;
        piece.japanese = piece.length == 2 || isHalfWidthKatakana(b);
        const std::string_view character = text_.substr(at, piece.length);
        piece.noLineStart = mayNotStartLine(character);
        piece.noLineEnd = mayNotEndLine(character);
        if (!piece.tab) piece.width = gdi::textWidth(text_.data() + at, piece.length);
        return piece;
    }

    int widthAt(const Piece& piece, int x) const {
        return piece.tab ? kTabWidth - x % kTabWidth : piece.width;
    }

    void add(Piece piece) {
        if (format_ & DT_WORDBREAK) {
            while (!line_.empty() && !piece.blank && x_ + widthAt(piece, x_) > width_) {
                const size_t at = lastBreakBefore(piece);
                if (at == 0) break;  // one word wider than the line: it sticks out
                emit(at);
            }
        }
        piece.width = widthAt(piece, x_);
        x_ += piece.width;
        line_.push_back(piece);
    }

    // The last place in the line, counting the place before `next`, where
    // it may break; 0 when there is none. A closer that would begin the next
    // line pulls the character before it down too (an opener at the end
    // goes down with what follows it); a line with no place that keeps the
    // prohibitions breaks where it could without them.
    size_t lastBreakBefore(const Piece& next) const {
        for (const Prohibitions rules : {Prohibitions::Kept, Prohibitions::Ignored}) {
            if (canBreakBetween(line_.back(), next, rules)) return line_.size();
            for (size_t at = line_.size() - 1; at > 0; --at)
                if (canBreakBetween(line_[at - 1], line_[at], rules)) return at;
        }
        return 0;
    }

    // Ends a line with the first `count` pieces of the current one; the rest
    // begins the next line.
    void emit(size_t count) {
        TextLine out;
        size_t end = count;
        while (end > 0 && line_[end - 1].blank) --end;
        int x = 0;
        for (size_t i = 0; i < end; ++i) {
            const Piece& piece = line_[i];
            if (!piece.tab) {
                if (out.runs.empty() || line_[i - 1].tab) out.runs.push_back({x, {}});
                out.runs.back().text.append(text_.substr(piece.from, piece.length));
            }
            if (piece.underlined) out.underlines.push_back({x, x + piece.width});
            x += piece.width;
        }
        out.width = x;
        lines_.push_back(std::move(out));

        std::vector<Piece> rest(line_.begin() + static_cast<long>(count), line_.end());
        line_.clear();
        x_ = 0;
        for (Piece& piece : rest) {
            piece.width = widthAt(piece, x_);
            x_ += piece.width;
            line_.push_back(piece);
        }
    }

    std::string_view text_;
    int width_;
    UINT format_;
    std::vector<Piece> line_;
    int x_ = 0;
    std::vector<TextLine> lines_;
};

int lineLeft(const RECT& rect, int lineWidth, UINT format) {
    if (format & DT_CENTER) return rect.left + (rect.right - rect.left - lineWidth) / 2;
    if (format & DT_RIGHT) return rect.right - lineWidth;
    return rect.left;
}

// Only a single line moves down from the top.
int firstLineTop(const RECT& rect, int height, UINT format) {
    if (!(format & DT_SINGLELINE)) return rect.top;
    if (format & DT_VCENTER) return rect.top + (rect.bottom - rect.top - height) / 2;
    if (format & DT_BOTTOM) return rect.bottom - height;
    return rect.top;
}

}  // namespace

std::vector<TextLine> layoutText(std::string_view text, int width, UINT format) {
    return Layout(text, width, format).run();
}

}  // namespace platform::user

int16_t DrawText(HDC dc, LPCSTR text, int16_t count, RECT* rect, UINT format) {
    using namespace platform;
    if (!text || !rect) return 0;
    const size_t length =
        count < 0 ? std::char_traits<char>::length(text) : static_cast<size_t>(count);
    const std::vector<user::TextLine> lines =
        user::layoutText({text, length}, rect->right - rect->left, format);
    const int height = static_cast<int>(lines.size()) * gdi::kFontHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const user::TextLine& line : lines) widest = std::max(widest, line.width);
        rect->right = static_cast<int16_t>(rect->left + widest);
        rect->bottom = static_cast<int16_t>(rect->top + height);
        return static_cast<int16_t>(height);
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    int y = user::firstLineTop(*rect, height, format);
    for (const user::TextLine& line : lines) {
        const int left = user::lineLeft(*rect, line.width, format);
        for (const user::TextRun& run : line.runs)
            gdi::drawText(dc, left + run.x, y, run.text.data(), static_cast<int>(run.text.size()),
                          clip);
        for (const user::Underline& underline : line.underlines)
            gdi::drawUnderline(dc, left + underline.x, left + underline.right, y, clip);
        y += gdi::kFontHeight;
    }
    return static_cast<int16_t>(height);
}

namespace platform::user {

int drawTextInColour(HDC dc, std::string_view text, RECT box, UINT format, COLORREF colour) {
    const COLORREF oldColour = SetTextColor(dc, colour);
    const int16_t oldMode = SetBkMode(dc, TRANSPARENT);
    const int height =
        DrawText(dc, text.data(), static_cast<int16_t>(text.size()), &box, format & ~DT_CALCRECT);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    return height;
}

RECT measureText(HDC dc, std::string_view text, RECT box, UINT format) {
    DrawText(dc, text.data(), static_cast<int16_t>(text.size()), &box, format | DT_CALCRECT);
    return box;
}

}  // namespace platform::user
