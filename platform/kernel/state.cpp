/*
 * Builds the one state on first use, with the embedded resources parsed into it; reset parses them
 * again only after a replacement.
 */
#include "kernel/state.h"

#include "core/faults.h"
#include "kernel/module.h"

namespace platform::kernel {

State& state() {
    static auto* instance = [] {
        auto* s = new State;
        s->resources = ResourceTable::parse(moduleResourceBytes());
        return s;
    }();
    return *instance;
}

void reset() {
    State& s = state();
    s.procInstances.clear();
    if (s.resourcesReplaced) {
        s.resources = ResourceTable::parse(moduleResourceBytes());
        s.resourcesReplaced = false;
        // Keeps LoadResource from sharing blocks copied from the replaced table.
        ++s.resourcesGeneration;
    }
    faults::clearAll();
}

}  // namespace platform::kernel
