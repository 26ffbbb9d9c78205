// LoadIcon and LoadCursor. Icons are decoded from RT_GROUP_ICON / RT_ICON
// resources: the program's from its own, the stock icons from the
// platform's (platform/res/stock.rc).
#include "user/icons.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>

#include "core/little_endian.h"
#include "kernel/module.h"
#include "kernel/resources.h"
#include "user/state.h"

// These symbols mark the first byte of the embedded resource file and the position just past its
// last byte.
extern "C" const uint8_t talmir_stock_res_start[];
extern "C" const uint8_t talmir_stock_res_end[];

namespace platform::user {

using kernel::programResources;
using kernel::programResourcesGeneration;
using kernel::ResourceName;
using kernel::resourceNameOf;

namespace {

constexpr uint16_t kGroupCursorType = 12;
constexpr uint16_t kIconType = 3;
constexpr uint16_t kGroupIconType = 14;
// Program handles count up from here and must stay below kStockHandleBase, because iconImage tells
// the two kinds apart by that boundary.
constexpr uint16_t kProgramHandleBase = 0x0100;
constexpr int kIconSize = 32;

// --- The program's icons -----------------------------------------------------

// The icon of a group that suits a 32 x 32, 16-colour display best: that
// size and depth, else that size, else the first one.
std::optional<uint16_t> chooseGroupMember(std::span<const uint8_t> group) {
    constexpr size_t kHeader = 6;
    constexpr size_t kEntry = 14;
    // An icon group starts with a zero word, the type word 1 and the number of entries. Each
    // 14-byte entry has width, height and colour count in its first three bytes, the bit depth at
    // offset 6 and the number of its image resource at offset 12.
    if (group.size() < kHeader || readWord(group, 0) != 0 || readWord(group, 2) != 1)
        return std::nullopt;
    const size_t count = readWord(group, 4);
    if (count == 0 || group.size() < kHeader + count * kEntry) return std::nullopt;
    std::optional<uint16_t> sameSize;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = kHeader + i * kEntry;
        const bool size32 = group[at] == kIconSize && group[at + 1] == kIconSize;
        const uint16_t bits = readWord(group, at + 6);
        const uint16_t id = readWord(group, at + 12);
        // Either sign of 16 colours is enough, since an entry may state its depth, its colour
        // count or both. The first such entry ends the search.
        if (size32 && (bits == 4 || group[at + 2] == 16)) return id;
        if (size32 && !sameSize) sameSize = id;
    }
    // The count was checked to be at least 1, so a first entry exists to fall back on.
    return sameSize ? sameSize : readWord(group, kHeader + 12);
}

// An icon image resource: a DIB header whose height counts both masks,
// its colour table, the colour (XOR) rows and the AND mask rows, bottom-up.
std::optional<IconImage> decodeIconResource(std::span<const uint8_t> data) {
    constexpr size_t kInfoHeader = 40;
    if (data.size() < kInfoHeader || readDword(data, 0) < kInfoHeader) return std::nullopt;
    const auto width = static_cast<int32_t>(readDword(data, 4));
    const auto doubleHeight = static_cast<int32_t>(readDword(data, 8));
    const uint16_t bits = readWord(data, 14);
    const uint32_t compression = readDword(data, 16);
    const uint32_t colorsUsed = readDword(data, 32);
    // The height must be even because it covers the colour rows and the mask rows: a 32 x 32 icon
    // states 64. Only uncompressed images with a colour table are taken.
    if (width < 1 || width > 256 || doubleHeight < 2 || doubleHeight > 512 || doubleHeight % 2 ||
        compression != 0 || (bits != 1 && bits != 4 && bits != 8))
        return std::nullopt;
    // Zero colours used means a full table: 16 entries at 4 bits.
    const size_t colorCount = colorsUsed ? colorsUsed : (size_t{1} << bits);
    if (colorCount > 256) return std::nullopt;
    const int height = doubleHeight / 2;
    // Rows are padded to a multiple of 4 bytes. A width of 32 takes 16 bytes at 4 bits and 4 bytes
    // in the mask; a width of 33 takes 20 and 8.
    const size_t colorStride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    // The parts follow each other without gaps. For a 32 x 32 icon of 16 colours with a 40-byte
    // header, the colours start at 40, the colour rows at 104 and the mask at 616, and the data
    // must have at least 744 bytes.
    const size_t colorsAt = readDword(data, 0);
    const size_t xorAt = colorsAt + colorCount * 4;
    const size_t andAt = xorAt + colorStride * height;
    if (andAt + maskStride * height > data.size()) return std::nullopt;

    IconImage image;
    image.width = static_cast<int16_t>(width);
    image.height = static_cast<int16_t>(height);
    for (size_t i = 0; i < colorCount; ++i) {
        // The table stores blue, green, red and an unused byte, the same order as RGBQUAD.
        const size_t at = colorsAt + 4 * i;
        image.colors.push_back(RGBQUAD{data[at], data[at + 1], data[at + 2], 0});
    }
    image.pixels.resize(static_cast<size_t>(width) * height);
    image.transparent.resize(image.pixels.size());
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(height - 1 - y);  // stored bottom-up
        for (int x = 0; x < width; ++x) {
            const size_t bit = static_cast<size_t>(x) * bits;
            const uint8_t byte = data[xorAt + row * colorStride + bit / 8];
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts its byte right
            // by 4 and x = 1 by 0.
            uint8_t index =
                static_cast<uint8_t>((byte >> (8 - bits - bit % 8)) & ((1 << bits) - 1));
            // A table may be shorter than the depth allows: with 10 colours at 4 bits, index 12
            // becomes 0, so a stored pixel does not point past the colours.
            if (index >= colorCount) index = 0;
            const uint8_t maskByte = data[andAt + row * maskStride + x / 8];
            image.pixels[static_cast<size_t>(y) * width + x] = index;
            image.transparent[static_cast<size_t>(y) * width + x] = (maskByte >> (7 - x % 8)) & 1;
        }
    }
    return image;
}

// The icon named `name` in a resource file: the member of its group that
// suits the display best.
std::optional<IconImage> loadIconFrom(const kernel::ResourceTable& table,
                                      const ResourceName& name) {
    // The lookup takes two steps: the group has the name but no picture, and its chosen member
    // gives the number of the image resource to decode.
    const auto group = table.find(ResourceName::number(kGroupIconType), name);
    if (!group) return std::nullopt;
    const std::optional<uint16_t> member = chooseGroupMember(table.entries()[*group].data);
    if (!member) return std::nullopt;
    const auto image = table.find(ResourceName::number(kIconType), ResourceName::number(*member));
    if (!image) return std::nullopt;
    return decodeIconResource(table.entries()[*image].data);
}

std::optional<IconImage> loadProgramIcon(LPCSTR name) {
    return loadIconFrom(programResources(), resourceNameOf(name));
}

// Access goes through this function so that a changed generation empties the cache first. The maps
// are keyed by positions in the resource table, which would mean other entries after a change.
// Handle numbers then start again at kProgramHandleBase.
ProgramIcons& programIcons() {
    ProgramIcons& icons = state().icons;
    if (icons.generation != programResourcesGeneration()) {
        icons = ProgramIcons{};
        icons.generation = programResourcesGeneration();
    }
    return icons;
}

std::optional<size_t> groupEntry(uint16_t type, LPCSTR name) {
    if (!name) return std::nullopt;
    return programResources().find(ResourceName::number(type), resourceNameOf(name));
}

HICON loadIconOfProgram(LPCSTR name) {
    const std::optional<size_t> entry = groupEntry(kGroupIconType, name);
    if (!entry) return HICON{};
    ProgramIcons& icons = programIcons();
    // A known entry returns its handle without decoding the picture again.
    if (const auto known = icons.handleOfEntry.find(*entry); known != icons.handleOfEntry.end())
        return HICON{known->second};
    std::optional<IconImage> image = loadProgramIcon(name);
    // There is room for 0xFF00 - 0x0100 = 65024 pictures before the handles would reach the stock
    // range. A failure is not recorded, so the next call tries again.
    if (!image || icons.images.size() >= kStockHandleBase - kProgramHandleBase) return HICON{};
    icons.images.push_back(std::make_unique<IconImage>(std::move(*image)));
    // The picture is already in the list, hence the minus one: the first gets 0x0100, the second
    // 0x0101.
    const auto handle = static_cast<uint16_t>(kProgramHandleBase + icons.images.size() - 1);
    icons.handleOfEntry[*entry] = handle;
    return HICON{handle};
}

// Only the presence of the cursor group is checked; no picture is decoded. Cursors are counted
// apart from icons, so a cursor and an icon can have the same number and are told apart by their
// handle types.
HCURSOR loadCursorOfProgram(LPCSTR name) {
    const std::optional<size_t> entry = groupEntry(kGroupCursorType, name);
    if (!entry) return HCURSOR{};
    ProgramIcons& icons = programIcons();
    auto [known, added] = icons.cursorOfEntry.try_emplace(*entry, 0);
    // The size already includes the new entry, so the first cursor gets 0x0100. An entry seen
    // before keeps its number.
    if (added)
        known->second = static_cast<uint16_t>(kProgramHandleBase + icons.cursorOfEntry.size() - 1);
    return HCURSOR{known->second};
}

// --- The stock icons ---------------------------------------------------------

// The platform's own resource file (platform/res/stock.rc): the stock icons
// under their IDI_ numbers.
const kernel::ResourceTable& stockResources() {
    // Built at the first call and not freed, so the reference stays valid until the process ends.
    static const auto* table = new kernel::ResourceTable(kernel::ResourceTable::parse(
        {talmir_stock_res_start,
         static_cast<size_t>(talmir_stock_res_end - talmir_stock_res_start)}));
    return *table;
}

constexpr int kStockIcons = IDI_ASTERISK - IDI_APPLICATION + 1;

// Decoded at first use and kept: they never change.
const IconImage* stockImage(uint16_t handle) {
    // A stock icon that is absent or does not decode leaves its slot empty, and the others still
    // load.
    static const auto* images = [] {
        auto* decoded = new std::array<std::optional<IconImage>, kStockIcons>;
        for (int i = 0; i < kStockIcons; ++i)
            (*decoded)[i] = loadIconFrom(
                stockResources(), ResourceName::number(static_cast<uint16_t>(IDI_APPLICATION + i)));
        return decoded;
    }();
    // The handle's offset from the base is the slot number: 0xFF00 is IDI_APPLICATION and 0xFF01
    // the icon after it. An offset past the last slot gives null.
    const size_t index = handle - kStockHandleBase;
    if (index >= images->size() || !(*images)[index]) return nullptr;
    return &*(*images)[index];
}

}  // namespace

// The pictures are held by pointer, so loading more icons does not move one returned earlier. A
// program icon's pointer lasts until the cache is emptied for new resources.
const IconImage* iconImage(HICON icon) {
    const auto handle = static_cast<uint16_t>(icon);
    if (handle >= kStockHandleBase) return stockImage(handle);
    const ProgramIcons& icons = programIcons();
    const size_t index = handle - kProgramHandleBase;
    // For a handle below the base the subtraction wraps round, so the handle itself is tested
    // before the index is used.
    if (handle < kProgramHandleBase || index >= icons.images.size()) return nullptr;
    return icons.images[index].get();
}

}  // namespace platform::user

namespace user = platform::user;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    const auto value = static_cast<uint16_t>(instance);
    if (value == platform::kernel::kProgramInstance) return user::loadIconOfProgram(name);
    // Stock icons go by number only; a string name with a null instance finds nothing.
    if (value != 0 || !IS_INTRESOURCE(name)) return HICON{};
    const auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    if (id < IDI_APPLICATION || id > IDI_ASTERISK) return HICON{};
    const HICON icon = user::stockIcon(id);
    // The handle is computed from the number alone, so the picture is looked up to make sure that
    // there is one behind it.
    return user::iconImage(icon) ? icon : HICON{};
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    const auto value = static_cast<uint16_t>(instance);
    if (value == platform::kernel::kProgramInstance) return user::loadCursorOfProgram(name);
    if (value != 0 || !IS_INTRESOURCE(name)) return HCURSOR{};
    const auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    // The arrow is the one stock cursor; other numbers give a null handle.
    return id == IDC_ARROW ? user::kArrowCursor : HCURSOR{};
}
