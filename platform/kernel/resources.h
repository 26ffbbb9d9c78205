// The program's resources as the platform's own parts use them (the dialog
// manager reads its templates here). Unlike the program's FindResource and
// LoadResource, these look-ups are never subject to faults.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kernel/resource_table.h"
#include "platform.h"

namespace platform::kernel {

// The embedded resource file, parsed at first use (empty when malformed).
const ResourceTable& programResources();
// Changes whenever the program's resources are replaced (tests).
uint32_t programResourcesGeneration();

// A type or name as the program passes it: an integer resource (below
// 0x10000) or a NUL-terminated text.
ResourceName resourceNameOf(LPCSTR name);

// The bytes of the program's resource of that type and name, or null.
std::optional<std::span<const uint8_t>> findProgramResource(LPCSTR type, LPCSTR name);

}  // namespace platform::kernel
