// Each control's own state, kept beside USER's window record and found by
// the window handle. A window's state is made afresh at WM_NCCREATE, so a
// handle that names a new window never sees an earlier window's state.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform.h"

namespace platform::user::controls {

template <typename State>
class ControlStore {
public:
    State& fresh(HWND window) {
        auto& slot = states_[window];
        slot = std::make_unique<State>();
        return *slot;
    }
    State* find(HWND window) {
        const auto it = states_.find(window);
        return it == states_.end() ? nullptr : it->second.get();
    }
    void drop(HWND window) { states_.erase(window); }

private:
    std::unordered_map<HWND, std::unique_ptr<State>> states_;
};

}  // namespace platform::user::controls
