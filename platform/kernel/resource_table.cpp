#include "kernel/resource_table.h"

#include <charconv>

#include "core/cp932.h"
#include "core/little_endian.h"

namespace platform::kernel {

namespace {

// DataSize, HeaderSize, the shortest type and name, and the five fixed fields.
constexpr size_t kMinHeaderSize = 8 + 4 + 4 + 16;

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
size_t alignToDword(size_t offset) {
    return (offset + 3) & ~size_t{3};
}

// 0xFFFF and an id, or a NUL-terminated UTF-16 text.
ResourceName readName(LittleEndianReader& in) {
    if (in.peekWord() == 0xFFFF) {
        in.word();
        return ResourceName::number(in.word());
    }
    const std::u16string text = in.utf16z();
    return ResourceName::named(utf16ToCp932(text));
}

// The entry at `at`; its end (the next entry's offset) goes to `next`.
std::optional<ResourceEntry> parseEntry(std::span<const uint8_t> bytes, size_t at, size_t& next) {
    LittleEndianReader sizes(bytes, at, bytes.size());
    const uint64_t dataSize = sizes.dword();
    const uint64_t headerSize = sizes.dword();
    if (!sizes.ok() || headerSize < kMinHeaderSize || at + headerSize + dataSize > bytes.size())
        return std::nullopt;
    const size_t headerEnd = at + static_cast<size_t>(headerSize);
    LittleEndianReader header(bytes, sizes.at(), headerEnd);
    ResourceEntry entry;
    entry.type = readName(header);
    entry.name = readName(header);
    header.alignToDword();
    header.dword();  // DataVersion
    header.word();   // MemoryFlags
    entry.language = header.word();
    header.dword();  // Version
    header.dword();  // Characteristics
    if (!header.ok()) return std::nullopt;
    entry.data = bytes.subspan(headerEnd, static_cast<size_t>(dataSize));
    next = alignToDword(headerEnd + static_cast<size_t>(dataSize));
    return entry;
}

// The file opens with an empty entry of type 0 and name 0, which tells the
// 32-bit format from the 16-bit one.
bool isFormatMarker(const ResourceEntry& entry) {
    return entry.data.empty() && entry.type.id == 0 && entry.name.id == 0;
}

}  // namespace

// "#12" becomes the number 12. "#", "#12x" and "#70000", which overflows 16 bits, stay text.
ResourceName ResourceName::named(std::string_view text) {
    uint16_t id = 0;
    if (text.size() > 1 && text[0] == '#') {
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
        if (error == std::errc{} && end == text.data() + text.size()) return number(id);
    }
    return {std::nullopt, std::string(text)};
}

bool ResourceName::matches(const ResourceName& other) const {
    // A number never matches a text, because an empty id differs from a set one.
    if (id || other.id) return id == other.id;
    return equalsIgnoreCase(text, other.text);
}

ResourceTable ResourceTable::parse(std::span<const uint8_t> bytes) {
    ResourceTable table;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t next = 0;
        std::optional<ResourceEntry> entry = parseEntry(bytes, at, next);
        if (!entry || (at == 0 && !isFormatMarker(*entry))) return ResourceTable{};
        // The opening marker is checked but not stored, so index 0 is the first real resource.
        if (at != 0) table.entries_.push_back(std::move(*entry));
        at = next;
    }
    // Empty input also arrives here and gives a valid table with no entries.
    table.valid_ = true;
    return table;
}

std::optional<size_t> ResourceTable::find(const ResourceName& type,
                                          const ResourceName& name) const {
    // The first match wins; language is not compared.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].type.matches(type) && entries_[i].name.matches(name)) return i;
    return std::nullopt;
}

}  // namespace platform::kernel
