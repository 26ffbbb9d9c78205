// Reading dialog templates as the resource compiler writes them.
#include "user/dialog_template.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialog_fixtures.h"
#include "kernel/resource_table.h"

namespace {

using platform::user::DialogTemplate;
using platform::user::parseDialogTemplate;
using platform::user::TemplateError;

// A missing id marks the test as failed but still returns the empty span, so the caller goes on
// and its own checks fail too.
std::span<const uint8_t> fixtureTemplate(uint16_t id) {
    const auto bytes = testing_support::dialogFixture(id);
    EXPECT_FALSE(bytes.empty()) << "no dialog " << id << " in the fixtures";
    return bytes;
}

TEST(DialogTemplate, ReadsHeaderFontAndItemsInTemplateOrder) {
    const auto parsed = parseDialogTemplate(fixtureTemplate(100));
    ASSERT_TRUE(parsed.dialog);
    const DialogTemplate& d = *parsed.dialog;
    EXPECT_EQ(d.style, 0x80C800C0u);
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.y, 20);
    EXPECT_EQ(d.cx, 120);
    EXPECT_EQ(d.cy, 90);
    EXPECT_EQ(d.caption, "Keys");
    EXPECT_EQ(d.className, "");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.faceName, "System");
    // Stops the test here on a wrong count, because the order check below indexes ten items
    // without looking at the size.
    ASSERT_EQ(d.items.size(), 10u);

    struct Row {
        uint16_t id;
        uint32_t style;
        int16_t x, y, cx, cy;
        const char* text;
    };
    // The mnemonic bytes stay in the text; the katakana comes out in code
    // page 932 as one byte.
    static const Row rows[] = {
        {10, 0x50020000, 4, 4, 30, 8, "\x1eName:"},
        {11, 0x50810000, 40, 4, 70, 12, ""},
        {20, 0x50030003, 4, 20, 50, 10,
         "\x1e"
         "Alpha"},
        {22, 0x58000003, 4, 40, 50, 10, "Gamma"},
        {1, 0x50030001, 4, 70, 30, 14, "OK"},
        {31, 0x50010000, 98, 70, 20, 14, "\x1f\xb6Kana"},
    };
    for (const Row& row : rows) {
        // Looks the item up by id, so a wrong order shows up only in the order check below and not
        // as six mismatched rows.
        const auto* item = [&]() -> const platform::user::DialogItemTemplate* {
            for (const auto& i : d.items)
                if (i.id == row.id) return &i;
            return nullptr;
        }();
        ASSERT_NE(item, nullptr) << row.id;
        EXPECT_EQ(item->style, row.style) << row.id;
        EXPECT_EQ(item->x, row.x) << row.id;
        EXPECT_EQ(item->y, row.y) << row.id;
        EXPECT_EQ(item->cx, row.cx) << row.id;
        EXPECT_EQ(item->cy, row.cy) << row.id;
        EXPECT_EQ(item->text, row.text) << row.id;
        // A text comes either as a string or as a number, so an item with a string must leave the
        // number unset, even when the string is empty.
        EXPECT_FALSE(item->textOrdinal) << row.id;
    }
    const std::vector<uint16_t> order = {10, 11, 20, 21, 22, 23, 1, 2, 30, 31};
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(d.items[i].id, order[i]);
    // The compiler writes the class names it was given, in capitals.
    EXPECT_EQ(d.items[0].className, "TESTSTATIC");
}

TEST(DialogTemplate, WithoutSetFontThereIsNoFontAndOrdinalsAreKept) {
    const auto plain = parseDialogTemplate(fixtureTemplate(101));
    ASSERT_TRUE(plain.dialog);
    // A size of 0 and an empty face name are how the parser reports that the template names no
    // font.
    EXPECT_EQ(plain.dialog->pointSize, 0);
    EXPECT_EQ(plain.dialog->faceName, "");
    EXPECT_EQ(plain.dialog->menuOrdinal, std::optional<uint16_t>(7));
    EXPECT_EQ(plain.dialog->className, "PRIVATE");
    EXPECT_TRUE(plain.dialog->items.empty());

    const auto icon = parseDialogTemplate(fixtureTemplate(102));
    ASSERT_TRUE(icon.dialog);
    ASSERT_EQ(icon.dialog->items.size(), 1u);
    // The item's text was given as the number 100, so the string beside it stays empty.
    EXPECT_EQ(icon.dialog->items[0].textOrdinal, std::optional<uint16_t>(100));
    EXPECT_EQ(icon.dialog->items[0].text, "");
}

TEST(DialogTemplate, EveryCutShortTemplateIsRefusedWhole) {
    const auto whole = fixtureTemplate(100);
    // Proves that the full template parses, so each refusal below comes from the cut alone.
    ASSERT_TRUE(parseDialogTemplate(whole).dialog);
    // Runs from no bytes at all to one byte short, so even the last byte must be needed; a fixture
    // with padding at its end would break this.
    for (size_t length = 0; length < whole.size(); ++length) {
        const auto cut = parseDialogTemplate(whole.first(length));
        EXPECT_FALSE(cut.dialog) << "cut at " << length << " of " << whole.size();
        // Stops at the first accepted cut, or one fault could be reported again for many later
        // lengths.
        if (cut.dialog) break;
        EXPECT_TRUE(cut.error == TemplateError::Truncated ||
                    cut.error == TemplateError::UnterminatedText)
            << length;
    }
}

TEST(DialogTemplate, RefusesTheExtendedLayoutAndTooManyItems) {
    // The begin and end come from two calls, and they form one range only because both calls
    // return a span of the same static data.
    std::vector<uint8_t> extended(fixtureTemplate(101).begin(), fixtureTemplate(101).end());
    // The words 1 and 0xFFFF at the front mark the extended layout, where a plain template has its
    // style.
    extended[0] = 1;
    extended[1] = 0;
    extended[2] = 0xFF;
    extended[3] = 0xFF;
    EXPECT_EQ(parseDialogTemplate(extended).error, TemplateError::Extended);

    std::vector<uint8_t> crowded(fixtureTemplate(101).begin(), fixtureTemplate(101).end());
    crowded[8] = 0x00;  // the item count, after style and extended style
    crowded[9] = 0x01;  // 256
    // The template has no items, so its data would run out too; the count itself must be refused
    // first, or the error would be another one.
    EXPECT_EQ(parseDialogTemplate(crowded).error, TemplateError::TooManyItems);
}

TEST(DialogTemplate, ACreationDataCountRunningPastTheEndIsRefused) {
    std::vector<uint8_t> bytes(fixtureTemplate(102).begin(), fixtureTemplate(102).end());
    // The single item ends with its creation-data count, a word of 0.
    ASSERT_EQ(bytes[bytes.size() - 2], 0);
    ASSERT_EQ(bytes[bytes.size() - 1], 0);
    // The item now claims 64 bytes of creation data, with none left after the count.
    bytes[bytes.size() - 2] = 0x40;
    EXPECT_FALSE(parseDialogTemplate(bytes).dialog);
}

}  // namespace
