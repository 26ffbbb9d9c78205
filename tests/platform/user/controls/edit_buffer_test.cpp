// The single-line edit field's text rules, apart from any window: a limit
// counted in bytes that never cuts a double-byte character, and a caret that
// never stands inside one.
#include "user/controls/edit_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::user::controls::EditBuffer;
using Change = EditBuffer::Change;
using Move = EditBuffer::Move;

// "ア" in code page 932: a lead byte and a trail byte.
const std::string kA = "\x83\x41";
// Two double-byte characters whose trail bytes have lead-byte values:
// 0x81 0x81 then 0x81 0x40. Only walking from the start tells the
// characters apart.
const std::string kTrailLikeLead = "\x81\x81\x81\x40";

EditBuffer withText(const std::string& text, size_t limit = 0) {
    EditBuffer b;
    b.setLimit(limit);
    b.setText(text);
    b.move(Move::End, false);
    return b;
}

TEST(EditBuffer, TypingAtTheLimitTakesWhatFitsWholeAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::string before;
        std::string typed;
        Change change;
        std::string after;
    };
    const std::string nineteen(19, 'x');
    const std::string eighteen(18, 'x');
    const Case cases[] = {
        {"single byte into the last byte", nineteen, "a", Change::Changed, nineteen + "a"},
        {"double byte into the last two", eighteen, kA, Change::Changed, eighteen + kA},
        {"double byte into one byte left", nineteen, kA, Change::Refused, nineteen},
        {"anything into a full field", nineteen + "a", "b", Change::Refused, nineteen + "a"},
        {"a run cut before a double byte", eighteen, "a" + kA, Change::Cut, eighteen + "a"},
        {"a run cut between singles", eighteen, "abc", Change::Cut, eighteen + "ab"},
    };
    for (const Case& c : cases) {
        EditBuffer b = withText(c.before, 20);
        EXPECT_EQ(b.insert(c.typed), c.change) << c.what;
        EXPECT_EQ(b.text(), c.after) << c.what;
        EXPECT_EQ(b.caret(), c.after.size()) << c.what;
        EXPECT_LE(b.text().size(), 20u) << c.what;
    }
}

TEST(EditBuffer, TypingOverASelectionCountsTheRoomItFrees) {
    EditBuffer b = withText(std::string(20, 'x'), 20);
    b.select(5, 7);  // two bytes selected in a full field
    EXPECT_EQ(b.insert(kA), Change::Changed);
    EXPECT_EQ(b.text(), std::string(5, 'x') + kA + std::string(13, 'x'));
    EXPECT_EQ(b.caret(), 7u);
    EXPECT_FALSE(b.hasSelection());

    b.select(0, 1);  // one byte freed is not room for a double-byte character
    EXPECT_EQ(b.insert(kA), Change::Refused);
    EXPECT_EQ(b.text().size(), 20u);
    EXPECT_TRUE(b.hasSelection());  // a refused keystroke leaves the selection
}

TEST(EditBuffer, TheCaretStepsOverWholeCharacters) {
    EditBuffer b = withText("a" + kTrailLikeLead + "b");
    EXPECT_EQ(b.caret(), 6u);
    const size_t leftwards[] = {5, 3, 1, 0, 0};
    for (size_t expected : leftwards) {
        b.move(Move::Left, false);
        EXPECT_EQ(b.caret(), expected);
    }
    const size_t rightwards[] = {1, 3, 5, 6, 6};
    for (size_t expected : rightwards) {
        b.move(Move::Right, false);
        EXPECT_EQ(b.caret(), expected);
    }
    b.move(Move::Home, false);
    EXPECT_EQ(b.caret(), 0u);
}

TEST(EditBuffer, ACaretPlacedInsideADoubleByteCharacterGoesToItsStart) {
    EditBuffer b = withText("a" + kTrailLikeLead);
    for (size_t at : {2u, 4u}) {
        b.placeCaret(at, false);
        EXPECT_EQ(b.caret(), at - 1) << at;
    }
    b.placeCaret(99, false);
    EXPECT_EQ(b.caret(), 5u);
    b.select(2, -1);  // EM_SETSEL's ends are held to boundaries too
    EXPECT_EQ(b.selectionStart(), 1u);
    EXPECT_EQ(b.selectionEnd(), 5u);
}

TEST(EditBuffer, BackspaceAndDeleteTakeWholeCharactersOrTheSelection) {
    EditBuffer b = withText("a" + kTrailLikeLead + "b");
    b.move(Move::Left, false);  // before "b"
    EXPECT_EQ(b.eraseBack(), Change::Changed);
    EXPECT_EQ(b.text(),
              "a\x81\x81"
              "b");
    EXPECT_EQ(b.caret(), 3u);
    b.move(Move::Home, false);
    EXPECT_EQ(b.eraseBack(), Change::None);  // nothing before the caret
    b.move(Move::Right, false);
    EXPECT_EQ(b.eraseForward(), Change::Changed);
    EXPECT_EQ(b.text(), "ab");
    b.move(Move::End, false);
    EXPECT_EQ(b.eraseForward(), Change::None);  // nothing after it

    b.setText("hello");
    b.select(1, 4);
    EXPECT_EQ(b.eraseForward(), Change::Changed);
    EXPECT_EQ(b.text(), "ho");
    EXPECT_EQ(b.caret(), 1u);
}

TEST(EditBuffer, ShiftMovesGrowTheSelectionAndPlainMovesCollapseIt) {
    EditBuffer b = withText("abcd");
    b.move(Move::Left, true);
    b.move(Move::Left, true);
    EXPECT_EQ(b.selectionStart(), 2u);
    EXPECT_EQ(b.selectionEnd(), 4u);
    b.move(Move::Left, false);  // to the selection's start, not one further
    EXPECT_EQ(b.caret(), 2u);
    EXPECT_FALSE(b.hasSelection());
    b.move(Move::Home, true);
    b.move(Move::Right, false);
    EXPECT_EQ(b.caret(), 2u);
}

TEST(EditBuffer, SetTextKeepsAnOverLongTextWholeAndALimitOfZeroIsTheDefault) {
    EditBuffer b;
    b.setLimit(4);
    b.setText("abcdef");
    EXPECT_EQ(b.text(), "abcdef");
    EXPECT_EQ(b.caret(), 0u);
    b.move(Move::End, false);
    EXPECT_EQ(b.insert("g"), Change::Refused);
    b.setLimit(0);
    EXPECT_EQ(b.limit(), EditBuffer::kDefaultLimit);
    EXPECT_EQ(b.insert("g"), Change::Changed);
}

}  // namespace
