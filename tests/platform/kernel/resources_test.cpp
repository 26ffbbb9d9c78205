/*
 * Checks strings, raw resources, icons and cursors that are looked up in a resource file. The
 * first tests read the resources built into the program; those on ResourcesTest can build their
 * own with ResBuilder and install them through use(), which replaces the program's set for the
 * whole process until TearDown hands in an empty one. From there data runs from parsing, through
 * find and load, to the decoded text or picture. A file that does not parse is refused whole, and
 * failed look-ups give empty handles or empty text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "core/faults.h"
#include "kernel/memory.h"
#include "kernel/module.h"
#include "kernel/resources.h"
#include "platform.h"
#include "support/kernel_res_builder.h"
#include "testing/kernel.h"
#include "user/icons.h"

namespace {

using kernel_test::ResBuilder;

// Stands for the program's own module. An empty HINSTANCE{} asks for the system's stock icons and
// cursors instead.
const HINSTANCE kProgram{platform::kernel::kProgramInstance};

// Loads a text and checks that the returned count matches the length up to the NUL. Callers pass a
// limit of at least 1, because with no room the call writes nothing, not even the terminator.
std::string loadString(UINT id, int16_t limit) {
    // Eight spare bytes of '#' lie past the limit, so a terminator written too late shows up as
    // extra text.
    std::vector<char> buffer(static_cast<size_t>(limit > 0 ? limit : 1) + 8, '#');
    const int16_t copied = LoadString(kProgram, id, buffer.data(), limit);
    const std::string text(buffer.data());
    EXPECT_EQ(copied, static_cast<int16_t>(text.size())) << id;
    return text;
}

// The program's own string table, in code page 932.
TEST(StringTableTest, LoadsEveryTextWholeInCodePage932) {
    // The sizes are in code page 932 bytes, not characters: 1002 is nine double-byte characters
    // and a blank, 9 * 2 + 1 = 19.
    struct Row {
        UINT id;
        const char* utf8;
        size_t bytes;
    } rows[] = {
        {1000, "PWProtected", 11},
        {1001, "control.ini", 11},
        {1002, "スクリーン セーバー", 19},
        {1003, "パスワード", 10},
        {1004,
         "新しいパスワードと再入力した新しいパスワードが一致していません。\n\n入力し直してください"
         "。",
         88},
        {1005, "パスワード変更", 14},
        {1006, "古いパスワードが正しくありませんでした。.\n\n正しいパスワードを入力してください。",
         79},
        {1007, "Screen Saver.DUZIRIZ", 20},
        {1008,
         "ヘルプを起動するのに必要なメモリが足りません。."
         "\n\nいくつかのWindowsアプリケーションを終了"
         "して、やり直してください。",
         114},
        {1009, "control.hlp", 11},
        {1010, "IsStretch", 9},
    };
    for (const Row& row : rows) {
        const std::string text = loadString(row.id, 256);
        EXPECT_EQ(text.size(), row.bytes) << row.id;
        EXPECT_EQ(text, platform::utf8ToCp932(row.utf8).value()) << row.id;
    }
    EXPECT_EQ(loadString(1003, 16), "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68");
    // 31 double-byte characters come first, so the full stop starts at byte 62. The line feed
    // after it must stay a single byte, with no carriage return added.
    EXPECT_EQ(loadString(1004, 256).substr(62, 3), "\x81\x42\n");  // "。" and a line feed
}

TEST(StringTableTest, LimitCopiesAtMostOneByteLessThanItself) {
    // The limit counts the terminator, so at most limit - 1 bytes are copied. For 1002 a limit of
    // 19 leaves 18 bytes; 17 are used and the last character needs two, so it is dropped. A limit
    // of 18 gives the same 17 bytes.
    struct Row {
        UINT id;
        int16_t limit;
        size_t copied;
    } rows[] = {
        {1001, 13, 11},  // iniFileName's limit: the whole name
        {1001, 12, 11},  // exactly fitting with its NUL
        {1001, 11, 10},  // one too small: "control.in"
        {1001, 1, 0},   {1002, 22, 19}, {1002, 20, 19},
        {1002, 19, 17},  // a double-byte character that does not fit is left out whole
        {1002, 18, 17}, {1007, 40, 20}, {1004, 255, 88},
    };
    for (const Row& row : rows) {
        const std::string text = loadString(row.id, row.limit);
        EXPECT_EQ(text.size(), row.copied) << row.id << " limit " << row.limit;
        // A cut text must be a plain prefix of the full one.
        EXPECT_EQ(text, loadString(row.id, 256).substr(0, row.copied));
    }
}

TEST(StringTableTest, MissingTextsAndBadArgumentsGiveNothing) {
    char buffer[8] = "junk";
    // Block numbers are id / 16 + 1: 999 and 1000 both give 63, at places 7 and 8, while 5000
    // gives 313.
    EXPECT_EQ(LoadString(kProgram, 999, buffer, 8), 0);  // same block as 1000, no text
    EXPECT_STREQ(buffer, "");
    // The buffer is filled again before the next call, so the empty string checked afterwards must
    // come from that call.
    std::strcpy(buffer, "junk");
    EXPECT_EQ(LoadString(kProgram, 5000, buffer, 8), 0);  // no such block
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "junk");
    EXPECT_EQ(LoadString(kProgram, 1000, buffer, 0), 0);
    EXPECT_STREQ(buffer, "junk");  // no room: untouched
    EXPECT_EQ(LoadString(kProgram, 1000, buffer, -3), 0);
    EXPECT_EQ(LoadString(kProgram, 1000, nullptr, 8), 0);
    // The buffer still holds "junk" from the calls without room. A wrong instance with room
    // available clears it, like a missing text.
    EXPECT_EQ(LoadString(HINSTANCE{}, 1000, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(StringTableTest, TheEmbeddedResourceFileIsWellFormed) {
    // Parsing is all or nothing, so valid() speaks for the entire file and not just for its first
    // entries.
    EXPECT_TRUE(platform::kernel::programResources().valid());
    EXPECT_FALSE(platform::kernel::moduleResourceBytes().empty());
}

TEST(ProgramIconTest, TheClassIconIsA32By32PictureWithAMask) {
    const HICON icon = LoadIcon(kProgram, MAKEINTRESOURCE(100));
    ASSERT_NE(icon, HICON{});
    const platform::user::IconImage* image = platform::user::iconImage(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 32);
    EXPECT_EQ(image->height, 32);
    // 16 colours is a four-bit picture. Pixels and mask are unpacked to one element per pixel,
    // hence 32 * 32 of each.
    EXPECT_EQ(image->colors.size(), 16u);
    EXPECT_EQ(image->pixels.size(), 32u * 32u);
    EXPECT_EQ(image->transparent.size(), 32u * 32u);
}

// --- Resources handed in by the tests ---------------------------------------

class ResourcesTest : public ::testing::Test {
protected:
    // Keeps the bytes in a member while the test runs. A second call in the same test replaces the
    // first set.
    void use(const ResBuilder& builder) {
        bytes_ = builder.bytes();
        platform::testing::replaceProgramResources(bytes_);
    }
    // Runs before bytes_ is destroyed, and puts the process-wide resources and faults back for the
    // tests that follow.
    void TearDown() override {
        platform::faults::clearAll();
        platform::testing::replaceProgramResources({});
    }

private:
    std::vector<uint8_t> bytes_;
};

const std::vector<uint8_t> kPicture = {1, 2, 3, 4, 5, 6, 7};

TEST_F(ResourcesTest, FindLoadLockSizeAndFree) {
    use(ResBuilder().add(2, 1001, kPicture).add(2, 1002, {9}));
    // Other blocks may be alive already, so the test compares with this count and not with zero.
    const size_t blocksBefore = platform::testing::liveGlobalBlocks();
    const HRSRC found = FindResource(kProgram, MAKEINTRESOURCE(1001), RT_BITMAP);
    ASSERT_NE(found, HRSRC{});
    EXPECT_EQ(SizeofResource(kProgram, found), kPicture.size());
    const HGLOBAL loaded = LoadResource(kProgram, found);
    ASSERT_NE(loaded, HGLOBAL{});
    const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kPicture.size()), kPicture);
    EXPECT_EQ(GlobalSize(loaded), kPicture.size());

    // The platform's resources are global blocks: GlobalUnlock releases the lock.
    EXPECT_EQ(platform::testing::globalLockCount(loaded), 1);
    // GlobalUnlock gives FALSE when the lock count reaches zero, so this is the successful case.
    EXPECT_EQ(GlobalUnlock(loaded), FALSE);
    // GlobalFree reports failure by giving the handle back.
    EXPECT_EQ(GlobalFree(loaded), loaded) << "resources are freed with FreeResource";

    // Loading it again hands out the same block until the last free.
    EXPECT_EQ(LoadResource(kProgram, found), loaded);
    // FreeResource gives FALSE on success and something else on failure, the reverse of most calls
    // here.
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_NE(GlobalLock(loaded), nullptr);
    GlobalUnlock(loaded);
    EXPECT_EQ(FreeResource(loaded), FALSE);
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), blocksBefore);
    EXPECT_NE(FreeResource(loaded), FALSE);  // no longer a resource
    EXPECT_EQ(LockResource(loaded), nullptr);
}

TEST_F(ResourcesTest, LookUpByIdNameAndType) {
    // Arguments are type, name, data and, for the last two, a language. The bitmaps differ in
    // size, so the size alone tells which one a look-up found.
    use(ResBuilder()
            .add(2, 1001, kPicture)
            .add(2, u"LOGO", {1})
            .add(u"CUSTOM", 7, {2})
            .add(5, 2003, {3}, 0x0409)
            .add(5, 2003, {4}, 0x0411));
    // Gives -1 when nothing is found, which keeps a miss apart from an empty resource of size 0.
    const auto size = [](LPCSTR name, LPCSTR type) {
        const HRSRC found = FindResource(kProgram, name, type);
        return found == HRSRC{} ? -1 : static_cast<int>(SizeofResource(kProgram, found));
    };
    EXPECT_EQ(size(MAKEINTRESOURCE(1001), RT_BITMAP), 7);
    // A name of '#' and decimal digits means the number, so this finds the same entry as
    // MAKEINTRESOURCE(1001).
    EXPECT_EQ(size("#1001", RT_BITMAP), 7);
    EXPECT_EQ(size("logo", RT_BITMAP), 1);  // names ignore letter case
    EXPECT_EQ(size(MAKEINTRESOURCE(7), "Custom"), 1);
    EXPECT_EQ(size(MAKEINTRESOURCE(1001), RT_DIALOG), -1);
    EXPECT_EQ(size(MAKEINTRESOURCE(1003), RT_BITMAP), -1);
    EXPECT_EQ(size("LOGO2", RT_BITMAP), -1);

    // Of several languages the first one counts.
    const HGLOBAL dialog =
        LoadResource(kProgram, FindResource(kProgram, MAKEINTRESOURCE(2003), RT_DIALOG));
    // Both dialogs have type 5 and id 2003; the byte 3 belongs to the one added first.
    EXPECT_EQ(*static_cast<const uint8_t*>(LockResource(dialog)), 3);
    GlobalUnlock(dialog);
    FreeResource(dialog);

    EXPECT_EQ(FindResource(HINSTANCE{}, MAKEINTRESOURCE(1001), RT_BITMAP), HRSRC{});
    EXPECT_EQ(FindResource(HINSTANCE{7}, MAKEINTRESOURCE(1001), RT_BITMAP), HRSRC{});
    EXPECT_EQ(FindResource(kProgram, nullptr, RT_BITMAP), HRSRC{});
    EXPECT_EQ(LoadResource(kProgram, HRSRC{}), HGLOBAL{});
    EXPECT_EQ(LoadResource(kProgram, HRSRC{999}), HGLOBAL{});
    EXPECT_EQ(SizeofResource(kProgram, HRSRC{999}), 0u);
}

TEST_F(ResourcesTest, ResourceFaultsFailFindThenLoad) {
    use(ResBuilder().add(2, 1001, kPicture));
    platform::faults::failAfter(platform::faults::Kind::Resource, 0);
    EXPECT_EQ(FindResource(kProgram, MAKEINTRESOURCE(1001), RT_BITMAP), HRSRC{});

    // One call may pass before the fault strikes: the find uses it up and the load fails.
    platform::faults::failAfter(platform::faults::Kind::Resource, 1);
    const HRSRC found = FindResource(kProgram, MAKEINTRESOURCE(1001), RT_BITMAP);
    EXPECT_NE(found, HRSRC{});
    EXPECT_EQ(LoadResource(kProgram, found), HGLOBAL{});

    // The platform's own look-ups are not the program's: they never fail.
    EXPECT_TRUE(platform::kernel::findProgramResource(RT_BITMAP, MAKEINTRESOURCE(1001)));
}

TEST_F(ResourcesTest, StringTableBlocksOfSixteen) {
    // A block holds 16 texts and empty ones still take a place, so the blanks put "fifteen" at
    // place 15. Id 17 is in block 17 / 16 + 1 = 2, at place 1.
    use(ResBuilder()
            .add(6, 1,
                 kernel_test::stringBlock({u"", u"one", u"", u"", u"", u"", u"", u"", u"", u"", u"",
                                           u"", u"", u"", u"", u"fifteen"}))
            .add(6, 2, kernel_test::stringBlock({u"sixteen", u"ソ表"})));
    EXPECT_EQ(loadString(1, 10), "one");
    EXPECT_EQ(loadString(15, 10), "fifteen");
    EXPECT_EQ(loadString(16, 10), "sixteen");
    // Both characters end in 0x5C, the backslash byte, which must come through as part of the
    // character.
    EXPECT_EQ(loadString(17, 10), "\x83\x5C\x95\x5C");
    EXPECT_EQ(loadString(0, 10), "");
    EXPECT_EQ(loadString(18, 10), "");

    // A block that ends inside its texts gives nothing for the missing ones.
    std::vector<uint8_t> cut = kernel_test::stringBlock({u"zero", u"one"});
    // A text is a 16-bit length and then its UTF-16 units. The 14 bytes kept are the length and
    // four units of "zero" (2 + 8), then the length of "one" and a single unit of the three it
    // promises (2 + 2).
    cut.resize(2 + 8 + 2 + 2);
    use(ResBuilder().add(6, 1, cut));
    EXPECT_EQ(loadString(0, 10), "zero");
    EXPECT_EQ(loadString(1, 10), "");
}

TEST_F(ResourcesTest, MalformedFilesAreRefusedWhole) {
    const std::vector<uint8_t> good =
        ResBuilder().add(6, 63, kernel_test::stringBlock({u"x"})).bytes();
    // Overwrites four bytes, low byte first. The file starts with an empty 32-byte marker entry,
    // so offset 32 is the first real entry's data size and offset 36 its header size.
    const auto withDword = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
        return bytes;
    };
    // Each case damages one thing. In the wrapping case, 0xFFFFFFF0 plus a 32-byte header is 0x10
    // in 32 bits, so an end computed that way would seem to lie inside the file.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"cut inside an entry", std::vector<uint8_t>(good.begin(), good.end() - 5)},
        {"cut inside the sizes", std::vector<uint8_t>(good.begin(), good.begin() + 36)},
        {"header too short", withDword(36, 8)},
        {"data beyond the end", withDword(32, 0x7FFFFFFF)},
        {"sizes that wrap", withDword(32, 0xFFFFFFF0)},
        {"header beyond the end", withDword(36, 0xFFFFFFFF)},
        {"no format marker", std::vector<uint8_t>(good.begin() + 32, good.end())},
        {"stray bytes at the end",
         [&] {
             std::vector<uint8_t> bytes = good;
             bytes.insert(bytes.end(), {1, 2, 3});
             return bytes;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        const auto table = platform::kernel::ResourceTable::parse(bytes);
        EXPECT_FALSE(table.valid()) << name;
        EXPECT_TRUE(table.entries().empty()) << name;
    }
    // The undamaged bytes do parse, so the refusals above come from the damage.
    EXPECT_TRUE(platform::kernel::ResourceTable::parse(good).valid());

    // An unterminated name runs into the end of its header.
    ResBuilder named;
    named.add(u"ABCD", 1, {});
    std::vector<uint8_t> unterminated = named.bytes();
    // From offset 40, behind the two sizes, the type and name follow. Filling the rest with 'A'
    // leaves no zero unit to end a name, and as the entry has no data, its header runs to the end
    // of the file.
    for (size_t at = 40; at < unterminated.size(); ++at) unterminated[at] = 'A';
    EXPECT_FALSE(platform::kernel::ResourceTable::parse(unterminated).valid());
}

TEST_F(ResourcesTest, NoCorruptedFileCrashesTheLookUps) {
    const std::vector<uint8_t> good =
        ResBuilder()
            .add(6, 63, kernel_test::stringBlock({u"x", u"y"}))
            .add(14, 100, kernel_test::iconGroup(1))
            .add(
                3, 1,
                kernel_test::iconImage4([](int, int) { return 1; }, [](int, int) { return false; }))
            .bytes();
    // Tries three values at every offset, so sizes, ids, lengths and picture headers are all hit.
    // The look-ups may succeed or fail; what counts is that they return.
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}}) {
            std::vector<uint8_t> bytes = good;
            bytes[at] = value;
            platform::testing::replaceProgramResources(bytes);
            char buffer[8];
            LoadString(kProgram, 1008, buffer, 8);
            const HICON icon = LoadIcon(kProgram, MAKEINTRESOURCE(100));
            // If a damaged icon is still decoded, its pixel count has to fit its stated size,
            // because pixels are addressed by width and height.
            if (const auto* image = platform::user::iconImage(icon)) {
                EXPECT_EQ(image->pixels.size(), size_t(image->width) * image->height);
            }
        }
    }
}

// --- Icons and cursors -------------------------------------------------------

TEST_F(ResourcesTest, ProgramIconIsDecodedWithItsMask) {
    // A 32 x 32 picture: colour index x / 2, transparent in the top-left quarter.
    const auto pixel = [](int x, int) { return x / 2; };
    // Colours depend on x alone and would look the same upside down. The mask differs between top
    // and bottom, so it shows whether the rows, stored from the bottom up, were put in the right
    // order.
    const auto transparent = [](int x, int y) { return x < 16 && y < 16; };
    // A group names its picture by id: group 100 points to picture 1, which is there, and "OTHER"
    // to picture 9, which is not. Type 12 is a cursor group with a count of zero pictures.
    use(ResBuilder()
            .add(3, 1, kernel_test::iconImage4(pixel, transparent))
            .add(14, 100, kernel_test::iconGroup(1))
            .add(14, u"OTHER", kernel_test::iconGroup(9))
            .add(12, 5, {0, 0, 2, 0, 0, 0}));
    const HICON icon = LoadIcon(kProgram, MAKEINTRESOURCE(100));
    ASSERT_NE(icon, HICON{});
    // Loading the same icon again gives the same handle, not a second copy.
    EXPECT_EQ(LoadIcon(kProgram, MAKEINTRESOURCE(100)), icon);
    const platform::user::IconImage* image = platform::user::iconImage(icon);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    ASSERT_EQ(image->colors.size(), 16u);
    EXPECT_EQ(image->colors[3].rgbRed, 0x30);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            EXPECT_EQ(image->pixel(x, y), pixel(x, y)) << x << "," << y;
            EXPECT_EQ(image->isTransparent(x, y), transparent(x, y)) << x << "," << y;
        }

    EXPECT_EQ(LoadIcon(kProgram, "OTHER"), HICON{});  // its image is missing
    EXPECT_EQ(LoadIcon(kProgram, MAKEINTRESOURCE(101)), HICON{});
    // The group alone is enough for a cursor handle, although it lists no picture.
    EXPECT_NE(LoadCursor(kProgram, MAKEINTRESOURCE(5)), HCURSOR{});
    EXPECT_EQ(LoadCursor(kProgram, MAKEINTRESOURCE(6)), HCURSOR{});
    EXPECT_EQ(platform::user::iconImage(HICON{0x1234}), nullptr);
}

TEST_F(ResourcesTest, StockIconsAndTheArrow) {
    const WORD stock[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
    std::vector<HICON> handles;
    for (WORD id : stock) {
        const HICON icon = LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(id));
        ASSERT_NE(icon, HICON{}) << id;
        EXPECT_EQ(LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(id)), icon);
        // Handles must differ between stock icons, while the repeated load above gives the same
        // one.
        for (HICON other : handles) EXPECT_NE(other, icon);
        handles.push_back(icon);
        const platform::user::IconImage* image = platform::user::iconImage(icon);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 32);
        EXPECT_TRUE(image->isTransparent(0, 0)) << "corners show the background";
        EXPECT_FALSE(image->isTransparent(16, 16)) << id;
    }
    // Stock icons need an empty instance and one of the ids listed above. An unlisted id, the
    // constant's name as text, or the same id with another instance finds nothing.
    EXPECT_EQ(LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(32517)), HICON{});
    EXPECT_EQ(LoadIcon(HINSTANCE{}, "IDI_HAND"), HICON{});
    EXPECT_EQ(LoadIcon(kProgram, MAKEINTRESOURCE(IDI_HAND)), HICON{});
    EXPECT_EQ(LoadIcon(HINSTANCE{9}, MAKEINTRESOURCE(IDI_HAND)), HICON{});

    EXPECT_NE(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW)), HCURSOR{});
    EXPECT_EQ(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW)),
              LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(IDC_ARROW)));
    EXPECT_EQ(LoadCursor(HINSTANCE{}, MAKEINTRESOURCE(32513)), HCURSOR{});
}

}  // namespace
