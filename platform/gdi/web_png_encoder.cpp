// The PNG encoder of builds without libpng (the web's): the picture's rows
// go into the image data uncompressed, as stored deflate blocks. The files
// are larger, the pictures the same.
#include <algorithm>
#include <array>
#include <vector>

#include "gdi/png_encoder.h"

namespace platform::gdi {

namespace {

// A stored block gives its length in 16 bits, so longer data has to be split over several blocks.
constexpr size_t kStoredBlockMax = 65535;

// Built on first use and then shared; entry n is the remainder of byte n after eight shifts with
// the bit-reversed CRC-32 polynomial.
const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t crc(const std::string& bytes, size_t from) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = crcTable()[(c ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

// The length counts the data alone, while the checksum covers type and data. It must be taken
// before its own bytes are appended, since crc runs to the end of the string.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out += data;
    const uint32_t sum = crc(out, typeAt);
    putBigEndian(out, sum);
}

// The zlib stream of `raw` in stored blocks, with its Adler-32 sum.
std::string storedZlib(const std::vector<uint8_t>& raw) {
    std::string z = "\x78\x01";
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        // Reducing both sums at each byte keeps them below 65521, so they fit 16 bits each when
        // packed below. A single byte 1 gives a = 2, b = 2 and the sum 0x00020002.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    size_t at = 0;
    // Runs at least once, so even empty input would get its final block. 70000 bytes become a
    // block of 65535 and a last one of 4465.
    do {
        const size_t length = std::min(kStoredBlockMax, raw.size() - at);
        const bool last = at + length == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(length & 0xFF);
        z += static_cast<char>(length >> 8);
        // The length is repeated as its complement, low byte first like the length itself: 4465 is
        // 71 11, then 8E EE.
        z += static_cast<char>(~length & 0xFF);
        z += static_cast<char>(~length >> 8 & 0xFF);
        z.append(reinterpret_cast<const char*>(raw.data()) + at, length);
        at += length;
    } while (at < raw.size());
    putBigEndian(z, b << 16 | a);
    return z;
}

}  // namespace

bool encodeRgbPng(int width, int height, const RgbRowSource& rows, std::string* out) {
    // Leaves *out untouched on failure.
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        // The filter byte comes first, so a picture 2 pixels wide takes 7 bytes a row. The pointer
        // for the row source is taken after the resize, which must already have made room for
        // rowBytes.
        const size_t at = raw.size();
        raw.resize(at + rowBytes);
        rows(y, raw.data() + at);
    }
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    header += "\x08\x02";            // 8 bits, RGB
    // Built by count because a literal of zero bytes would end at its first one. These three
    // complete the 13-byte header.
    header += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    out->assign("\x89PNG\r\n\x1a\n");
    putChunk(*out, "IHDR", header);
    putChunk(*out, "IDAT", storedZlib(raw));
    putChunk(*out, "IEND", "");
    return true;
}

}  // namespace platform::gdi
