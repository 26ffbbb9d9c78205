/*
 * Takes global and local memory blocks through their whole life: allocate, lock for a pointer,
 * unlock, free, with checks on contents, lock counts, handle reuse and refusals. The block table
 * and armed faults outlast a single test, so the tests free what they allocate and the fixture
 * disarms faults after each one. Hooks in platform::testing show lock counts and the number of
 * live blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/faults.h"
#include "kernel/memory.h"
#include "platform.h"
#include "testing/kernel.h"

namespace {

class MemoryTest : public ::testing::Test {
protected:
    // A fault stays armed until it is cleared, and the last test ends with LocalAlloc still armed;
    // without this, later local allocations in the same run would fail.
    void TearDown() override { platform::faults::clearAll(); }
};

TEST_F(MemoryTest, GlobalBlockIsZeroFilledAndKeepsItsSizeAndAddress) {
    // That is 8,294,400 bytes, so a size cut to 16 bits would fail the GlobalSize check.
    const DWORD bytes = 3840u * 2160u;  // a back buffer far beyond 64 KB
    const HGLOBAL block = GlobalAlloc(GHND, bytes);
    ASSERT_NE(block, HGLOBAL{});
    EXPECT_EQ(GlobalSize(block), bytes);

    auto* first = static_cast<uint8_t*>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[bytes / 2], 0);
    EXPECT_EQ(first[bytes - 1], 0);
    // A mark in the last byte, read back after the unlock and another block's life, shows that the
    // contents stay as well as the address.
    first[bytes - 1] = 0x5A;
    EXPECT_EQ(GlobalUnlock(block), FALSE);  // lock count back to 0

    // Other blocks come and go; this one never moves.
    const HGLOBAL other = GlobalAlloc(GHND, 100);
    EXPECT_EQ(GlobalFree(other), HGLOBAL{});
    auto* second = static_cast<uint8_t*>(GlobalLock(block));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second[bytes - 1], 0x5A);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalFree(block), HGLOBAL{});
}

TEST_F(MemoryTest, OnlyZeroInitBlocksAreCleared) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    EXPECT_NE(bytes[0], 0);  // never silently zero: code that relies on it shows
    GlobalUnlock(block);
    GlobalFree(block);

    const HLOCAL local = LocalAlloc(LMEM_ZEROINIT, 1032);
    const auto* localBytes = static_cast<const uint8_t*>(LocalLock(local));
    EXPECT_TRUE(std::all_of(localBytes, localBytes + 1032, [](uint8_t b) { return b == 0; }));
    LocalUnlock(local);
    EXPECT_EQ(LocalFree(local), HLOCAL{});
}

TEST_F(MemoryTest, LockCountsNestAndUnlockReportsWhetherStillLocked) {
    const HGLOBAL block = GlobalAlloc(GHND, 8);
    EXPECT_EQ(GlobalUnlock(block), FALSE);  // not locked: nothing to unlock
    GlobalLock(block);
    GlobalLock(block);
    EXPECT_EQ(platform::testing::globalLockCount(block), 2);
    // The count goes 2, 1, 0: the first unlock leaves one lock and returns nonzero, the second
    // leaves none and returns FALSE.
    EXPECT_NE(GlobalUnlock(block), FALSE);
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    EXPECT_EQ(platform::testing::globalLockCount(block), 0);
    GlobalFree(block);

    const HLOCAL local = LocalAlloc(LMEM_MOVEABLE, 8);
    LocalLock(local);
    EXPECT_EQ(platform::testing::localLockCount(local), 1);
    EXPECT_EQ(LocalUnlock(local), FALSE);
    LocalFree(local);
}

TEST_F(MemoryTest, UnknownHandlesAreRefused) {
    const HGLOBAL block = GlobalAlloc(GHND, 8);
    // Allocate no global block between this free and the checks on the old handle: freed handles
    // are given out again, and it could then name a live block.
    ASSERT_EQ(GlobalFree(block), HGLOBAL{});
    // A freed handle is no block any more.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalUnlock(block), FALSE);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalFree(HGLOBAL{}), HGLOBAL{});  // the null handle is never a block...
    EXPECT_EQ(GlobalLock(HGLOBAL{}), nullptr);    // ...and locks to nothing

    const HLOCAL local = LocalAlloc(LMEM_FIXED, 8);
    ASSERT_EQ(LocalFree(local), HLOCAL{});
    // A free returns null on success and the handle itself on failure.
    EXPECT_EQ(LocalFree(local), local);
    EXPECT_EQ(LocalLock(local), nullptr);
}

TEST_F(MemoryTest, FreedHandlesAreReusedAndTheTableNeverRunsOut) {
    // Counts are compared with this start value, so blocks that were live before the test do not
    // matter.
    const size_t before = platform::testing::liveGlobalBlocks();
    const HGLOBAL a = GlobalAlloc(GHND, 4);
    const HGLOBAL b = GlobalAlloc(GHND, 4);
    EXPECT_NE(a, b);
    GlobalFree(a);
    // The result needs no variable: it must equal a, and the next line frees it through a.
    EXPECT_EQ(GlobalAlloc(GHND, 4), a);
    GlobalFree(a);
    GlobalFree(b);
    EXPECT_EQ(platform::testing::liveGlobalBlocks(), before);

    // Far more allocations than there are 16-bit handles, freed as they go.
    std::set<uint16_t> seen;
    for (int i = 0; i < 100000; ++i) {
        const HGLOBAL block = GlobalAlloc(GHND, 1);
        ASSERT_NE(block, HGLOBAL{});
        seen.insert(static_cast<uint16_t>(block));
        GlobalFree(block);
    }
    // Each block is freed before the next is made, so the same one or two handles must serve all
    // 100000 rounds.
    EXPECT_LE(seen.size(), 2u);
}

TEST_F(MemoryTest, OverLargeRequestsFailCleanly) {
    EXPECT_EQ(GlobalAlloc(GHND, platform::kernel::kMaxBlockBytes + 1), HGLOBAL{});
    EXPECT_EQ(GlobalAlloc(GHND, 0xFFFFFFFFu), HGLOBAL{});
    // Zero bytes is a valid request: the block has a handle and locks to a pointer, though its
    // size of 0 is also what GlobalSize gives for an unknown handle.
    const HGLOBAL empty = GlobalAlloc(GHND, 0);
    ASSERT_NE(empty, HGLOBAL{});
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalUnlock(empty);
    GlobalFree(empty);
}

TEST_F(MemoryTest, FaultsFailTheChosenAllocation) {
    // The 1 lets one allocation through; the second and third below both fail, since the fault
    // holds until it is cleared.
    platform::faults::failAfter(platform::faults::Kind::GlobalAlloc, 1);
    const HGLOBAL first = GlobalAlloc(GHND, 4);
    EXPECT_NE(first, HGLOBAL{});
    EXPECT_EQ(GlobalAlloc(GHND, 4), HGLOBAL{});
    EXPECT_EQ(GlobalAlloc(GHND, 4), HGLOBAL{});
    const HLOCAL local = LocalAlloc(LMEM_ZEROINIT, 4);
    EXPECT_NE(local, HLOCAL{}) << "local blocks have their own fault";
    LocalFree(local);
    platform::faults::clear(platform::faults::Kind::GlobalAlloc);
    const HGLOBAL later = GlobalAlloc(GHND, 4);
    EXPECT_NE(later, HGLOBAL{});
    GlobalFree(first);
    GlobalFree(later);

    platform::faults::failAfter(platform::faults::Kind::LocalAlloc, 0);
    EXPECT_EQ(LocalAlloc(LMEM_ZEROINIT, 4), HLOCAL{});
}

}  // namespace
