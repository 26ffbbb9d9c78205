// UTF-8, the host's character set: the form of one code point, and the
// strict reading of one character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Appends the form of `c` (at most U+10FFFF) to `out`.
void appendUtf8(char32_t c, std::string& out);

inline std::string utf8Of(char32_t c) {
    std::string s;
    appendUtf8(c, s);
    return s;
}

// A character read at some place of a text: its code point and its length
// in bytes, 0 where no character starts.
struct Utf8Character {
    char32_t codePoint;
    size_t length;
};

// The strict form: no overlong forms, no surrogates, nothing past U+10FFFF
// and no sequence cut short.
Utf8Character decodeUtf8(std::string_view text, size_t at);

// Bytes of the sequence a lead byte begins, as its high bits say (1 for a
// byte that begins none), whether or not the bytes after it are valid.
size_t utf8SequenceLength(unsigned char lead);

}  // namespace platform
