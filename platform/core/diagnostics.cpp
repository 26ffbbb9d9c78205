/*
 * Turns messages into single lines fit for a terminal and remembers whether a requested output
 * could not be written. Both reporting functions send their text through printable, which copies
 * what can be shown and escapes the rest. The failure is one flag for the whole process, and it
 * stays set until forgetOutputFailures clears it.
 */
#include "core/diagnostics.h"

#include <cstdio>

#include "core/utf8.h"

namespace platform {

namespace {

bool& outputFailed() {
    static bool failed = false;
    return failed;
}

// Works from the highest digit down, each taking four bits: 0x1B with two digits uses shifts 4 and
// 0 and gives "1B". Bits above the requested digits are dropped.
void appendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 15];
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
        const Utf8Character character = decodeUtf8(text, 0);
        // Only the one bad byte is consumed, so a valid character right after it is still shown as
        // itself.
        if (character.length == 0) {
            appendHex(out, "\\x", c, 2);
            text.remove_prefix(1);
        } else {
            if (character.codePoint < 0xA0)  // the C1 controls, a terminal's CSI among them
                appendHex(out, "\\u", static_cast<unsigned>(character.codePoint), 4);
            else
                out.append(text.substr(0, character.length));
            text.remove_prefix(character.length);
        }
    }
    return out;
}

void reportError(std::string_view message) {
    // The line end is added after the escaping, or it would itself be written out as \n.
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
