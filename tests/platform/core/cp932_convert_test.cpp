// The table-backed conversions against the C library's converter, which the
// tables were made from: every text of one and two bytes, every code point,
// and longer texts mixing good and bad sequences.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>

#include "core/cp932.h"
#include "core/utf8.h"

namespace {

using platform::cp932ToUtf8;
using platform::utf16ToCp932;
using platform::utf8Of;
using platform::utf8ToCp932;

// The converter's answer: the whole output, or the error that stopped it.
struct Reference {
    std::string out;
    int error = 0;
};

Reference convert(const char* to, const char* from, std::string_view input) {
    iconv_t cd = iconv_open(to, from);
    Reference r;
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char buffer[1024];
    while (inLeft > 0 && r.error == 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) && errno != E2BIG)
            r.error = errno;
        r.out.append(buffer, static_cast<size_t>(out - buffer));
    }
    iconv_close(cd);
    return r;
}

// What the program showed before the tables: a byte that stops the converter
// becomes U+FFFD and the rest is converted on.
std::string referenceToUtf8(std::string_view cp932) {
    std::string out;
    while (!cp932.empty()) {
        const Reference r = convert("UTF-8", "CP932", cp932);
        out += r.out;
        if (r.error == 0) break;
        // Where it stopped: the converted part's own form, read back.
        const Reference back = convert("CP932", "UTF-8", r.out);
        cp932.remove_prefix(back.out.size() + 1);
        out += "\xEF\xBF\xBD";
    }
    return out;
}

std::optional<std::string> referenceFromUtf8(std::string_view utf8) {
    const Reference r = convert("CP932", "UTF-8", utf8);
    if (r.error) return std::nullopt;
    return r.out;
}

TEST(Cp932ConvertTest, ReadsEveryOneAndTwoByteTextAsTheCLibraryDoes) {
    for (int a = 0; a < 256; ++a) {
        const std::string one(1, static_cast<char>(a));
        ASSERT_EQ(cp932ToUtf8(one), referenceToUtf8(one)) << "byte " << a;
        for (int b = 0; b < 256; ++b) {
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(cp932ToUtf8(two), referenceToUtf8(two)) << "bytes " << a << " " << b;
        }
    }
}

TEST(Cp932ConvertTest, ReadsMixedTextsAsTheCLibraryDoes) {
    // Lead bytes before trail bytes, before bytes that cannot trail and at
    // the end; the rest random.
    std::vector<std::string> texts = {"\x82\xA0\x82", "\x82\n\x82\xA0", "a\x80\xA0\xFD\xFE\xFF",
                                      "\x81\x7F\x81\x40", "\x88\x9F\xB1\x83\x41"};
    std::mt19937 random(932);
    for (int i = 0; i < 3000; ++i) {
        std::string text(1 + random() % 8, '\0');
        for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? random() % 128 : random());
        texts.push_back(text);
    }
    for (const std::string& text : texts) ASSERT_EQ(cp932ToUtf8(text), referenceToUtf8(text));
}

TEST(Cp932ConvertTest, WritesEveryCodePointAsTheCLibraryDoes) {
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string text = utf8Of(c) + "x";
        ASSERT_EQ(utf8ToCp932(text), referenceFromUtf8(text))
            << "U+" << std::hex << static_cast<uint32_t>(c);
    }
}

TEST(Cp932ConvertTest, RefusesWhatIsNotUtf8AsTheCLibraryDoes) {
    for (std::string_view text :
         {"\x80", "a\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80",
          "\xF0\x8F\xBF\xBF", "\xE3\x81", "\xE3\x81x", "\xF8\x88\x80\x80\x80", "\xFF", "\xC3"}) {
        EXPECT_EQ(utf8ToCp932(text), std::nullopt) << testing::PrintToString(text);
        EXPECT_EQ(referenceFromUtf8(text), std::nullopt) << testing::PrintToString(text);
    }
}

TEST(Cp932ConvertTest, WritesUtf16WithAQuestionMarkForEachCharacterWithoutAForm) {
    // Surrogates paired and alone, characters with and without a form.
    const std::u16string text = {u'a', u'\u3042', 0xD83D,    0xDE00,    0xDC00,
                                 u'b', 0xD800,    u'\u00E9', u'\u00A5', 0xD800};
    EXPECT_EQ(utf16ToCp932(text), "a\x82\xA0?\?b??\\?");
    // Every unit of the basic plane on its own.
    for (char32_t c = 1; c < 0x10000; ++c) {
        const std::u16string unit(1, static_cast<char16_t>(c));
        const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
        const std::optional<std::string> form =
            surrogate ? std::nullopt : referenceFromUtf8(utf8Of(c));
        ASSERT_EQ(utf16ToCp932(unit), form.value_or("?"))
            << "U+" << std::hex << static_cast<uint32_t>(c);
    }
}

}  // namespace
