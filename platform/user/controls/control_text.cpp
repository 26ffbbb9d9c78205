// The controls' text goes through the public text calls like any window
// procedure's: the colour set for the call, the background left as the
// control filled it.
#include "user/controls/control_text.h"

#include <algorithm>

namespace platform::user::controls {

namespace {

// The colour and a transparent background for one call, put back after it.
class TextInk {
public:
    TextInk(HDC dc, COLORREF colour)
        : dc_(dc), colour_(SetTextColor(dc, colour)), mode_(SetBkMode(dc, TRANSPARENT)) {}
    ~TextInk() {
        SetBkMode(dc_, mode_);
        SetTextColor(dc_, colour_);
    }
    TextInk(const TextInk&) = delete;
    TextInk& operator=(const TextInk&) = delete;

private:
    HDC dc_;
    COLORREF colour_;
    int16_t mode_;
};

int16_t countOf(std::string_view text) {
    return static_cast<int16_t>(std::min<size_t>(text.size(), 0x7FFF));
}

}  // namespace

void drawTextAt(HDC dc, int x, int y, std::string_view text, COLORREF colour) {
    if (text.empty()) return;
    const TextInk ink(dc, colour);
    TextOut(dc, static_cast<int16_t>(x), static_cast<int16_t>(y), text.data(), countOf(text));
}

int drawTextIn(HDC dc, std::string_view text, const RECT& box, UINT format, COLORREF colour) {
    if (text.empty()) return 0;
    const TextInk ink(dc, colour);
    RECT r = box;
    return DrawText(dc, text.data(), countOf(text), &r, format);
}

RECT measureText(HDC dc, std::string_view text, const RECT& box, UINT format) {
    RECT r = box;
    if (text.empty()) {
        r.right = r.left;
        r.bottom = r.top;
        return r;
    }
    DrawText(dc, text.data(), countOf(text), &r, format | DT_CALCRECT);
    return r;
}

}  // namespace platform::user::controls
