/*
 * Runs the INI parser and editor purely in memory: file bytes go in through the constructor, and
 * the tests compare what value, keys and bytes give back. Tables of cases drive the lookups, the
 * edits and the canStore check, and each lookup or edit case builds its own IniFile, so nothing
 * carries over between cases. Edits are judged by the whole byte string, so a stray change to
 * blanks, line ends or another section shows up. The removal test works differently: its steps
 * share one file and depend on their order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kernel/ini_file.h"

namespace {

using platform::kernel::IniFile;

// "スクリーン セーバー" and "パスワード" in code page 932.
const std::string kSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B";
// Both names contain 0x81 0x5B, whose second byte equals '['. A scan that ignored character pairs
// could take it for a section bracket.
const std::string kKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

// The texts are std::string so that a case can carry NUL bytes by giving its length, as
// "[s]\nk=ab\0cd\nj=2\n" does with 16.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    // nullopt means that the key was not found. That differs from an empty string, which is what
    // "k=" yields.
    std::optional<std::string> expected;
};

// The first matching section decides alone: in "[s]\nj=1\n[S]\nk=2\n" the search for k ends with
// [s], although [S] matches too. Letters fold only where they stand as characters of their own, so
// 0x83 0x61 does not match 0x83 0x41.
TEST(IniFileTest, Reads) {
    // A lead byte at the end of a line must not swallow the line end. In "k=\x83\nj=2\n" the line
    // feed still closes the first line, so j is found.
    const ReadCase cases[] = {
        {"CRLF", "[s]\r\nk=v\r\n", "s", "k", "v"},
        {"LF", "[s]\nk=v\n", "s", "k", "v"},
        {"CR only", "[s]\rk=v\r", "s", "k", "v"},
        {"mixed line ends", "[a]\r\nx=1\n[s]\rk=v", "s", "k", "v"},
        {"no line end at the end", "[s]\r\nk=v", "s", "k", "v"},
        {"blanks trimmed", "  [ s\t]  \r\n \t k \t= \t v w \t\r\n", "s", "k", "v w"},
        {"caller's blanks trimmed", "[s]\nk=v\n", " s ", "\tk", "v"},
        {"section case", "[Screen Saver.DUZIRIZ]\nPWProtected=1\n", "screen saver.duziriz",
         "pwprotected", "1"},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"blank value", "[s]\nk=   \n", "s", "k", ""},
        {"value keeps '='", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"quotes kept as bytes", "[s]\nk=\"secret\"\n", "s", "k", "\"secret\""},
        {"single quotes too", "[s]\nk='x'\n", "s", "k", "'x'"},
        {"first key wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        {"first section wins", "[s]\nj=1\n[S]\nk=2\n", "s", "k", std::nullopt},
        {"key of another section", "[a]\nk=1\n[s]\nj=2\n", "s", "k", std::nullopt},
        {"key before any section", "k=1\n[s]\n", "s", "k", std::nullopt},
        {"missing section", "[a]\nk=1\n", "s", "k", std::nullopt},
        {"empty file", "", "s", "k", std::nullopt},
        {"comment line", "[s]\n;k=1\nk=2\n", "s", "k", "2"},
        {"line without '='", "[s]\nk\nk=2\n", "s", "k", "2"},
        {"unclosed section header", "[s\nk=1\n", "s", "k", "1"},
        {"text after ']'", "[s] ; note\nk=1\n", "s", "k", "1"},
        {"NUL ends what is read of a line", std::string("[s]\nk=ab\0cd\nj=2\n", 16), "s", "k",
         "ab"},
        {"NUL in the key part", std::string("[s]\nk\0=1\nk=2\n", 13), "s", "k", "2"},
        {"code page 932 names", "[" + kSection + "]\r\n" + kKey + "=pw\r\n", kSection, kKey, "pw"},
        // 0x83 0x5B, 0x83 0x5D and 0x83 0x5C end in '[', ']' and '\'.
        {"trail ']' inside a section name", "[\x83\x5D]\nk=1\n", "\x83\x5D", "k", "1"},
        {"trail '[' starts no section", "[s]\n\x83\x5B=1\n", "s", "\x83\x5B", "1"},
        {"trail '\\' in a value", "[s]\nk=\x83\x5C\n", "s", "k", "\x83\x5C"},
        {"trail letters never folded", "[s]\n\x83\x61=1\n", "s", "\x83\x41", std::nullopt},
        {"trail letters match themselves", "[s]\n\x83\x61=1\n", "s", "\x83\x61", "1"},
        {"lead byte ending a value keeps the line end", "[s]\nk=\x83\nj=2\n", "s", "j", "2"},
        {"lead byte ending a value", "[s]\nk=a\x83\r\nj=2\n", "s", "k", "a\x83"},
        {"lead byte before a blank", "[s]\nk=\x83 \n", "s", "k", "\x83"},
        {"byte-order mark before the first section", "\xEF\xBB\xBF[s]\r\nk=v\r\n", "s", "k", "v"},
        {"long line", "[s]\nk=" + std::string(100000, 'x') + "\n", "s", "k",
         std::string(100000, 'x')},
    };
    // All cases share this one check, so the name is what tells a failing case from the others.
    // EXPECT lets the remaining cases run.
    for (const ReadCase& c : cases)
        EXPECT_EQ(IniFile(c.file).value(c.section, c.key), c.expected) << c.name;
}

// Key names come back in file order with their blanks trimmed. The comment ";c=3" is no key, and w
// is absent because [A] is a second section of the same name.
TEST(IniFileTest, ListsTheKeysOfTheFirstSection) {
    const IniFile file("[a]\nx=1\n;c=3\ny = 2\n[b]\nz=3\n[A]\nw=4\n");
    EXPECT_EQ(file.keys("A"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(file.keys("b"), (std::vector<std::string>{"z"}));
    // An unknown section gives nullopt rather than an empty list.
    EXPECT_EQ(file.keys("c"), std::nullopt);
}

// before and after are whole files. The section and key are written as a caller might give them,
// so their case and blanks can differ from the file's.
struct EditCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

// A new key goes behind the section's last key line, ahead of any blank lines that follow, and
// copies the line end of the line before it. If that line has no end, it gets one and the new last
// line has none: "[s]\r\na=1" becomes "[s]\r\na=1\r\nk=v". A new section, in contrast, closes its
// last line, and an empty file starts out with CRLF.
TEST(IniFileTest, SettingAValueChangesOnlyItsBytes) {
    // Replacing touches only the trimmed value, so "  k = old  " becomes "  k = 1  " with the
    // blanks on both sides intact.
    const EditCase cases[] = {
        {"replace", "[s]\r\nk=old\r\n", "s", "k", "new", "[s]\r\nk=new\r\n"},
        {"replace keeps blanks and other sections",
         "; top\r\n[a]\r\nk=1\r\n\r\n[s]\r\n  k = old  \r\nz=9\r\n[b]\r\nk=2", "S", "K", "1",
         "; top\r\n[a]\r\nk=1\r\n\r\n[s]\r\n  k = 1  \r\nz=9\r\n[b]\r\nk=2"},
        {"replace an empty value", "[s]\nk=\nj=1\n", "s", "k", "0", "[s]\nk=0\nj=1\n"},
        {"replace with nothing", "[s]\nk=abc\n", "s", "k", "", "[s]\nk=\n"},
        {"replace the first of two", "[s]\nk=1\nk=2\n", "s", "k", "3", "[s]\nk=3\nk=2\n"},
        {"replace keeps CR-only ends", "[s]\rk=1\r[t]\r", "s", "k", "22", "[s]\rk=22\r[t]\r"},
        {"new key after the last key line", "[s]\r\na=1\r\nb=2\r\n\r\n[t]\r\nc=3\r\n", "s", "k",
         "v", "[s]\r\na=1\r\nb=2\r\nk=v\r\n\r\n[t]\r\nc=3\r\n"},
        {"new key in a section without keys", "[s]\n[t]\n", "s", "k", "v", "[s]\nk=v\n[t]\n"},
        {"new key at the end of a file without a last line end", "[s]\r\na=1", "s", "k", "v",
         "[s]\r\na=1\r\nk=v"},
        {"new key in LF style", "[s]\na=1\n", "s", "k", "v", "[s]\na=1\nk=v\n"},
        {"new key goes to the first of two sections", "[s]\na=1\n[s]\nb=2\n", "s", "k", "v",
         "[s]\na=1\nk=v\n[s]\nb=2\n"},
        {"new key takes the line end of the line before it", "; a\n[s]\r\nx=1\r\n", "s", "k", "v",
         "; a\n[s]\r\nx=1\r\nk=v\r\n"},
        {"new section in a new file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"new section in the file's style", "[a]\nx=1\n", "s", "k", "v", "[a]\nx=1\n[s]\nk=v\n"},
        {"new section after a last line without end", "[a]\r\nx=1", "s", "k", "v",
         "[a]\r\nx=1\r\n[s]\r\nk=v\r\n"},
        {"caller's blanks are not written", "", " s ", " k ", "v", "[s]\r\nk=v\r\n"},
        {"quotes written as bytes", "[s]\nk=1\n", "s", "k", "\"a b\"", "[s]\nk=\"a b\"\n"},
        {"code page 932 section and key", "[a]\r\n", kSection, kKey, "\x91\x92",
         "[a]\r\n[" + kSection + "]\r\n" + kKey + "=\x91\x92\r\n"},
        {"value ending in a lead byte", "[s]\nk=1\nj=2\n", "s", "k", "x\x83",
         "[s]\nk=x\x83\nj=2\n"},
        {"byte-order mark kept, first section found", "\xEF\xBB\xBF[s]\r\nk=1\r\n", "S", "k", "2",
         "\xEF\xBB\xBF[s]\r\nk=2\r\n"},
        {"byte-order mark alone", "\xEF\xBB\xBF", "s", "k", "v", "\xEF\xBB\xBF[s]\r\nk=v\r\n"},
    };
    for (const EditCase& c : cases) {
        // Keeps the table to input that canStore accepts, since the read-back below can hold only
        // for such input. A refused case ends the whole test.
        ASSERT_TRUE(IniFile::canStore(c.section, c.key, c.value)) << c.name;
        IniFile file(c.before);
        file.setValue(c.section, c.key, c.value);
        EXPECT_EQ(file.bytes(), c.after) << c.name;
        // Asks the edited object itself, so whatever it remembers about the file's layout has to
        // follow the edit.
        EXPECT_EQ(file.value(c.section, c.key), c.value) << c.name;
    }
}

TEST(IniFileTest, RemovingKeysAndSections) {
    IniFile file("[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n[c]\r\nx=4");
    // Names match without regard to case here as well. Only [a] loses its k; the k in [b] stays.
    EXPECT_TRUE(file.removeKey("A", "K"));
    EXPECT_EQ(file.bytes(), "[a]\r\nj=2\r\n[b]\r\nk=3\r\n[c]\r\nx=4");
    // The result tells whether something was removed, so the same removal a second time gives
    // false.
    EXPECT_FALSE(file.removeKey("a", "k"));
    EXPECT_FALSE(file.removeKey("z", "k"));
    EXPECT_TRUE(file.removeSection("b"));
    EXPECT_EQ(file.bytes(), "[a]\r\nj=2\r\n[c]\r\nx=4");
    // x=4 is the last line and has no line end. Removing it leaves the CRLF of the [c] header in
    // place.
    EXPECT_TRUE(file.removeKey("c", "x"));
    EXPECT_EQ(file.bytes(), "[a]\r\nj=2\r\n[c]\r\n");
    EXPECT_FALSE(file.removeSection("b"));
    // A section whose keys are all gone still exists through its header and can be removed.
    EXPECT_TRUE(file.removeSection("c"));
    EXPECT_EQ(file.bytes(), "[a]\r\nj=2\r\n");
}

// canStore judges the three texts without a file. Accepting the value "a\r\nb=c" would write two
// lines: k would read back as "a" and a key b would appear from nowhere.
TEST(IniFileTest, RefusesWhatWouldNotReadBack) {
    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::string value;
        // Some names only look harmful: 0x83 0x5D is one character that happens to end in the byte
        // for ']', so it is accepted, while "a]b" is not.
        bool storable;
    } cases[] = {
        {"plain", "s", "k", "v", true},
        {"empty value", "s", "k", "", true},
        {"trail ']' in a section", "\x83\x5D", "k", "v", true},
        {"empty section", "", "k", "v", false},
        {"blank section", "  ", "k", "v", false},
        {"empty key", "s", "", "v", false},
        {"']' in a section", "a]b", "k", "v", false},
        {"'=' in a key", "s", "a=b", "v", false},
        {"key reading as a section", "s", "[k", "v", false},
        {"key reading as a comment", "s", ";k", "v", false},
        {"line break in a value", "s", "k", "a\r\nb=c", false},
        {"line feed in a key", "s", "a\nb", "v", false},
        {"CR in a section", "a\rb", "k", "v", false},
        {"NUL in a value", "s", "k", std::string("a\0b", 3), false},
        {"section ending in a lone lead byte", "s\x83", "k", "v", false},
        {"key ending in a lone lead byte", "s", "k\x83 ", "v", false},
        {"names ending in a whole character", kSection, kKey, "v", true},
        {"lead byte inside a name", "a\x83 b", "k", "v", true},
    };
    // A section ending in a lone 0x83 would pair with the ']' written after it and leave the
    // header open. The key "k\x83 " is refused in spite of its last blank, because trimming
    // exposes the lead byte.
    for (const Case& c : cases)
        EXPECT_EQ(IniFile::canStore(c.section, c.key, c.value), c.storable) << c.name;
}

}  // namespace
