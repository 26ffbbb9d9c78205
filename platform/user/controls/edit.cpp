// A single-line edit field. The text lives in an EditBuffer, not in USER's
// window record, so a password never sits where the window's caption would
// be traced. What is shown starts at `scroll`, moved just enough to keep the
// caret inside the field.
#include "user/controls/edit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/cp932.h"
#include "user/controls/control_store.h"
#include "user/controls/control_text.h"
#include "user/controls/edit_buffer.h"
#include "user/controls/notify.h"
#include "user/internal.h"
#include "user/paint_kit.h"
#include "user/state.h"
#include "user/system_colours.h"

namespace platform::user::controls {

namespace {

constexpr int kMarginX = 2;
constexpr int kCaretWidth = 1;
constexpr WORD kNoSelection = 0xFFFF;  // EM_SETSEL's start of -1

// One field's state between messages. It is owned by the window's record, so a reference to it
// dangles once the window is destroyed, which a parent may do while it handles a notification.
struct EditState : ClassData {
    EditBuffer buffer;
    size_t scroll = 0;     // the byte offset of the first character shown
    BYTE pendingLead = 0;  // a lead byte whose trail byte is still to come
    bool focused = false;
    bool caretOn = false;   // the blinking caret's current phase
    bool dragging = false;  // the left button went down in the field
    bool modified = false;  // EM_GETMODIFY
};

constexpr ControlStore<EditState> edits;

DWORD styleOf(HWND window) {
    const Window* w = find(window);
    return w ? w->style : 0;
}

bool isPassword(HWND window) {
    return (styleOf(window) & ES_PASSWORD) != 0;
}

// What the field shows for the bytes [from, to): the text itself, or one
// `*` for every character of a password.
std::string shown(HWND window, const std::string& text, size_t from, size_t to) {
    if (to <= from) return {};
    if (!isPassword(window)) return text.substr(from, to - from);
    std::string stars;
    // Steps by whole characters: a double-byte character and a letter are three bytes but show as
    // `**`, 16 px wide.
    for (size_t i = from; i < to; i = platform::nextCharBoundary(text, i)) stars += '*';
    return stars;
}

// Measures what is shown, not what is stored, so scrolling, hit testing and the caret agree on a
// password's stars as well.
int shownWidth(HWND window, const std::string& text, size_t from, size_t to) {
    return cellWidth(shown(window, text, from, to));
}

int textTop(HWND window) {
    // A client area 24 px high puts the line at (24 - 16) / 2 = 4; one lower than a line starts at
    // 0, so the top of the text stays in view.
    return std::max(0, (clientBox(window).bottom - kLineHeight) / 2);
}

int visibleWidth(HWND window) {
    return std::max(0, clientBox(window).right - 2 * kMarginX);
}

// Scrolls no further than needed to show the caret, and back again when the
// text after it no longer fills the field.
void keepCaretVisible(HWND window, EditState& e) {
    const std::string& text = e.buffer.text();
    const size_t caret = e.buffer.caret();
    // The caret's own pixel is set aside so that it fits after the last character. A client 100 px
    // wide leaves 96 - 1 = 95, room for 11 cells of 8 px.
    const int room = visibleWidth(window) - kCaretWidth;
    // A caret to the left of the first character shown pulls the scroll straight back to it.
    e.scroll = std::min(e.scroll, caret);
    // Drops characters at the left until the stretch up to the caret fits. With room for 11 cells
    // and the caret at byte 20 of single-byte text, the scroll stops at 9.
    while (e.scroll < caret && shownWidth(window, text, e.scroll, caret) > room)
        e.scroll = platform::nextCharBoundary(text, e.scroll);
    // Takes hidden characters back while all the text from them to its end fits, so the caret
    // stays in view too. If that text shrinks to 12 bytes, the scroll goes from 9 back to 1.
    while (e.scroll > 0) {
        const size_t earlier = platform::previousCharBoundary(text, e.scroll);
        if (shownWidth(window, text, earlier, text.size()) > room) break;
        e.scroll = earlier;
    }
}

// The character boundary nearest to a point of the client area.
size_t boundaryAtX(HWND window, const EditState& e, int x) {
    const std::string& text = e.buffer.text();
    int left = kMarginX;
    // The walk does not stop at the field's right edge, so a drag beyond it reaches hidden
    // characters, which afterCaretMove then scrolls into view.
    for (size_t i = e.scroll; i < text.size();) {
        const size_t next = platform::nextCharBoundary(text, i);
        const int width = shownWidth(window, text, i, next);
        // The left half of a character gives the boundary before it, the right half the one after.
        // With the first 8 px cell at x = 2, a point at 5 gives its start and one at 6 its end.
        if (x < left + width / 2) return i;
        left += width;
        i = next;
    }
    return text.size();
}

void redraw(HWND window) {
    // No erase is asked for, since paintField fills the whole client area itself.
    InvalidateRect(window, nullptr, FALSE);
}

// The caret shows at once after anything the user does, and blinks from
// there.
void restartCaret(HWND window, EditState& e) {
    // Text or a selection set from outside must not start a caret blinking in a field without the
    // focus.
    if (!e.focused) return;
    e.caretOn = true;
    // Setting a timer that is already running starts its interval again, so the caret stays on for
    // a full interval after the latest action.
    SetTimer(window, kCaretTimer, kCaretBlinkMs, nullptr);
}

void afterCaretMove(HWND window, EditState& e) {
    // The scroll is settled first, because both the caret's place and the repaint are worked out
    // from it.
    keepCaretVisible(window, e);
    restartCaret(window, e);
    redraw(window);
}

// EN_UPDATE comes before the field shows the change, EN_CHANGE after it;
// EN_MAXTEXT when the limit kept something out.
void afterEdit(HWND window, EditState& e, EditBuffer::Change change) {
    using Change = EditBuffer::Change;
    // Cut counts as a change and as a hit on the limit, so it sends all three notifications;
    // Refused sends EN_MAXTEXT alone.
    if (change == Change::Changed || change == Change::Cut) {
        e.modified = true;
        notifyParent(window, EN_UPDATE);
        // The parent may have destroyed the window while handling EN_UPDATE, and `e` went with it;
        // nothing below may touch it then.
        if (!find(window)) return;
        afterCaretMove(window, e);
        notifyParent(window, EN_CHANGE);
        if (!find(window)) return;
    }
    if (change == Change::Cut || change == Change::Refused) notifyParent(window, EN_MAXTEXT);
}

char applyCase(HWND window, char c) {
    const DWORD style = styleOf(window);
    // Upper case wins if both styles are set. This is applied to typed single bytes; double-byte
    // pairs, WM_SETTEXT and EM_REPLACESEL put their text in unchanged.
    if (style & ES_UPPERCASE) return platform::foldAsciiUpper(c);
    if (style & ES_LOWERCASE) return platform::foldAsciiLower(c);
    return c;
}

// --- Painting ---------------------------------------------------------------

Rect caretBox(HWND window, const EditState& e) {
    // Relies on keepCaretVisible having put the scroll at or before the caret. Scroll 2 and caret
    // 5 in single-byte text give x = 2 + 3 * 8 = 26.
    const int x = kMarginX + shownWidth(window, e.buffer.text(), e.scroll, e.buffer.caret());
    const int top = textTop(window);
    return Rect{x, top, x + kCaretWidth, top + kLineHeight};
}

// Moves `*x` past what it draws, so successive runs join without a gap; an empty run leaves it
// where it was.
void drawRun(Painter& painter, HWND window, const EditState& e, size_t from, size_t to, int* x,
             bool selected) {
    const std::string run = shown(window, e.buffer.text(), from, to);
    if (run.empty()) return;
    const int width = cellWidth(run);
    const int top = textTop(window);
    COLORREF ink =
        IsWindowEnabled(window) ? sysColour(SysColour::WindowText) : sysColour(SysColour::GrayText);
    if (selected) {
        painter.fill(Rect{*x, top, *x + width, top + kLineHeight}, sysColour(SysColour::Highlight));
        ink = sysColour(SysColour::HighlightText);
    }
    drawTextAt(painter.dc(), *x, top, run, ink);
    *x += width;
}

void paintField(HWND window, Painter& painter, const EditState& e) {
    painter.fill(clientBox(window), sysColour(SysColour::Window));
    const size_t end = e.buffer.text().size();
    // The selection shows only while the field has the focus.
    const bool marked = e.focused && e.buffer.hasSelection();
    // Splits the visible text into plain, marked and plain runs. With no selection to show, both
    // bounds are `end` and the first run takes everything. Scroll 3 with a selection from 1 to 5
    // gives 3 and 5, so the marked run starts at the left margin.
    const size_t from = std::max(e.scroll, marked ? e.buffer.selectionStart() : end);
    // A selection wholly to the left of the scroll collapses: scroll 6 with a selection from 1 to
    // 4 gives 6 and 6, and the last run draws all the text.
    const size_t to = std::max(from, marked ? e.buffer.selectionEnd() : end);
    int x = kMarginX;
    drawRun(painter, window, e, e.scroll, from, &x, false);
    drawRun(painter, window, e, from, to, &x, true);
    drawRun(painter, window, e, to, end, &x, false);
    // Drawn last, since the caret lies on the first pixel column of the next character's cell and
    // a highlight filled later would cover it.
    if (e.focused && e.caretOn) painter.fill(caretBox(window, e), sysColour(SysColour::WindowText));
}

LRESULT onPaint(HWND window, const EditState& e) {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(window, &paint);
    {
        // The inner block ends the painter's life before EndPaint gives back the context it draws
        // on.
        Painter painter(dc);
        paintField(window, painter, e);
    }
    EndPaint(window, &paint);
    return 0;
}

// --- Focus and the caret's blink ---------------------------------------------

LRESULT onSetFocus(HWND window, EditState& e) {
    // Must come before restartCaret, which does nothing while the field is unfocused.
    e.focused = true;
    restartCaret(window, e);
    redraw(window);
    // Sent last, because the parent may destroy the window, and `e` with it, while handling it.
    notifyParent(window, EN_SETFOCUS);
    return 0;
}

LRESULT onKillFocus(HWND window, EditState& e) {
    e.focused = false;
    e.caretOn = false;
    // Otherwise a lead byte left from before would pair with the first byte typed when the focus
    // returns.
    e.pendingLead = 0;
    KillTimer(window, kCaretTimer);
    // The capture is let go just when this window still holds it; another window may have taken it
    // since.
    if (e.dragging && GetCapture() == window) ReleaseCapture();
    e.dragging = false;
    redraw(window);
    notifyParent(window, EN_KILLFOCUS);
    return 0;
}

LRESULT onTimer(HWND window, EditState& e, WPARAM id) {
    if (id != kCaretTimer) return 0;
    // A tick that comes after the focus has gone must not turn the caret back on.
    if (!e.focused) {
        KillTimer(window, kCaretTimer);
        return 0;
    }
    // A blink repaints the caret's few pixels, not the field.
    e.caretOn = !e.caretOn;
    // The box depends on the scroll and the caret, not on the phase, so the same rectangle serves
    // to draw the caret and to wipe it.
    const RECT caret = toRECT(caretBox(window, e));
    InvalidateRect(window, &caret, FALSE);
    return 0;
}

// --- Keyboard -----------------------------------------------------------------

// With Shift held the caret takes the selection along.
LRESULT onKeyDown(HWND window, EditState& e, WPARAM key) {
    using Move = EditBuffer::Move;
    const bool extend = shiftKeyDown();
    switch (key) {
        case VK_LEFT:
            e.buffer.move(Move::Left, extend);
            break;
        case VK_RIGHT:
            e.buffer.move(Move::Right, extend);
            break;
        case VK_HOME:
            e.buffer.move(Move::Home, extend);
            break;
        case VK_END:
            e.buffer.move(Move::End, extend);
            break;
        case VK_DELETE:
            // Returns at once: afterEdit has already dealt with the caret, and the window may be
            // gone by now.
            afterEdit(window, e, e.buffer.eraseForward());
            return 0;
        default:
            return 0;
    }
    afterCaretMove(window, e);
    return 0;
}

// A double-byte character arrives as two WM_CHAR messages, lead byte first;
// it goes in whole or not at all.
LRESULT onChar(HWND window, EditState& e, WPARAM code) {
    const auto byte = static_cast<BYTE>(code & 0xFF);
    if (e.pendingLead) {
        const BYTE lead = e.pendingLead;
        // Cleared before the trail byte is checked, so a lead byte without its partner is dropped
        // and the present byte is then treated as fresh input.
        e.pendingLead = 0;
        if (platform::isTrailByte(byte)) {
            // One insert for both bytes, such as 0x82 0xA0, so that the buffer receives them as
            // one character.
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(byte)};
            afterEdit(window, e, e.buffer.insert(std::string_view(pair, 2)));
            return 0;
        }
    }
    // Tested before the control characters are filtered out below, since Backspace is itself one
    // of them, 0x08.
    if (byte == VK_BACK) {
        afterEdit(window, e, e.buffer.eraseBack());
        return 0;
    }
    if (platform::isLeadByte(byte)) {
        e.pendingLead = byte;
        return 0;
    }
    // Tab, Return, Escape and the other control characters are the dialog's.
    if (byte < 0x20 || byte == 0x7F) return 0;
    const char c = applyCase(window, static_cast<char>(byte));
    afterEdit(window, e, e.buffer.insert(std::string_view(&c, 1)));
    return 0;
}

// --- Mouse --------------------------------------------------------------------

int16_t pointX(LPARAM lParam) {
    // Signed, because a drag can go past the left edge while the mouse is captured: 0xFFFB means
    // -5, not 65531.
    return static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
}

LRESULT onButtonDown(HWND window, EditState& e, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != window) SetFocus(window);
    // The parent hears EN_SETFOCUS during SetFocus and may move the focus elsewhere; the click is
    // then dropped.
    if (GetFocus() != window) return 0;
    // The point is matched against the scroll the user saw when clicking, so this comes before
    // afterCaretMove, which may change it.
    e.buffer.placeCaret(boundaryAtX(window, e, pointX(lParam)), (keys & MK_SHIFT) != 0);
    e.dragging = true;
    // Keeps the moves and the release coming here when the pointer leaves the field in mid-drag.
    SetCapture(window);
    afterCaretMove(window, e);
    return 0;
}

LRESULT onMouseMove(HWND window, EditState& e, WPARAM keys, LPARAM lParam) {
    if (!e.dragging) return 0;
    // The button was let go where this field did not hear of it, so the drag ends and the caret
    // stays put.
    if (!(keys & MK_LBUTTON)) {
        e.dragging = false;
        if (GetCapture() == window) ReleaseCapture();
        return 0;
    }
    const size_t before = e.buffer.caret();
    e.buffer.placeCaret(boundaryAtX(window, e, pointX(lParam)), true);
    // Moves that stay at the same boundary cause no repaint.
    if (e.buffer.caret() != before) afterCaretMove(window, e);
    return 0;
}

LRESULT onButtonUp(HWND window, EditState& e) {
    e.dragging = false;
    if (GetCapture() == window) ReleaseCapture();
    return 0;
}

// --- Text and edit messages ------------------------------------------------------

LRESULT onSetText(HWND window, EditState& e, LPARAM lParam) {
    e.buffer.setText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
    // The old offset may lie past the end of the new text or in the middle of one of its
    // characters.
    e.scroll = 0;
    e.pendingLead = 0;
    // Text set by the program does not count as the user's edit, unlike what goes through
    // afterEdit.
    e.modified = false;
    notifyParent(window, EN_UPDATE);
    if (!find(window)) return TRUE;
    afterCaretMove(window, e);
    notifyParent(window, EN_CHANGE);
    return TRUE;
}

// Copies what fits of the text, never half a double-byte character.
LRESULT onGetText(const EditState& e, WPARAM size, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (!buffer || size == 0) return 0;
    const std::string& text = e.buffer.text();
    // One byte is kept for the closing zero. With size 5 and three letters followed by a
    // double-byte character, 4 bytes are free but 3 are copied.
    const size_t count = platform::prefixWithoutSplit(text, size - 1u);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT onSetSelection(HWND window, EditState& e, LPARAM lParam) {
    const WORD start = LOWORD(static_cast<DWORD>(lParam));
    const WORD end = HIWORD(static_cast<DWORD>(lParam));
    // Both ends come packed in lParam. A start of 0xFFFF drops the selection and leaves the caret
    // where it is; an end of 0xFFFF reaches the buffer as -1, not as 65535.
    if (start == kNoSelection)
        e.buffer.placeCaret(e.buffer.caret(), false);
    else
        e.buffer.select(start, end == 0xFFFF ? -1 : static_cast<long>(end));
    afterCaretMove(window, e);
    return 0;
}

LRESULT onGetSelection(const EditState& e) {
    // Byte offsets, start in the low word: a selection from 2 to 5 gives 0x00050002.
    return MAKELONG(static_cast<WORD>(e.buffer.selectionStart()),
                    static_cast<WORD>(e.buffer.selectionEnd()));
}

LRESULT onReplaceSelection(HWND window, EditState& e, LPARAM lParam) {
    const char* text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    // Handled like typing, so it sets the modified flag and the parent is notified.
    afterEdit(window, e, e.buffer.insert(text));
    return 0;
}

LRESULT withState(HWND window, UINT message, WPARAM wParam, LPARAM lParam, EditState& e) {
    switch (message) {
        case WM_PAINT:
            return onPaint(window, e);
        case WM_SETFOCUS:
            return onSetFocus(window, e);
        case WM_KILLFOCUS:
            return onKillFocus(window, e);
        case WM_TIMER:
            return onTimer(window, e, wParam);
        case WM_KEYDOWN:
            return onKeyDown(window, e, wParam);
        case WM_CHAR:
            return onChar(window, e, wParam);
        case WM_LBUTTONDOWN:
        // The second press of a quick pair arrives as a double click; treating it as a press lets
        // it place the caret and start a drag too.
        case WM_LBUTTONDBLCLK:
            return onButtonDown(window, e, wParam, lParam);
        case WM_MOUSEMOVE:
            return onMouseMove(window, e, wParam, lParam);
        case WM_LBUTTONUP:
            return onButtonUp(window, e);
        case WM_SETTEXT:
            return onSetText(window, e, lParam);
        case WM_GETTEXT:
            return onGetText(e, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(e.buffer.text().size());
        case WM_SIZE:
            // A narrower field may have left the caret outside, and a wider one may have room for
            // hidden text.
            keepCaretVisible(window, e);
            return 0;
        case EM_LIMITTEXT:
            e.buffer.setLimit(wParam);
            return 0;
        case EM_SETSEL:
            return onSetSelection(window, e, lParam);
        case EM_GETSEL:
            return onGetSelection(e);
        case EM_REPLACESEL:
            return onReplaceSelection(window, e, lParam);
        case EM_GETMODIFY:
            return e.modified ? TRUE : FALSE;
        case EM_SETMODIFY:
            e.modified = wParam != 0;
            return 0;
        default:
            return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

LRESULT editProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE: {
            // The text stays out of USER's window record (see above).
            EditState* e = edits.fresh(window);
            // FALSE here makes the window's creation fail, rather than leave a field without
            // state.
            if (!e) return FALSE;
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // The first text goes straight into the buffer: the parent is not notified and the
            // field counts as unmodified.
            if (cs && cs->lpszName) e->buffer.setText(cs->lpszName);
            if (Window* w = find(window)) w->text.clear();
            return TRUE;
        }
        case WM_NCDESTROY:
            edits.drop(window);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painting fills the whole field
        case WM_GETDLGCODE:
            // Claims characters and arrow keys from the dialog but not Tab or Return, which go on
            // moving between controls and pressing the default button.
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_ENABLE:
            // drawRun picks its text colour by whether the window is enabled.
            redraw(window);
            return 0;
        default:
            break;
    }
    // Messages can come before WM_NCCREATE or after WM_NCDESTROY, when there is no state; those
    // take the default handling.
    EditState* e = edits.find(window);
    if (!e) return DefWindowProc(window, message, wParam, lParam);
    return withState(window, message, wParam, lParam, *e);
}

}  // namespace platform::user::controls
