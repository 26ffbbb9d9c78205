// A table of objects named by 16-bit handles, as the platform hands them
// out: handles run from 1 to 65535 and a freed handle is reused, the lowest
// first, so that a long run never runs out of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <utility>
#include <vector>

namespace platform::kernel {

template <typename Entry>
class HandleTable {
public:
    static constexpr size_t kMaxHandles = 0xFFFF;

    // Null when every handle is in use.
    std::optional<uint16_t> insert(Entry entry) {
        size_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.top();
            freeSlots_.pop();
        } else if (slots_.size() < kMaxHandles) {
            slot = slots_.size();
            slots_.emplace_back();
        } else {
            return std::nullopt;
        }
        slots_[slot] = std::move(entry);
        ++live_;
        return static_cast<uint16_t>(slot + 1);
    }

    Entry* find(uint16_t handle) {
        if (handle == 0 || handle > slots_.size()) return nullptr;
        std::optional<Entry>& slot = slots_[handle - 1];
        return slot ? &*slot : nullptr;
    }

    bool erase(uint16_t handle) {
        if (!find(handle)) return false;
        slots_[handle - 1].reset();
        freeSlots_.push(handle - 1);
        --live_;
        return true;
    }

    size_t size() const { return live_; }

private:
    std::vector<std::optional<Entry>> slots_;
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> freeSlots_;
    size_t live_ = 0;
};

}  // namespace platform::kernel
