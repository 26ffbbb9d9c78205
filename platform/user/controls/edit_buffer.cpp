#include "user/controls/edit_buffer.h"

#include <string.h>  // explicit_bzero

#include <algorithm>

#include "core/cp932.h"

namespace platform::user::controls {

namespace {

// Zeroes all of the string's storage, the unused part beyond its end too,
// and leaves it empty. explicit_bzero is never dropped as a dead store.
void wipe(std::string& s) {
    s.resize(s.capacity());  // within the storage: no new one
    explicit_bzero(s.data(), s.size());
    s.clear();
}

}  // namespace

EditBuffer::~EditBuffer() {
    wipe(text_);
}

void EditBuffer::replace(size_t from, size_t count, std::string_view with) {
    const size_t oldSize = text_.size();
    const size_t newSize = oldSize - count + with.size();
    if (newSize > text_.capacity()) {
        // The string would move to larger storage and free the old one as
        // it is: build the new text apart, then wipe the old before it goes.
        std::string grown;
        grown.reserve(std::max(newSize, 2 * text_.capacity()));
        grown.append(text_, 0, from).append(with).append(text_, from + count);
        wipe(text_);
        text_ = std::move(grown);
        return;
    }
    text_.replace(from, count, with);  // fits: stays in its storage
    if (newSize < oldSize) {
        // The bytes the text shrank from are still in its storage.
        text_.resize(oldSize);
        explicit_bzero(text_.data() + newSize, oldSize - newSize);
        text_.resize(newSize);
    }
}

void EditBuffer::setText(std::string_view text) {
    replace(0, text_.size(), text);
    caret_ = anchor_ = 0;
}

size_t EditBuffer::boundaryAtOrBefore(size_t at) const {
    return platform::prefixWithoutSplit(text_, at);
}

size_t EditBuffer::previousBoundary(size_t at) const {
    return platform::previousCharBoundary(text_, at);
}

size_t EditBuffer::nextBoundary(size_t at) const {
    return platform::nextCharBoundary(text_, at);
}

void EditBuffer::move(Move move, bool extend) {
    size_t target = caret_;
    switch (move) {
        case Move::Left:
            // Without Shift, Left with a selection goes to its start.
            target = (!extend && hasSelection()) ? selectionStart() : previousBoundary(caret_);
            break;
        case Move::Right:
            target = (!extend && hasSelection()) ? selectionEnd() : nextBoundary(caret_);
            break;
        case Move::Home:
            target = 0;
            break;
        case Move::End:
            target = text_.size();
            break;
    }
    placeCaret(target, extend);
}

void EditBuffer::placeCaret(size_t at, bool extend) {
    caret_ = boundaryAtOrBefore(at);
    if (!extend) anchor_ = caret_;
}

void EditBuffer::select(long start, long end) {
    const auto clampTo = [this](long at) {
        return at < 0 ? text_.size() : boundaryAtOrBefore(static_cast<size_t>(at));
    };
    anchor_ = clampTo(start);
    caret_ = clampTo(end);
}

EditBuffer::Change EditBuffer::insert(std::string_view chars) {
    const size_t from = selectionStart(), to = selectionEnd();
    const size_t kept = text_.size() - (to - from);
    const size_t room = limit_ > kept ? limit_ - kept : 0;
    const size_t fits = platform::prefixWithoutSplit(chars, room);
    if (fits == 0) return chars.empty() ? eraseRange(from, to) : Change::Refused;
    replace(from, to - from, chars.substr(0, fits));
    caret_ = anchor_ = from + fits;
    return fits < chars.size() ? Change::Cut : Change::Changed;
}

EditBuffer::Change EditBuffer::eraseBack() {
    if (hasSelection()) return eraseRange(selectionStart(), selectionEnd());
    return eraseRange(previousBoundary(caret_), caret_);
}

EditBuffer::Change EditBuffer::eraseForward() {
    if (hasSelection()) return eraseRange(selectionStart(), selectionEnd());
    return eraseRange(caret_, nextBoundary(caret_));
}

EditBuffer::Change EditBuffer::eraseRange(size_t from, size_t to) {
    if (from >= to) {
        caret_ = anchor_ = from;
        return Change::None;
    }
    replace(from, to - from, {});
    caret_ = anchor_ = from;
    return Change::Changed;
}

}  // namespace platform::user::controls
