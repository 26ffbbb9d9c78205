// The string operations of the system character set (code page 932).
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/cp932.h"
#include "platform.h"

using platform::charLength;
using platform::compareIgnoreCase;
using platform::foldAsciiUpper;
using platform::isLeadByte;

namespace {

std::string_view viewOf(LPCSTR text) {
    return text ? std::string_view(text) : std::string_view();
}

int16_t sign(int value) {
    return static_cast<int16_t>(value < 0 ? -1 : (value > 0 ? 1 : 0));
}

}  // namespace

int16_t lstrcmpi(LPCSTR a, LPCSTR b) {
    return sign(compareIgnoreCase(viewOf(a), viewOf(b)));
}

int16_t lstrcmp(LPCSTR a, LPCSTR b) {
    return sign(viewOf(a).compare(viewOf(b)));
}

int16_t lstrlen(LPCSTR text) {
    const size_t length = viewOf(text).size();
    return static_cast<int16_t>(length > INT16_MAX ? INT16_MAX : length);
}

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
    if (!destination) return nullptr;
    if (!source) {
        destination[0] = '\0';
        return destination;
    }
    std::memmove(destination, source, std::strlen(source) + 1);
    return destination;
}

// Upper-cases the text in place. As on the platform, a "pointer" whose high
// word is 0 carries one character in its low byte, which is converted and
// returned the same way.
LPSTR AnsiUpper(LPSTR text) {
    const auto value = reinterpret_cast<uintptr_t>(text);
    if (value < 0x10000) {
        const unsigned char upper = foldAsciiUpper(static_cast<unsigned char>(value & 0xFF));
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(upper));
    }
    const std::string_view view(text);
    for (size_t at = 0; at < view.size();) {
        const size_t length = charLength(view, at);
        if (length == 1)
            text[at] = static_cast<char>(foldAsciiUpper(static_cast<unsigned char>(text[at])));
        at += length;
    }
    return text;
}

BOOL IsDBCSLeadByte(BYTE value) {
    return isLeadByte(value) ? TRUE : FALSE;
}
