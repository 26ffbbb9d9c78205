#include "testing/kernel.h"

#include "kernel/module.h"
#include "kernel/state.h"

namespace platform::testing {

void replaceProgramResources(std::span<const uint8_t> bytes) {
    kernel::State& s = kernel::state();
    s.resourcesReplaced = !bytes.empty();
    s.resources =
        kernel::ResourceTable::parse(s.resourcesReplaced ? bytes : kernel::moduleResourceBytes());
    ++s.resourcesGeneration;
}

}  // namespace platform::testing
