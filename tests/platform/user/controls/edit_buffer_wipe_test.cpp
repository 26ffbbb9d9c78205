// What an edit field's text leaves in freed memory: nothing of a password.
// This program's operator new and delete are replaced by ones that remember
// each block's size, so that while a test watches, every block freed can be
// searched for the password's bytes before it goes back to the heap.
#include <gtest/gtest.h>
#include <string.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "user/controls/edit_buffer.h"

namespace {

// Before each block: its size, in a header that keeps the block aligned.
constexpr size_t kHeader = alignof(std::max_align_t);

std::string_view watchedFor;  // empty: not watching
int blocksHoldingIt = 0;

void* allocate(size_t size) {
    auto* base = static_cast<unsigned char*>(std::malloc(kHeader + size));
    if (!base) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(base) = size;
    return base + kHeader;
}

void release(void* block) noexcept {
    if (!block) return;
    unsigned char* base = static_cast<unsigned char*>(block) - kHeader;
    const size_t size = *reinterpret_cast<size_t*>(base);
    if (!watchedFor.empty() && memmem(block, size, watchedFor.data(), watchedFor.size()))
        ++blocksHoldingIt;
    std::free(base);
}

}  // namespace

void* operator new(size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    release(block);
}
void operator delete(void* block, size_t) noexcept {
    release(block);
}

namespace {

using platform::user::controls::EditBuffer;

// Types `secret` a character at a time, as keys would, then does `rest` to
// the field, and takes it apart; returns how many blocks freed on the way
// still held the secret.
template <typename Rest>
int freedBlocksHolding(std::string_view secret, Rest rest) {
    auto field = std::make_unique<EditBuffer>();
    for (const char c : secret) field->insert(std::string_view(&c, 1));
    // Emptying a string puts its terminating zero over the first byte, so
    // the watch looks for the rest.
    watchedFor = secret.substr(1);
    blocksHoldingIt = 0;
    rest(*field);
    field.reset();
    watchedFor = {};
    return blocksHoldingIt;
}

TEST(EditBufferWipe, APasswordLeftBehindInStorageIsWipedBeforeTheStorageIsFreed) {
    struct Case {
        const char* what;
        std::string_view secret;
        void (*rest)(EditBuffer&);
    };
    const Case cases[] = {
        // Short enough to sit inside the field's own block.
        {"a short password, then the field goes", "pw1!", [](EditBuffer&) {}},
        {"a long password, then the field goes", "correct-horse-battery", [](EditBuffer&) {}},
        {"typing on until the text needs larger storage", "correct-horse-battery",
         [](EditBuffer& b) {
             for (int i = 0; i < 100; ++i) b.insert("x");
         }},
        {"a new text too long for the old storage", "correct-horse-battery",
         [](EditBuffer& b) { b.setText(std::string(200, 'z')); }},
        {"erased to nothing, then the field goes", "correct-horse-battery",
         [](EditBuffer& b) {
             b.select(0, -1);
             b.eraseBack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(freedBlocksHolding(c.secret, c.rest), 0);
    }
}

TEST(EditBufferWipe, TheWatchSeesAnUnwipedCopy) {
    // The check above would pass if the watch saw nothing at all.
    EXPECT_EQ(freedBlocksHolding("correct-horse-battery",
                                 [](EditBuffer& b) { delete new std::string(b.text()); }),
              1);
}

}  // namespace
