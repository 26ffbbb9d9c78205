// Each control's own state, kept in USER's window record: made afresh at
// WM_NCCREATE and gone with the window (or with USER's reset), so a handle
// that names a new window never sees an earlier window's state.
#pragma once

#include <memory>
#include <type_traits>

#include "platform.h"
#include "user/state.h"

namespace platform::user::controls {

template <typename Data>
class ControlStore {
public:
    static_assert(std::is_base_of_v<ClassData, Data>);

    // Null when the handle names no window.
    Data* fresh(HWND window) const {
        Window* w = user::find(window);
        if (!w) return nullptr;
        auto data = std::make_unique<Data>();
        Data* made = data.get();
        w->classData = std::move(data);
        return made;
    }
    // Null for a window of another class, or one whose state is gone.
    Data* find(HWND window) const {
        const Window* w = user::find(window);
        return w ? dynamic_cast<Data*>(w->classData.get()) : nullptr;
    }
    void drop(HWND window) const {
        if (Window* w = user::find(window)) w->classData.reset();
    }
};

}  // namespace platform::user::controls
