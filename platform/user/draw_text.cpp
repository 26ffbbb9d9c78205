// DrawText: lays the text out (layoutText), then draws each line's runs and
// underlines through GDI.
#include "user/draw_text.h"

#include <algorithm>

#include "core/cp932.h"
#include "gdi/font.h"
#include "gdi/text.h"

namespace platform::user {

namespace {

constexpr int kTabWidth = 8 * gdi::kFontAverageWidth;
constexpr char kLatinMnemonic = 0x1E;
constexpr char kKanaMnemonic = 0x1F;

// One character of a line.
struct Piece {
    size_t from = 0;
    int length = 0;
    int width = 0;  // of a tab: worked out from its place in the line
    bool blank = false;
    bool tab = false;
    bool japanese = false;
    bool underlined = false;
};

bool isHalfWidthKatakana(unsigned char b) {
    return b >= 0xA1 && b <= 0xDF;
}

// A line may break before `next`: after a run of blanks, or where a
// Japanese character meets another character.
bool canBreakBetween(const Piece& previous, const Piece& next) {
    if (next.blank) return false;
    return previous.blank || previous.japanese || next.japanese;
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
            if (!(format_ & DT_NOPREFIX) && (c == kLatinMnemonic || c == kKanaMnemonic)) {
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
    // it may break; 0 when there is none.
    size_t lastBreakBefore(const Piece& next) const {
        if (canBreakBetween(line_.back(), next)) return line_.size();
        for (size_t at = line_.size() - 1; at > 0; --at)
            if (canBreakBetween(line_[at - 1], line_[at])) return at;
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
