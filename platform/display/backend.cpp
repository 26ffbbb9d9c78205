#include "display/backend.h"

#include <cstdio>
#include <cstdlib>

#include "core/config.h"

namespace platform::display {

namespace {

// Never destroyed: global objects of the program may still reach the
// backend (through the cursor or the input method) while they are taken
// apart after main has returned.
std::unique_ptr<Backend>& slot() {
    static auto* instance = new std::unique_ptr<Backend>;
    return *instance;
}

std::unique_ptr<Backend> makeConfigured() {
    if (config().backend == BackendKind::Headless) return makeHeadlessBackend();
    std::unique_ptr<Backend> sdl = makeSdlBackend();
    if (!sdl) std::exit(2);  // makeSdlBackend has said why
    return sdl;
}

}  // namespace

Backend& backend() {
    std::unique_ptr<Backend>& b = slot();
    if (!b) b = makeConfigured();
    return *b;
}

void setBackend(std::unique_ptr<Backend> replacement) {
    slot() = std::move(replacement);
}

}  // namespace platform::display
