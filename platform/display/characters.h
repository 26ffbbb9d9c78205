// Text typed on the host, turned into the platform's character input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {

// The characters of a code page 932 text, a double-byte one as lead << 8 | trail.
std::vector<uint16_t> cp932Characters(std::string_view cp932);

// UTF-8 to code page 932, dropping the characters that have no code page
// 932 form (and bytes that are not UTF-8) instead of failing the whole text.
std::string utf8ToCp932Dropping(std::string_view utf8);

// A Unicode character as one code page 932 character (double-byte: lead << 8
// | trail), 0 for control characters and those code page 932 cannot hold.
uint16_t cp932OfCharacter(uint32_t unicode);

}  // namespace platform::display
