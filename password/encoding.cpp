#include "password/encoding.h"

void WipeText(char* text, size_t size) {
    volatile char* bytes = text;
    for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

namespace {

// Bytes a scrambling step may produce: printable, never a blank or a control
// byte, never one of the characters that the initialisation file's syntax
// gives a meaning ("=", "[", "]"), and none of 0x7F-0x90 or 0x93-0x9F.
bool isStorable(BYTE b) {
    if (b <= 0x20) return false;
    if (b <= 0x7E) return b != '=' && b != '[' && b != ']';
    if (b <= 0x90) return false;
    if (b <= 0x92) return true;
    return b >= 0xA0;
}

// The steps of one position. The first position of a pass has no neighbour
// on its near side and takes the seed instead of its index and neighbour.
void mixPosition(BYTE* text, int16_t length, int16_t at, const BYTE* neighbour) {
    BYTE b = text[at];
    XorIfStorable(b, static_cast<WORD>(length));
    if (!neighbour) {
        XorIfStorable(b, kPasswordSeed);
    } else {
        XorIfStorable(b, static_cast<WORD>(at));
        XorIfStorable(b, *neighbour);
    }
    text[at] = b;
}

}  // namespace

void XorIfStorable(BYTE& b, WORD k) {
    const BYTE t = b ^ static_cast<BYTE>(k & 0xFF);
    if (isStorable(t)) b = t;
}

void ScramblePassword(LPSTR text) {
    const int16_t length = lstrlen(text);
    if (length == 0) return;
    BYTE* bytes = reinterpret_cast<BYTE*>(text);
    for (int16_t at = 0; at < length; ++at)
        mixPosition(bytes, length, at, at == 0 ? nullptr : &bytes[at - 1]);
    if (length < 2) return;
    for (int16_t at = length - 1; at >= 0; --at)
        mixPosition(bytes, length, at, at == length - 1 ? nullptr : &bytes[at + 1]);
}

void EncodePassword(LPSTR text) {
    AnsiUpper(text);
    ScramblePassword(text);
}
