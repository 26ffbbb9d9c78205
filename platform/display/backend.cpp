#include "display/backend.h"

#include "gdi/screen.h"

namespace platform::display {

namespace {

class InertBackend : public Backend {
public:
    void present(gdi::Screen& screen) override { screen.clearDirty(); }
    WaitOutcome wait(std::optional<uint32_t>) override { return WaitOutcome::Stop; }
    void cursorVisibilityChanged(bool) override {}
    void cursorMovedByProgram(int, int) override {}
    void textInputChanged(bool) override {}
};

// Never destroyed: global objects of the program may still reach the
// backend (through the cursor or the input method) while they are taken
// apart after main has returned.
std::unique_ptr<Backend>& slot() {
    static auto* instance = new std::unique_ptr<Backend>;
    return *instance;
}

}  // namespace

Backend& backend() {
    static auto* inert = new InertBackend;
    std::unique_ptr<Backend>& installed = slot();
    return installed ? *installed : *inert;
}

void installBackend(std::unique_ptr<Backend> backend) {
    slot() = std::move(backend);
}

}  // namespace platform::display
