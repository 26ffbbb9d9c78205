// The stored form of the screen-saver password. Passwords are never decoded:
// a typed text is encoded the same way and compared with the stored value.
#pragma once

#include "platform.h"

// Mixed into the first position of each scrambling pass. It is part of the
// stored format: every program that reads or writes the stored password
// must use the same byte, so it is not a setting.
constexpr BYTE kPasswordSeed = 0x4D;

// The longest password, in bytes without the terminator.
constexpr WORD kPasswordLimit = 20;

// Zeroes a buffer that held a typed or stored password, so it does not
// outlive its use.
void WipeText(char* text, size_t size);

// Upper-cases `text` in place (AnsiUpper), then scrambles it. The length
// never changes and no NUL appears inside the text.
void EncodePassword(LPSTR text);

// Two passes over the text in place, forward then backward (one pass for a
// one-byte text); an empty text stays empty.
void ScramblePassword(LPSTR text);

// b XOR (the low byte of k), but only when that gives a byte the
// initialisation file can hold; otherwise b keeps its value.
void XorIfStorable(BYTE& b, WORD k);
