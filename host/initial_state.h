// The saver's process-wide state as the program starts, so that tests and
// fuzzers that run the saver many times in one process can put it back
// between runs. The program itself never calls ResetSaverState.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace saver_state {

std::vector<std::function<void()>>& restorers();

// Built at static initialisation, after the variables' own constant
// initialisation: copies their start-up values and registers putting them
// back. One in each file that holds such variables.
class Initial {
public:
    template <typename... T>
    explicit Initial(T&... live) {
        (keep(live), ...);
    }

private:
    template <typename T>
    static void keep(T& live) {
        static_assert(std::is_trivially_copyable_v<T>);
        auto saved = std::make_shared<std::array<unsigned char, sizeof(T)>>();
        std::memcpy(saved->data(), &live, sizeof(T));
        restorers().push_back([&live, saved] { std::memcpy(&live, saved->data(), sizeof(T)); });
    }
};

}  // namespace saver_state

// Every variable of the saver's code back at its start-up value, and the
// animation's scene built afresh. Call it right after the platform's own
// reset, before the saver runs again.
void ResetSaverState();
