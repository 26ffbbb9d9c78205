// The text of a single-line edit field and what keys do to it, apart from
// any window: code page 932 bytes, a caret and a selection at character
// boundaries (never inside a double-byte character), and a limit in bytes.
// The text may be a password: bytes it gives up (replaced, erased, or in
// storage it leaves behind when it grows or goes) are wiped first, so a
// typed password does not linger in freed or unused memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::user::controls {

class EditBuffer {
public:
    static constexpr size_t kDefaultLimit = 30000;

    enum class Move { Left, Right, Home, End };
    // Cut: changed, but part of what was to be inserted did not fit.
    // Refused: nothing fitted and nothing changed.
    enum class Change { None, Changed, Cut, Refused };

    EditBuffer() = default;
    EditBuffer(const EditBuffer&) = default;
    // Assigning would let the string drop its storage unwiped.
    EditBuffer& operator=(const EditBuffer&) = delete;
    ~EditBuffer();

    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    size_t selectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t selectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool hasSelection() const { return caret_ != anchor_; }
    size_t limit() const { return limit_; }

    // New text with the caret at its start and nothing selected; the limit
    // binds only what is typed, so the text is kept whole.
    void setText(std::string_view text);
    // 0 restores the default.
    void setLimit(size_t bytes) { limit_ = bytes ? bytes : kDefaultLimit; }

    // Moves the caret by whole characters; `extend` keeps the anchor, so the
    // selection grows or shrinks, else the selection is dropped.
    void move(Move move, bool extend);
    // The caret at `at` (moved back to the start of the character it falls
    // in), keeping the anchor when `extend`.
    void placeCaret(size_t at, bool extend);
    // EM_SETSEL: anchor at `start`, caret at `end`; an end beyond the text
    // (or -1) means its end.
    void select(long start, long end);

    // Replaces the selection with `chars`. What does not fit under the
    // limit is cut at a character boundary, never inside a double-byte
    // character; when nothing of a non-empty `chars` fits, nothing changes.
    Change insert(std::string_view chars);
    // Backspace and Delete: the selection, else the character before or
    // after the caret.
    Change eraseBack();
    Change eraseForward();

private:
    size_t boundaryAtOrBefore(size_t at) const;
    size_t previousBoundary(size_t at) const;
    size_t nextBoundary(size_t at) const;
    Change eraseRange(size_t from, size_t to);
    // Every change of the text goes through here: `count` bytes at `from`
    // become `with`, and no byte given up stays behind unwiped.
    void replace(size_t from, size_t count, std::string_view with);

    std::string text_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
    size_t limit_ = kDefaultLimit;
};

}  // namespace platform::user::controls
