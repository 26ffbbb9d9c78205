// KERNEL's whole state, in one place: the memory blocks, the procedure
// instances, the program's resource table and the loaded resources. Every
// KERNEL file reaches its part through state().
//
// Not part of it: what the program registers while its global objects are
// built (its exported procedures) and the Windows directory that start-up
// sets. Those are how the run was wired, not something a run changes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "kernel/handle_table.h"
#include "kernel/resource_table.h"
#include "platform.h"

namespace platform::kernel {

struct MemoryBlock {
    std::unique_ptr<uint8_t[]> bytes;
    DWORD size = 0;
    uint16_t locks = 0;
    bool resource = false;  // a loaded resource, freed with FreeResource only
};

// A loaded resource: which entry of which table it is a copy of, and how
// often it was loaded.
struct LoadedResource {
    uint32_t generation;
    size_t entry;
    int loads;
};

struct State {
    HandleTable<MemoryBlock> globalBlocks;
    HandleTable<MemoryBlock> localBlocks;
    std::map<FARPROC, size_t> procInstances;             // instances made and not yet freed
    ResourceTable resources;                             // the program's resource file, parsed
    bool resourcesReplaced = false;                      // by a test, with a file of its own
    uint32_t resourcesGeneration = 0;                    // changes whenever `resources` does
    std::map<uint16_t, LoadedResource> loadedResources;  // by block handle
};

// Reachable during the program's static construction and destruction: made
// on first use and never taken apart, since global objects free their blocks
// after main has returned, in any order with the platform's own statics.
State& state();

// KERNEL as a test starts: no procedure instances, the embedded resource
// file, no faults armed. Memory blocks, and the loaded resources that are
// blocks too, stay: the program's global objects hold blocks they made
// before main (the scene's images) from one test to the next, and freeing
// them would pull the memory from under them.
void reset();

}  // namespace platform::kernel
