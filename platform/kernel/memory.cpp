// GlobalAlloc / LocalAlloc and their lock, size and free operations.
//
// Every block is one separate host allocation that is never reallocated, so
// the 16-bit platform's "movable" blocks simply stay where they are. The
// lock count is kept all the same, so that an unlock can tell the caller
// whether the block is still locked by someone else.
#include <cstring>
#include <memory>
#include <new>

#include "core/faults.h"
#include "kernel/handle_table.h"
#include "kernel/memory.h"
#include "kernel/state.h"

namespace platform::kernel {

namespace {

constexpr int kUninitialisedFill = 0xCC;

using Block = MemoryBlock;

HandleTable<Block>& globalBlocks() {
    return state().globalBlocks;
}

HandleTable<Block>& localBlocks() {
    return state().localBlocks;
}

uint16_t allocate(HandleTable<Block>& table, UINT flags, DWORD bytes, UINT zeroInitFlag,
                  bool resource) {
    if (bytes > kMaxBlockBytes) return 0;
    // At least one byte, so that even an empty block has an address of its own.
    const size_t hostBytes = bytes == 0 ? 1 : bytes;
    std::unique_ptr<uint8_t[]> storage(new (std::nothrow) uint8_t[hostBytes]);
    if (!storage) return 0;
    // A block that was not asked to be zero-filled gets a fixed pattern: runs
    // repeat exactly, and code that wrongly relies on zeros shows it.
    std::memset(storage.get(), (flags & zeroInitFlag) ? 0 : kUninitialisedFill, hostBytes);
    const std::optional<uint16_t> handle =
        table.insert(Block{std::move(storage), bytes, 0, resource});
    return handle.value_or(0);
}

void* lock(HandleTable<Block>& table, uint16_t handle) {
    Block* block = table.find(handle);
    if (!block) return nullptr;
    if (block->locks < 0xFFFF) ++block->locks;
    return block->bytes.get();
}

// Nonzero while the block stays locked, as the platform reports it.
BOOL unlock(HandleTable<Block>& table, uint16_t handle) {
    Block* block = table.find(handle);
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

}  // namespace

HGLOBAL allocateResourceBlock(std::span<const uint8_t> bytes) {
    const uint16_t handle =
        allocate(globalBlocks(), GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()), 0, true);
    if (handle != 0 && !bytes.empty())
        std::memcpy(globalBlocks().find(handle)->bytes.get(), bytes.data(), bytes.size());
    return HGLOBAL{handle};
}

bool isResourceBlock(HGLOBAL block) {
    const Block* found = globalBlocks().find(static_cast<uint16_t>(block));
    return found && found->resource;
}

bool freeResourceBlock(HGLOBAL block) {
    return isResourceBlock(block) && globalBlocks().erase(static_cast<uint16_t>(block));
}

}  // namespace platform::kernel

using platform::kernel::globalBlocks;
using platform::kernel::localBlocks;

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
    if (platform::faults::shouldFail(platform::faults::Kind::GlobalAlloc)) return HGLOBAL{};
    return HGLOBAL{platform::kernel::allocate(globalBlocks(), flags, bytes, GMEM_ZEROINIT, false)};
}

void* GlobalLock(HGLOBAL block) {
    return platform::kernel::lock(globalBlocks(), static_cast<uint16_t>(block));
}

BOOL GlobalUnlock(HGLOBAL block) {
    return platform::kernel::unlock(globalBlocks(), static_cast<uint16_t>(block));
}

HGLOBAL GlobalFree(HGLOBAL block) {
    // Resources are given back with FreeResource, which knows how often
    // they were loaded.
    if (platform::kernel::isResourceBlock(block)) return block;
    return globalBlocks().erase(static_cast<uint16_t>(block)) ? HGLOBAL{} : block;
}

DWORD GlobalSize(HGLOBAL block) {
    const auto* found = globalBlocks().find(static_cast<uint16_t>(block));
    return found ? found->size : 0;
}

HLOCAL LocalAlloc(UINT flags, UINT bytes) {
    if (platform::faults::shouldFail(platform::faults::Kind::LocalAlloc)) return HLOCAL{};
    return HLOCAL{platform::kernel::allocate(localBlocks(), flags, bytes, LMEM_ZEROINIT, false)};
}

void* LocalLock(HLOCAL block) {
    return platform::kernel::lock(localBlocks(), static_cast<uint16_t>(block));
}

BOOL LocalUnlock(HLOCAL block) {
    return platform::kernel::unlock(localBlocks(), static_cast<uint16_t>(block));
}

HLOCAL LocalFree(HLOCAL block) {
    return localBlocks().erase(static_cast<uint16_t>(block)) ? HLOCAL{} : block;
}
