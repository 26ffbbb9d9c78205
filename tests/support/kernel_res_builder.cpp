/*
 * Assembles resource entries into one growing byte vector, low byte first. Each entry is a data
 * size, a header size, the header with type and name, then the data. The constructor's 32 bytes
 * and the padding at the end of add() keep every entry starting on a 4-byte boundary.
 */
#include "support/kernel_res_builder.h"

namespace kernel_test {

namespace {

// The word 0xFFFF announces an id; a text is written as its units and a closing zero.
void appendName(std::vector<uint8_t>& out, const ResName& name) {
    if (const auto* id = std::get_if<uint16_t>(&name.value)) {
        appendWord(out, 0xFFFF);
        appendWord(out, *id);
        return;
    }
    for (char16_t unit : std::get<std::u16string>(name.value)) appendWord(out, unit);
    appendWord(out, 0);
}

void padToDword(std::vector<uint8_t>& out) {
    while (out.size() % 4) out.push_back(0);
}

}  // namespace

void appendWord(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void appendDword(std::vector<uint8_t>& out, uint32_t value) {
    appendWord(out, static_cast<uint16_t>(value & 0xFFFF));
    appendWord(out, static_cast<uint16_t>(value >> 16));
}

ResBuilder::ResBuilder() {
    const std::vector<uint8_t> marker{0, 0,    0,    0, 0x20, 0, 0, 0, 0xFF, 0xFF, 0,
                                      0, 0xFF, 0xFF, 0, 0,    0, 0, 0, 0,    0,    0,
                                      0, 0,    0,    0, 0,    0, 0, 0, 0,    0};
    bytes_ = marker;
}

ResBuilder& ResBuilder::add(ResName type, ResName name, const std::vector<uint8_t>& data,
                            uint16_t language) {
    std::vector<uint8_t> header;
    appendName(header, type);
    appendName(header, name);
    // Padding the header by its own length works because it starts 8 bytes into an aligned entry.
    padToDword(header);
    appendDword(header, 0);      // DataVersion
    appendWord(header, 0x1030);  // MemoryFlags
    appendWord(header, language);
    appendDword(header, 0);  // Version
    appendDword(header, 0);  // Characteristics
    appendDword(bytes_, static_cast<uint32_t>(data.size()));
    // The size counts the two size fields as well. With ids for type and name, the header is 4 + 4
    // + 16 = 24 bytes, so 32 is written.
    appendDword(bytes_, static_cast<uint32_t>(header.size() + 8));
    bytes_.insert(bytes_.end(), header.begin(), header.end());
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    // The padding is not part of the data size written above.
    padToDword(bytes_);
    return *this;
}

std::vector<uint8_t> stringBlock(const std::vector<std::u16string>& texts) {
    std::vector<uint8_t> out;
    // A block always holds 16 texts: a missing one becomes a zero count, and texts after the
    // sixteenth are ignored.
    for (size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < texts.size() ? texts[i] : std::u16string();
        appendWord(out, static_cast<uint16_t>(text.size()));
        for (char16_t unit : text) appendWord(out, unit);
    }
    return out;
}

std::vector<uint8_t> iconGroup(uint16_t imageId, uint16_t bits, uint8_t size) {
    std::vector<uint8_t> out;
    appendWord(out, 0);  // reserved
    appendWord(out, 1);  // icons
    appendWord(out, 1);  // one image
    out.push_back(size);
    out.push_back(size);
    // The colour count, given only for 4-bit images; other depths write 0.
    out.push_back(bits == 4 ? 16 : 0);
    out.push_back(0);
    appendWord(out, 1);  // planes
    appendWord(out, bits);
    appendDword(out, 0);
    appendWord(out, imageId);
    return out;
}

}  // namespace kernel_test
