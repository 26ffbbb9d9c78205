// Until the font's text operations are linked in, text is measured from the
// system font's fixed cells and not drawn; this file is the one place that
// changes when they are.
#include "user/controls/control_text.h"

#include <algorithm>

namespace platform::user::controls {

namespace {

bool isMnemonicByte(char c) {
    return c == '\x1E' || c == '\x1F';
}

}  // namespace

void drawTextAt(HDC, int, int, std::string_view, COLORREF) {}

int drawTextIn(HDC dc, std::string_view text, const RECT& box, UINT format, COLORREF) {
    const RECT r = measureText(dc, text, box, format);
    return r.bottom - r.top;
}

RECT measureText(HDC, std::string_view text, const RECT& box, UINT format) {
    RECT r = box;
    int widest = 0, width = 0, lines = text.empty() ? 0 : 1;
    for (char c : text) {
        if (c == '\n' && !(format & DT_SINGLELINE)) {
            ++lines;
            width = 0;
            continue;
        }
        if (!(format & DT_NOPREFIX) && isMnemonicByte(c)) continue;
        width += kCharWidth;
        widest = std::max(widest, width);
    }
    r.right = static_cast<int16_t>(r.left + widest);
    r.bottom = static_cast<int16_t>(r.top + lines * kLineHeight);
    return r;
}

}  // namespace platform::user::controls
