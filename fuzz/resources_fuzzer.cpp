// The resource table and LoadString: a compiled resource file as it comes,
// or the input as one string-table block of a well-formed file. Every entry
// is looked up and loaded; every string is loaded into buffers from one byte
// up, and must come back NUL-terminated, within the buffer, whole
// characters only.
#include <cstring>
#include <span>
#include <vector>

#include "core/cp932.h"
#include "fuzz/invariant.h"
#include "kernel/module.h"
#include "kernel/resource_table.h"
#include "kernel/resources.h"
#include "platform.h"
#include "support/kernel_res_builder.h"
#include "testing/kernel.h"

namespace {

namespace kernel = platform::kernel;

using fuzzing::broken;

constexpr HINSTANCE kProgram{kernel::kProgramInstance};

void checkEntries(const kernel::ResourceTable& table) {
    for (size_t i = 0; i < table.entries().size(); ++i) {
        const kernel::ResourceEntry& entry = table.entries()[i];
        const auto found = table.find(entry.type, entry.name);
        if (!found || *found > i) broken("an entry is not found by its own type and name");
    }
}

void loadEveryEntry(const kernel::ResourceTable& table) {
    for (const kernel::ResourceEntry& entry : table.entries()) {
        // Only a nonzero id can be asked for by number: MAKEINTRESOURCE(0) is
        // the null name, which FindResource refuses.
        if (!entry.type.id || !entry.name.id || *entry.type.id == 0 || *entry.name.id == 0)
            continue;
        const HRSRC resource = FindResource(kProgram, MAKEINTRESOURCE(*entry.name.id),
                                            MAKEINTRESOURCE(*entry.type.id));
        if (resource == HRSRC{}) broken("an entry of the table is not found");
        const HGLOBAL block = LoadResource(kProgram, resource);
        if (block == HGLOBAL{}) continue;
        const auto* bytes = static_cast<const uint8_t*>(LockResource(block));
        const DWORD size = SizeofResource(kProgram, resource);
        if (bytes && size > 0) {
            volatile uint8_t sum = 0;
            for (DWORD at = 0; at < size; ++at) sum = sum + bytes[at];
        }
        GlobalUnlock(block);
        FreeResource(block);
    }
}

void loadStrings(UINT firstId) {
    char buffer[300];
    for (UINT id = firstId; id < firstId + 16; ++id) {
        for (const int16_t size : {1, 2, 3, 13, 22, 255, 256}) {
            std::memset(buffer, '#', sizeof buffer);
            const int16_t length = LoadString(kProgram, id, buffer, size);
            if (length < 0 || length >= size) broken("LoadString overran its buffer");
            if (buffer[length] != '\0' || buffer[size] != '#') broken("LoadString wrote wrongly");
            const std::string_view text(buffer, static_cast<size_t>(length));
            if (platform::prefixWithoutSplit(text, text.size()) != text.size())
                broken("LoadString split a double-byte character");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static std::vector<uint8_t> bytes;
    const uint8_t mode = data[0];
    const std::span<const uint8_t> rest(data + 1, size - 1);
    UINT firstId = 0;
    if (mode & 1) {
        bytes.assign(rest.begin(), rest.end());
    } else {
        // The rest is one block of strings; the mode picks its id.
        const uint16_t block = static_cast<uint16_t>(1 + (mode >> 1));
        kernel_test::ResBuilder builder;
        builder.add(6, block, std::vector<uint8_t>(rest.begin(), rest.end()));
        bytes = builder.bytes();
        firstId = (block - 1u) * 16u;
    }
    const kernel::ResourceTable table = kernel::ResourceTable::parse(bytes);
    checkEntries(table);
    platform::testing::replaceProgramResources(bytes);
    loadEveryEntry(kernel::programResources());
    loadStrings(firstId);
    return 0;
}
