// Builds compiled resource files (the 32-bit .res format) in memory, so that
// tests can hand the platform resources the program does not have, or broken
// ones.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kernel_test {

// An integer id or a UTF-16 text.
struct ResName {
    ResName(int id) : value(static_cast<uint16_t>(id)) {}
    ResName(const char16_t* text) : value(std::u16string(text)) {}
    std::variant<uint16_t, std::u16string> value;
};

class ResBuilder {
public:
    ResBuilder();  // starts with the format's empty first entry

    ResBuilder& add(ResName type, ResName name, const std::vector<uint8_t>& data,
                    uint16_t language = 0x0411);
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// A string-table block: 16 counted UTF-16 texts (missing ones empty).
std::vector<uint8_t> stringBlock(const std::vector<std::u16string>& texts);

// A 32 x 32 icon image resource with 16 colours: `pixel(x, y)` gives the
// colour index (0-15) and `transparent(x, y)` the AND-mask bit, rows top-down.
template <typename Pixel, typename Transparent>
std::vector<uint8_t> iconImage4(Pixel pixel, Transparent transparent);
// An icon group naming one image of `bits` per pixel, size 32 x 32.
std::vector<uint8_t> iconGroup(uint16_t imageId, uint16_t bits = 4, uint8_t size = 32);

void appendWord(std::vector<uint8_t>& out, uint16_t value);
void appendDword(std::vector<uint8_t>& out, uint32_t value);

template <typename Pixel, typename Transparent>
std::vector<uint8_t> iconImage4(Pixel pixel, Transparent transparent) {
    std::vector<uint8_t> out;
    for (uint32_t field : {40u, 32u, 64u}) appendDword(out, field);  // size, width, 2 x height
    appendWord(out, 1);
    appendWord(out, 4);
    for (int i = 0; i < 6; ++i) appendDword(out, 0);
    for (int i = 0; i < 16; ++i) appendDword(out, static_cast<uint32_t>(i * 0x00101010));
    for (int y = 31; y >= 0; --y)  // bottom-up, 16 bytes a row
        for (int x = 0; x < 32; x += 2)
            out.push_back(static_cast<uint8_t>((pixel(x, y) << 4) | pixel(x + 1, y)));
    for (int y = 31; y >= 0; --y)  // 4 bytes a row
        for (int byte = 0; byte < 4; ++byte) {
            uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (transparent(byte * 8 + bit, y)) bits |= static_cast<uint8_t>(0x80 >> bit);
            out.push_back(bits);
        }
    return out;
}

}  // namespace kernel_test
