// Mnemonics: the bytes that mark a character of a label, a button's text or
// a menu item as the key that chooses it. DrawText underlines the character
// after a mark (draw_text.cpp); the dialog keys and the menus find the
// control or item whose mark names a typed key. The marks are control
// characters, so they never stand for a character of the text itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::user {

constexpr char kLatinMnemonic = 0x1E;  // before a Latin letter or digit
constexpr char kKanaMnemonic = 0x1F;   // before a half-width katakana

inline bool isMnemonicMark(char c) {
    return c == kLatinMnemonic || c == kKanaMnemonic;
}

// The characters a text marks as its mnemonics, in order: the byte after
// 0x1E (a Latin letter or digit, in upper case) and the byte after 0x1F (a
// half-width katakana). A double-byte character never marks one.
std::vector<uint8_t> mnemonicsOf(std::string_view text);

// Whether `typed` (either case of a Latin letter) is one of `text`'s mnemonics.
bool hasMnemonic(std::string_view text, uint8_t typed);

}  // namespace platform::user
