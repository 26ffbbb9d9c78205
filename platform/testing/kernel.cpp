/*
 * Lets tests swap the program's resource table and see what the program still holds, working
 * directly on the shared kernel state. The counting functions only read that state.
 */
#include "testing/kernel.h"

#include "kernel/module.h"
#include "kernel/state.h"

namespace platform::testing {

void replaceProgramResources(std::span<const uint8_t> bytes) {
    kernel::State& s = kernel::state();
    s.resourcesReplaced = !bytes.empty();
    s.resources =
        kernel::ResourceTable::parse(s.resourcesReplaced ? bytes : kernel::moduleResourceBytes());
    // Goes up on each call, a return to the embedded resources included.
    ++s.resourcesGeneration;
}

size_t liveGlobalBlocks() {
    return kernel::state().globalBlocks.size();
}

size_t liveLocalBlocks() {
    return kernel::state().localBlocks.size();
}

uint16_t globalLockCount(HGLOBAL block) {
    const kernel::MemoryBlock* found =
        kernel::state().globalBlocks.find(static_cast<uint16_t>(block));
    return found ? found->locks : 0;
}

uint16_t localLockCount(HLOCAL block) {
    const kernel::MemoryBlock* found =
        kernel::state().localBlocks.find(static_cast<uint16_t>(block));
    return found ? found->locks : 0;
}

size_t liveProcInstances() {
    size_t count = 0;
    // The map keeps one count per procedure, so procedures with 2 and 1 instances give 3, not 2.
    for (const auto& [procedure, instances] : kernel::state().procInstances) count += instances;
    return count;
}

}  // namespace platform::testing
