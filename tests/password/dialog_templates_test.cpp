// The saver's four dialog templates as the resource compiler embeds them:
// read back field by field, with their texts in code page 932.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "kernel/module.h"
#include "platform.h"

namespace {

// --- A reader of the 32-bit DLGTEMPLATE layout, just enough for the test ---

struct Item {
    uint32_t style = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    // Kept unsigned as stored, so a control with id -1 reads back as 0xFFFF.
    uint16_t id = 0;
    std::string className;  // code page 932
    std::string text;       // code page 932
};

// The members follow the order of the stored fields, apart from the item count, which is not kept.
// The point size and face stay 0 and empty when the style lacks DS_SETFONT.
struct Template {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string menu, className, caption;
    uint16_t pointSize = 0;
    std::string face;
    std::vector<Item> items;
};

// A little-endian cursor whose failure sticks: after a read past the end, later reads give 0 and
// ok() stays false. Callers can therefore read a whole structure and check once at the end.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool ok() const { return ok_; }
    uint16_t u16() {
        // A single leftover byte counts as past the end too, since fields are read in whole words.
        if (at_ + 2 > size_) return fail();
        const uint16_t v = static_cast<uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return v;
    }
    uint32_t u32() {
        // The low word is read in a statement of its own because C++ does not fix the order in
        // which the operands of | are evaluated. The bytes C0 00 C8 80 give 0x00C0, then 0x80C8,
        // together 0x80C800C0.
        const uint32_t low = u16();
        return low | (static_cast<uint32_t>(u16()) << 16);
    }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    // A name or ordinal field: 0xFFFF then the ordinal (written "#n"), or
    // NUL-terminated UTF-16.
    std::string nameOrOrdinal() {
        // The marker is only peeked at, so that a string's first character is still there for
        // text(). The bytes FF FF 81 00 give "#129", while 00 00 gives an empty string.
        if (at_ + 2 <= size_ && bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
            u16();
            return "#" + std::to_string(u16());
        }
        return text();
    }
    std::string text() {
        std::u16string utf16;
        // Truncated input ends the loop too, as a failed u16() returns 0, which looks like the
        // terminator.
        while (ok_) {
            const uint16_t c = u16();
            if (c == 0) break;
            utf16.push_back(static_cast<char16_t>(c));
        }
        return platform::utf16ToCp932(utf16);
    }
    // Rounds the offset from the template's start up to a multiple of four: 30 becomes 32, and 32
    // stays. After a failure this may step beyond size_, where the bounds checks still hold.
    void alignTo4() { at_ = (at_ + 3) & ~size_t{3}; }

private:
    uint16_t fail() {
        ok_ = false;
        // Moving to the end makes every later read fail as well, instead of resuming in the middle
        // of a field.
        at_ = size_;
        return 0;
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

Item readItem(Reader& r) {
    // Items start on a four-byte boundary, but the texts before them can end between two; without
    // this step the padding would be read as style.
    r.alignTo4();
    Item item;
    item.style = r.u32();
    // The value is not kept, yet it must be consumed to reach the position that follows.
    r.u32();  // extended style
    item.x = r.s16();
    item.y = r.s16();
    item.cx = r.s16();
    item.cy = r.s16();
    item.id = r.u16();
    item.className = r.nameOrOrdinal();
    item.text = r.nameOrOrdinal();
    const uint16_t extra = r.u16();
    for (uint16_t i = 0; i < extra; ++i) r.u16();
    return item;
}

bool readTemplate(const uint8_t* bytes, size_t size, Template* out) {
    Reader r(bytes, size);
    out->style = r.u32();
    out->exStyle = r.u32();
    const uint16_t count = r.u16();
    out->x = r.s16();
    out->y = r.s16();
    out->cx = r.s16();
    out->cy = r.s16();
    out->menu = r.nameOrOrdinal();
    out->className = r.nameOrOrdinal();
    out->caption = r.text();
    // These two fields exist only when the style has this bit; reading them regardless would eat
    // into the first item.
    if (out->style & DS_SETFONT) {
        out->pointSize = r.u16();
        out->face = r.text();
    }
    // Stopping at the first failure keeps a damaged count from adding up to 65535 blank items.
    for (uint16_t i = 0; i < count && r.ok(); ++i) out->items.push_back(readItem(r));
    return r.ok();
}

bool loadTemplate(UINT id, Template* out) {
    const HINSTANCE program{platform::kernel::kProgramInstance};
    const HRSRC found = FindResource(program, MAKEINTRESOURCE(id), RT_DIALOG);
    if (found == HRSRC{}) return false;
    const HGLOBAL loaded = LoadResource(program, found);
    // The pointer must not be used after FreeResource. The reader copies all it needs into out
    // before that.
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    const bool ok = bytes && readTemplate(bytes, SizeofResource(program, found), out);
    FreeResource(loaded);
    return ok;
}

// --- The templates as the program defines them ---

std::string cp932(const char* utf8) {
    // An expected text that cannot be converted turns into this marker, so the comparison fails
    // visibly instead of reading an empty result.
    return platform::utf8ToCp932(utf8).value_or("<not code page 932>");
}

struct ExpectedItem {
    int16_t id;
    const char* className;
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* text;  // UTF-8
};

struct ExpectedDialog {
    UINT id;
    uint32_t style;
    int16_t x, y, cx, cy;
    const char* caption;  // UTF-8
    std::vector<ExpectedItem> items;
};

const char kSaver[] = "ホルムヴラティクスクリーンセーバー";
const char kPromptText[] =
    "このスクリーン セーバーはパスワードによりプロテクトされています。Windows画面に戻るには、"
    "このスクリーン セーバーのパスワードを入力しなければなりません。";

// Items are listed in template order, since the test pairs them by index. In the mnemonics, a hex
// escape swallows any hex digits after it: \x1eO works because O is none, but a letter from A to F
// would need the literal split.
const std::vector<ExpectedDialog>& expectedDialogs() {
    static const std::vector<ExpectedDialog> dialogs = {
        {2000,
         0x80C800C0,
         12,
         19,
         206,
         83,
         "パスワードの設定",
         {
             {104, "EDIT", 0x50810020, 118, 4, 80, 13, ""},
             {105, "EDIT", 0x50810020, 118, 21, 80, 13, ""},
             {106, "EDIT", 0x50810020, 118, 39, 80, 13, ""},
             {1, "BUTTON", 0x50010001, 51, 62, 40, 14, "OK"},
             {2, "BUTTON", 0x50010000, 116, 62, 40, 14, "ｷｬﾝｾﾙ"},
             {100, "STATIC", 0x50020000, 5, 6, 110, 9, "古いパスワード(\x1eO\x1fｷ):"},
             {101, "STATIC", 0x50020000, 5, 23, 110, 9, "新しいパスワード(\x1eN\x1fｱ):"},
             {102, "STATIC", 0x50020000, 5, 41, 110, 9, "新しいパスワードの再入力(\x1eR\x1fｻ):"},
         }},
        {2001,
         0x80C800C0,
         50,
         40,
         185,
         96,
         kSaver,
         {
             {107, "EDIT", 0x50810020, 85, 55, 80, 14, ""},
             {1, "BUTTON", 0x50010001, 47, 76, 40, 14, "OK"},
             {2, "BUTTON", 0x50010000, 110, 76, 40, 14, "ｷｬﾝｾﾙ"},
             {-1, "STATIC", 0x50020000, 36, 5, 145, 42, kPromptText},
             {103, "STATIC", 0x50020000, 36, 58, 45, 8, "パスワード:"},
             {108, "STATIC", 0x50000003, 8, 3, 18, 20, ""},
         }},
        {2002,
         0x80C800C0,
         8,
         16,
         169,
         57,
         kSaver,
         {
             {1, "BUTTON", 0x50010001, 65, 39, 40, 14, "OK"},
             {108, "STATIC", 0x50000003, 3, 3, 18, 20, ""},
             {-1, "STATIC", 0x50020000, 27, 8, 125, 24,
              "パスワードが正しくありません。\nパスワードをもう一度入力してください。"},
         }},
        {2003,
         0x90C800C0,
         34,
         32,
         145,
         66,
         "ホルムヴラティクスクリーンセーバーの設定",
         {
             {-1, "BUTTON", 0x50000007, 5, 1, 135, 43, "パスワード オプション"},
             {108, "BUTTON", 0x50010003, 9, 14, 127, 10, "パスワードによるプロテクト(\x1eR\x1fﾛ)"},
             {109, "BUTTON", 0x50010000, 51, 26, 80, 14, "ﾊﾟｽﾜｰﾄﾞの設定(\x1eS\x1fｾ)..."},
             {2, "BUTTON", 0x50010000, 34, 48, 34, 14, "ｷｬﾝｾﾙ"},
             {1, "BUTTON", 0x50030001, 78, 48, 34, 14, "OK"},
         }},
    };
    return dialogs;
}

TEST(DialogTemplates, AreEmbeddedAsTheProgramDefinesThem) {
    for (const ExpectedDialog& want : expectedDialogs()) {
        SCOPED_TRACE("dialog " + std::to_string(want.id));
        Template got;
        ASSERT_TRUE(loadTemplate(want.id, &got));
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.exStyle, 0u);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        // Empty means that the field's first word is 0. A menu or window class given by number
        // would read as "#n" and fail.
        EXPECT_EQ(got.menu, "");
        EXPECT_EQ(got.className, "");
        EXPECT_EQ(got.caption, cp932(want.caption));
        EXPECT_EQ(got.pointSize, 8);
        EXPECT_EQ(got.face, "System");
        // This has to stop the test, as the loop below indexes got.items by the expected count.
        ASSERT_EQ(got.items.size(), want.items.size());
        for (size_t i = 0; i < want.items.size(); ++i) {
            const Item& item = got.items[i];
            const ExpectedItem& w = want.items[i];
            SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(w.id));
            // The cast turns the expected -1 into 0xFFFF, the form in which the template stores
            // it.
            EXPECT_EQ(item.id, static_cast<uint16_t>(w.id));
            EXPECT_EQ(item.className, w.className);
            EXPECT_EQ(item.style, w.style);
            EXPECT_EQ(item.x, w.x);
            EXPECT_EQ(item.y, w.y);
            EXPECT_EQ(item.cx, w.cx);
            EXPECT_EQ(item.cy, w.cy);
            EXPECT_EQ(item.text, cp932(w.text));
        }
    }
}

// The mnemonic marks and the half-width katakana are single bytes in code
// page 932; a wrong source encoding or a lost escape shows here.
TEST(DialogTemplates, KeepTheMnemonicBytesAndHalfWidthKatakana) {
    Template configure;
    ASSERT_TRUE(loadTemplate(2003, &configure));
    ASSERT_EQ(configure.items.size(), 5u);
    const std::string& check = configure.items[1].text;
    // The last six bytes are the bracket, 0x1E, R, 0x1F, the single byte 0xDB for the katakana,
    // and the closing bracket.
    EXPECT_EQ(check.substr(check.size() - 6), "(\x1eR\x1f\xDB)");
    EXPECT_EQ(configure.items[3].text, "\xB7\xAC\xDD\xBE\xD9");
    Template notice;
    ASSERT_TRUE(loadTemplate(2002, &notice));
    ASSERT_EQ(notice.items.size(), 3u);
    // The line break must arrive as one newline character, not as a backslash and an n.
    EXPECT_NE(notice.items[2].text.find('\n'), std::string::npos);
}

}  // namespace
