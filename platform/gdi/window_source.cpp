/*
 * Keeps one process-wide copy of the window source, which a later install overwrites in place.
 */
#include "gdi/window_source.h"

namespace platform::gdi {

namespace {

struct Installed {
    bool present = false;
    WindowSource source{};
};

Installed& installed() {
    static Installed instance;  // trivially destructible: usable until the very end
    return instance;
}

}  // namespace

void installWindowSource(const WindowSource& source) {
    installed().source = source;
    installed().present = true;
}

// The pointer leads to the static copy, so later installs show through it.
const WindowSource* windowSource() {
    const Installed& i = installed();
    return i.present ? &i.source : nullptr;
}

}  // namespace platform::gdi
