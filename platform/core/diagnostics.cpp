/*
 * Turns messages into single escaped lines on standard error and remembers whether a requested
 * output failed. Each message passes through printable, which copies plain ASCII and well-formed
 * UTF-8 and writes control characters and stray bytes as escapes. The failure flag is process-wide
 * and stays set until forgetOutputFailures clears it.
 */
#include "core/diagnostics.h"

#include <cstdio>

namespace platform {

namespace {

bool& outputFailed() {
    static bool failed = false;
    return failed;
}

void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += prefix;
    // Highest digit first: 0x1B with 2 digits uses shifts 4 and 0 and gives "1B".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 15];
}

// The length of the well-formed UTF-8 sequence at the start of `text` (and
// its code point), or 0 when there is none.
size_t sequenceAt(std::string_view text, char32_t& point) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    size_t length;
    char32_t lowest;
    // 0xC0 and 0xC1 could only start overlong forms, and lead bytes above 0xF4 only code points
    // past 0x10FFFF, so both are refused here.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, lowest = 0x80, point = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, lowest = 0x800, point = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, lowest = 0x10000, point = lead & 0x07;
    else
        return 0;
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        point = (point << 6) | (byte(i) & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 decodes to 0, below the 0x800 that needs
    // three bytes, and is refused as overlong.
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            text.remove_prefix(1);
            continue;
        }
        if (c < 0x80) {
            switch (c) {
                case '\0':
                    out += "\\0";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    appendHex(out, "\\x", c, 2);
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t point = 0;
        const size_t length = sequenceAt(text, point);
        // Only one byte is dropped, so a valid character right after a broken sequence is still
        // found.
        if (length == 0) {
            appendHex(out, "\\x", c, 2);
            text.remove_prefix(1);
        } else {
            if (point < 0xA0)  // the C1 controls, a terminal's CSI among them
                appendHex(out, "\\u", static_cast<unsigned>(point), 4);
            else
                out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

void reportError(std::string_view message) {
    // The line end is added after printable, which would otherwise escape it; line ends inside the
    // message are escaped, so it stays one line.
    const std::string line = "talmir: " + printable(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void reportOutputFailure(std::string_view message) {
    reportError(message);
    outputFailed() = true;
}

bool anyOutputFailed() {
    return outputFailed();
}

void forgetOutputFailures() {
    outputFailed() = false;
}

}  // namespace platform
