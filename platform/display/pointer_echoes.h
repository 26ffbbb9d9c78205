// The host's reports of the program's own cursor moves (SetCursorPos): a
// backend warps the host's pointer, and the motion that reports it is not
// the user's, so it must not close the saver.
#pragma once

#include <cstddef>
#include <deque>

namespace platform::display {

class PointerEchoes {
public:
    // The program put the host cursor at (x, y), in platform pixels.
    void warpedTo(int x, int y) {
        if (pending_.size() == kMaxPending) pending_.pop_front();
        pending_.push_back({x, y});
    }
    void forget() { pending_.clear(); }
    // True when motion to (x, y) reports a warp (which is then taken, with
    // those before it, whose reports the host folded into this one).
    bool echoes(int x, int y) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->x == x && it->y == y) {
                pending_.erase(pending_.begin(), it + 1);
                return true;
            }
        return false;
    }

private:
    struct Point {
        int x;
        int y;
    };
    static constexpr size_t kMaxPending = 16;
    std::deque<Point> pending_;
};

}  // namespace platform::display
