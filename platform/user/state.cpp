// USER's state in one place, and the one reset that puts all of it back.
#include "user/state.h"
#include "user/help_viewer.h"
#include "user/internal.h"

namespace platform::user {

namespace {

// The state is built on first use, which may come before main (the saver's
// global objects); GDI learns where the windows are at the same moment.
struct Built {
    State state;
    Built() { linkGdi(); }
};

}  // namespace

State& state() {
    static Built built;
    return built.state;
}

void reset() {
    State& s = state();
    // Contexts of the old windows may remember a layout: the new state
    // counts on from the old one, never back to a number they saw.
    const uint32_t generation = s.layoutGeneration;
    s = State{};
    s.layoutGeneration = generation + 1;
    forgetHelpViewer();
}

}  // namespace platform::user
