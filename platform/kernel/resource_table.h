// The entries of a compiled resource file (the 32-bit .res format): what
// FindResource, LoadString, LoadIcon and the dialog manager look things up
// in. Knows nothing of handles.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

// A resource type or name: an integer id or a text (held in code page 932).
struct ResourceName {
    std::optional<uint16_t> id;
    std::string text;

    static ResourceName number(uint16_t value) { return {value, {}}; }
    static ResourceName named(std::string_view text);  // "#123" names the id 123
    // Integer ids equal, texts equal ignoring the case of ASCII letters.
    bool matches(const ResourceName& other) const;
};

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    uint16_t language = 0;
    std::span<const uint8_t> data;  // inside the bytes the table was parsed from
};

class ResourceTable {
public:
    ResourceTable() = default;

    // A file that breaks the format anywhere is refused whole: the table is
    // then empty and `valid` false. The bytes must outlive the table.
    static ResourceTable parse(std::span<const uint8_t> bytes);

    bool valid() const { return valid_; }
    const std::vector<ResourceEntry>& entries() const { return entries_; }
    // The index of the first entry of that type and name (any language).
    std::optional<size_t> find(const ResourceName& type, const ResourceName& name) const;

private:
    std::vector<ResourceEntry> entries_;
    bool valid_ = false;
};

}  // namespace platform::kernel
