// wsprintf: the platform's small formatter. Without the 'l' prefix a number
// argument is a 16-bit value (promoted to int on the way), so %u shows it as
// unsigned 16-bit and %d as signed 16-bit; with 'l' it is a 32-bit value.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform.h"

namespace {

// The platform's output limit, terminator included.
constexpr size_t kOutputLimit = 1024;

// One conversion as read from the format: "%-6.3ld" sets leftAlign, width 6, precision 3, isLong
// and type 'd'. A type of 0 means the format ended inside the conversion.
struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    bool isLong = false;
    size_t width = 0;
    std::optional<size_t> precision;
    char type = 0;
};

// Leaves `at` on the first character that is no digit. Without digits the result is 0, so "%.d"
// has a precision of 0 rather than none.
size_t readNumber(const char*& at) {
    size_t value = 0;
    while (*at >= '0' && *at <= '9') {
        // From 1024 on, further digits are skipped but not added, so the value stays at 10239 or
        // less and cannot overflow.
        if (value < kOutputLimit) value = value * 10 + static_cast<size_t>(*at - '0');
        ++at;
    }
    return value;
}

// Reads the conversion after '%'; `at` ends on its type character.
Conversion readConversion(const char*& at) {
    Conversion conversion;
    for (;; ++at) {
        if (*at == '-')
            conversion.leftAlign = true;
        else if (*at == '0')
            conversion.zeroPad = true;
        else
            break;
    }
    conversion.width = readNumber(at);
    if (*at == '.') {
        ++at;
        conversion.precision = readNumber(at);
    }
    if (*at == 'l') {
        conversion.isLong = true;
        ++at;
    }
    conversion.type = *at;
    return conversion;
}

// Works from the last digit to the first. The loop runs at least once, so 0 gives "0" and not an
// empty text.
std::string digits(uint32_t value, unsigned base, bool upper) {
    const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), symbols[value % base]);
        value /= base;
    } while (value);
    return out;
}

// The sign is kept apart from the digits so that zeros go between them: "%05d" with -42 pads "42"
// to "0042" and then puts "-" in front. Precision zeros are added first, and width zeros fill what
// is still missing.
std::string formatNumber(const Conversion& conversion, va_list& args) {
    const int raw = va_arg(args, int);
    bool negative = false;
    uint32_t magnitude;
    if (conversion.type == 'd' || conversion.type == 'i') {
        const int32_t value =
            conversion.isLong ? static_cast<int32_t>(raw) : static_cast<int16_t>(raw);
        negative = value < 0;
        // Negating as unsigned also works for the lowest value: -2147483648 becomes 2147483648,
        // which an int32_t cannot hold.
        magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    } else {
        magnitude = conversion.isLong ? static_cast<uint32_t>(raw) : static_cast<uint16_t>(raw);
    }
    const unsigned base = (conversion.type == 'x' || conversion.type == 'X') ? 16 : 10;
    std::string body = digits(magnitude, base, conversion.type == 'X');
    if (conversion.precision && body.size() < *conversion.precision)
        body.insert(0, *conversion.precision - body.size(), '0');
    const std::string prefix = negative ? "-" : "";
    if (conversion.zeroPad && !conversion.leftAlign &&
        prefix.size() + body.size() < conversion.width)
        body.insert(0, conversion.width - prefix.size() - body.size(), '0');
    return prefix + body;
}

// Takes one argument for a known type and none otherwise. The list is passed by reference so that
// the next conversion goes on where this one stopped.
std::string formatOne(const Conversion& conversion, va_list& args) {
    switch (conversion.type) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
            return formatNumber(conversion, args);
        case 'c':
            return std::string(1, static_cast<char>(va_arg(args, int)));
        case 's': {
            const char* text = va_arg(args, const char*);
            std::string_view view = text ? text : "(null)";
            if (conversion.precision && view.size() > *conversion.precision)
                view = view.substr(0, *conversion.precision);
            return std::string(view);
        }
        default:
            // '%%', and any unknown type, stands for the character itself.
            return conversion.type ? std::string(1, conversion.type) : std::string();
    }
}

// Width is a minimum: a longer text is returned uncut.
std::string pad(std::string text, const Conversion& conversion) {
    if (text.size() >= conversion.width) return text;
    // Numbers asked for zeros have been padded with them already.
    const std::string blanks(conversion.width - text.size(), ' ');
    return conversion.leftAlign ? text + blanks : blanks + text;
}

}  // namespace

// The buffer needs room for the whole result, at most 1024 bytes with the terminator. Returns the
// length without the terminator.
int16_t wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer) return 0;
    std::string out;
    va_list args;
    va_start(args, format);
    // The limit is tested only between pieces, so one long text or wide field can exceed it; the
    // cut after the loop brings the result down to 1023 bytes.
    for (const char* at = format ? format : ""; *at && out.size() < kOutputLimit; ++at) {
        if (*at != '%') {
            out += *at;
            continue;
        }
        ++at;
        const Conversion conversion = readConversion(at);
        out += pad(formatOne(conversion, args), conversion);
        // A format that ends inside a conversion leaves `at` on the terminator, and the loop's own
        // step would carry it past the end.
        if (!*at) break;
    }
    va_end(args);
    if (out.size() > kOutputLimit - 1) out.resize(kOutputLimit - 1);
    std::memcpy(buffer, out.c_str(), out.size() + 1);
    return static_cast<int16_t>(out.size());
}
