#include "core/cp932.h"

#include <iconv.h>

#include <bit>
#include <cerrno>

namespace platform {

namespace {

static_assert(std::endian::native == std::endian::little, "UTF-16 is read in host byte order");

// One converter per direction, opened at first use and kept for the whole
// process: traces may still be written while global objects are destroyed.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; on a bad or incomplete sequence stops
    // there. Returns errno of the stop (0 when everything was converted).
    int convert(const char*& in, size_t& inLeft, std::string& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t result = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (result == static_cast<size_t>(-1) && errno != E2BIG) return errno;
        }
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        return 0;
    }

private:
    iconv_t cd_;
};

Converter& fromCp932() {
    static auto* converter = new Converter("UTF-8", "CP932");
    return *converter;
}

Converter& toCp932() {
    static auto* converter = new Converter("CP932", "UTF-8");
    return *converter;
}

Converter& utf16ToCp932Converter() {
    static auto* converter = new Converter("CP932", "UTF-16LE");
    return *converter;
}

char16_t unitAt(const char* bytes) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[0]) |
                                 (static_cast<unsigned char>(bytes[1]) << 8));
}

bool isSurrogatePair(const char* bytes, size_t left) {
    if (left < 4) return false;
    const char16_t high = unitAt(bytes);
    const char16_t low = unitAt(bytes + 2);
    return high >= 0xD800 && high <= 0xDBFF && low >= 0xDC00 && low <= 0xDFFF;
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    std::string out;
    const char* in = cp932.data();
    size_t left = cp932.size();
    Converter& converter = fromCp932();
    if (!converter.valid()) return std::string(cp932);
    while (left > 0) {
        if (converter.convert(in, left, out) == 0) break;
        out += "\xEF\xBF\xBD";  // U+FFFD for the byte that could not be read
        ++in;
        --left;
    }
    return out;
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    std::string out;
    const char* in = utf8.data();
    size_t left = utf8.size();
    Converter& converter = toCp932();
    if (!converter.valid() || converter.convert(in, left, out) != 0) return std::nullopt;
    return out;
}

std::string utf16ToCp932(std::u16string_view utf16) {
    std::string out;
    const char* in = reinterpret_cast<const char*>(utf16.data());
    size_t left = utf16.size() * sizeof(char16_t);
    Converter& converter = utf16ToCp932Converter();
    if (!converter.valid()) return std::string(utf16.size(), '?');
    while (left > 0) {
        if (converter.convert(in, left, out) == 0) break;
        // Skip the unit (or surrogate pair) that has no form here.
        const size_t skip = isSurrogatePair(in, left) ? 4 : (left < 2 ? left : 2);
        out += '?';
        in += skip;
        left -= skip;
    }
    return out;
}

int compareIgnoreCase(std::string_view a, std::string_view b) {
    // Both texts stay in step: as long as their bytes compare equal, a byte
    // is a trail byte in one exactly when it is one in the other.
    size_t i = 0;
    bool trail = false;
    while (i < a.size() && i < b.size()) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        const bool thisIsTrail = trail;
        if (!thisIsTrail) {
            trail = charLength(a, i) == 2;
            x = foldAsciiUpper(x);
            y = foldAsciiUpper(y);
        } else {
            trail = false;
        }
        if (x != y) return x < y ? -1 : 1;
        ++i;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

size_t previousCharBoundary(std::string_view text, size_t at) {
    size_t i = 0, previous = 0;
    while (i < at && i < text.size()) {
        previous = i;
        i = nextCharBoundary(text, i);
    }
    return previous;
}

size_t prefixWithoutSplit(std::string_view text, size_t maxBytes) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = charLength(text, at);
        if (at + length > maxBytes) break;
        at += length;
    }
    return at;
}

}  // namespace platform
