// FindResource, LoadResource, LockResource, SizeofResource, FreeResource and
// LoadString on the program's embedded resource file.
#include "kernel/resources.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "core/cp932.h"
#include "core/faults.h"
#include "core/little_endian.h"
#include "kernel/memory.h"
#include "kernel/module.h"
#include "kernel/state.h"

namespace platform::kernel {

namespace {

constexpr uint16_t kStringType = 6;
constexpr size_t kStringsPerBlock = 16;

// Keyed by the block's handle, which is what FreeResource is given; LoadResource has to search the
// values instead.
std::map<uint16_t, LoadedResource>& loadedResources() {
    return state().loadedResources;
}

bool isProgram(HINSTANCE instance) {
    return static_cast<uint16_t>(instance) == kProgramInstance;
}

// A resource handle is the entry's index plus one, so 0 stays free to mean "not found". With 3
// entries, handles 1 to 3 are valid; 0 and 4 give null.
const ResourceEntry* entryOf(HRSRC resource) {
    const auto& entries = programResources().entries();
    const auto index = static_cast<size_t>(static_cast<uint16_t>(resource));
    return (index >= 1 && index <= entries.size()) ? &entries[index - 1] : nullptr;
}

// String `id` of the table, as UTF-16; empty when it has none.
std::u16string stringResource(UINT id) {
    // Strings are stored in blocks of 16, numbered from 1: id 37 is in block 37 / 16 + 1 = 3, at
    // index 37 % 16 = 5.
    const auto block =
        findProgramResource(MAKEINTRESOURCE(kStringType),
                            MAKEINTRESOURCE(static_cast<WORD>(id / kStringsPerBlock + 1)));
    if (!block) return {};
    // A block holds 16 counted UTF-16 texts, one after another.
    size_t at = 0;
    // A block has no table of offsets, so the texts before the wanted one are stepped over by
    // their lengths. Each length counts 16-bit units, hence the doubling.
    for (size_t index = 0; index <= id % kStringsPerBlock; ++index) {
        if (at + 2 > block->size()) return {};
        const size_t length = readWord(*block, at);
        at += 2;
        // Checked before the text is read or skipped, so a block that ends too early gives an
        // empty string, never a read past its end.
        if (at + 2 * length > block->size()) return {};
        if (index == id % kStringsPerBlock) {
            std::u16string text(length, u'\0');
            for (size_t i = 0; i < length; ++i)
                text[i] = static_cast<char16_t>(readWord(*block, at + 2 * i));
            return text;
        }
        at += 2 * length;
    }
    return {};
}

}  // namespace

const ResourceTable& programResources() {
    return state().resources;
}

uint32_t programResourcesGeneration() {
    return state().resourcesGeneration;
}

ResourceName resourceNameOf(LPCSTR name) {
    // Must come first: an integer resource is a number in a pointer's place and must not be read
    // as text.
    if (IS_INTRESOURCE(name))
        return ResourceName::number(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)));
    return ResourceName::named(name);
}

std::optional<std::span<const uint8_t>> findProgramResource(LPCSTR type, LPCSTR name) {
    // A null pointer would otherwise pass for the integer id 0.
    if (!type || !name) return std::nullopt;
    const auto index = programResources().find(resourceNameOf(type), resourceNameOf(name));
    if (!index) return std::nullopt;
    // A view into the bytes the table was parsed from, not a copy.
    return programResources().entries()[*index].data;
}

}  // namespace platform::kernel

namespace kernel = platform::kernel;

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type) {
    if (platform::faults::shouldFail(platform::faults::Kind::Resource)) return HRSRC{};
    if (!kernel::isProgram(instance) || !name || !type) return HRSRC{};
    const auto index =
        kernel::programResources().find(kernel::resourceNameOf(type), kernel::resourceNameOf(name));
    return index ? HRSRC{static_cast<uint16_t>(*index + 1)} : HRSRC{};
}

HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource) {
    if (platform::faults::shouldFail(platform::faults::Kind::Resource)) return HGLOBAL{};
    const kernel::ResourceEntry* entry = kernel::entryOf(resource);
    if (!kernel::isProgram(instance) || !entry) return HGLOBAL{};
    // Loading a loaded resource again hands out the same block, as the
    // platform did; FreeResource frees it after the last load.
    const uint32_t generation = kernel::programResourcesGeneration();
    // entryOf has already refused handle 0, so this cannot wrap.
    const size_t index = static_cast<uint16_t>(resource) - 1u;
    // The generation must match too: after the table is replaced, the same index may name another
    // resource, while older blocks still hold the old bytes.
    for (auto& [handle, loaded] : kernel::loadedResources()) {
        if (loaded.generation == generation && loaded.entry == index) {
            ++loaded.loads;
            return HGLOBAL{handle};
        }
    }
    const HGLOBAL block = kernel::allocateResourceBlock(entry->data);
    // A failed allocation is not recorded, so a later load tries again.
    if (block != HGLOBAL{})
        kernel::loadedResources()[static_cast<uint16_t>(block)] = {generation, index, 1};
    return block;
}

void* LockResource(HGLOBAL resource) {
    return GlobalLock(resource);
}

DWORD SizeofResource(HINSTANCE instance, HRSRC resource) {
    const kernel::ResourceEntry* entry = kernel::entryOf(resource);
    if (!kernel::isProgram(instance) || !entry) return 0;
    return static_cast<DWORD>(entry->data.size());
}

// FALSE when the resource was freed (or still has loads left), TRUE for a
// handle that is not a loaded resource.
BOOL FreeResource(HGLOBAL resource) {
    auto& loaded = kernel::loadedResources();
    const auto found = loaded.find(static_cast<uint16_t>(resource));
    if (found == loaded.end()) return TRUE;
    // After two loads the first call only lowers the count to 1; the second frees the block. The
    // record goes with it, so that the handle no longer counts as a loaded resource.
    if (--found->second.loads == 0) {
        kernel::freeResourceBlock(resource);
        loaded.erase(found);
    }
    return FALSE;
}

int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    // Leaves an empty string even when the instance is refused.
    buffer[0] = '\0';
    if (!kernel::isProgram(instance)) return 0;
    const std::string text = platform::utf16ToCp932(kernel::stringResource(id));
    // A double-byte character that does not fit whole is left out whole.
    const size_t length = platform::prefixWithoutSplit(text, static_cast<size_t>(bufferMax) - 1);
    // With bufferMax 4 and two double-byte characters, 3 bytes are free beside the NUL, so 2 are
    // copied and 2 is returned.
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int16_t>(length);
}
