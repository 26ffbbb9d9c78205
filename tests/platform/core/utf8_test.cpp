// The host's UTF-8: the forms written at each length's edges, and every
// code point read back as it was written.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::decodeUtf8;
using platform::utf8Of;

TEST(Utf8, WritesTheFormOfEachLengthAndReadsEveryCodePointBack) {
    const struct {
        char32_t c;
        std::string form;
    } cases[] = {
        {0x00, std::string(1, '\0')},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0x3042, "\xE3\x81\x82"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8Of(c.c), c.form) << std::hex << static_cast<uint32_t>(c.c);
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string form = utf8Of(c) + "x";
        const platform::Utf8Character read = decodeUtf8(form, 0);
        ASSERT_EQ(read.codePoint, c) << std::hex << static_cast<uint32_t>(c);
        ASSERT_EQ(read.length, form.size() - 1) << std::hex << static_cast<uint32_t>(c);
    }
}

}  // namespace
