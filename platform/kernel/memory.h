// The global and local memory blocks behind GlobalAlloc and LocalAlloc, as
// the platform's other parts and the tests see them. Blocks never move: the
// address that a lock gives stays the block's address until it is freed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform.h"

namespace platform::kernel {

// A loaded resource: a global block holding a copy of the resource's bytes,
// so that GlobalLock / GlobalUnlock / GlobalSize work on it as on any block.
// Never subject to faults; freed only with freeResourceBlock.
HGLOBAL allocateResourceBlock(std::span<const uint8_t> bytes);
bool isResourceBlock(HGLOBAL block);
bool freeResourceBlock(HGLOBAL block);

// The largest block handed out; larger requests fail as if memory ran out.
constexpr DWORD kMaxBlockBytes = 256u * 1024u * 1024u;

}  // namespace platform::kernel
