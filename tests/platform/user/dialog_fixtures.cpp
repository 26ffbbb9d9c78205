/*
 * Reads the compiled dialog resources once into static storage and hands out spans, either of the
 * whole file or of one dialog looked up by number.
 */
#include "dialog_fixtures.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "kernel/resource_table.h"

namespace testing_support {

std::span<const uint8_t> dialogFixtureResources() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(TALMIR_DIALOG_FIXTURES, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    // The vector is static, so the span stays valid after the return.
    return bytes;
}

std::span<const uint8_t> dialogFixture(uint16_t id) {
    using platform::kernel::ResourceName;
    using platform::kernel::ResourceTable;
    static const ResourceTable table = ResourceTable::parse(dialogFixtureResources());
    const auto index =
        table.find(ResourceName::number(5 /* RT_DIALOG */), ResourceName::number(id));
    if (!index) return {};
    return table.entries()[*index].data;
}

}  // namespace testing_support
