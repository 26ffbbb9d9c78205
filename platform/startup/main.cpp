// The program's start: platform options, the argument text, the instance
// lock, then the program's entry.
//
// The options are read before any global object of the program is built:
// the program's scene reads the tick count while it is constructed, and the
// clock must already run as the options say (virtual from --tick, or real).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/clock.h"
#include "core/config.h"
#include "core/run.h"
#include "core/trace.h"
#include "display/backend.h"
#include "display/headless.h"
#include "kernel/cp932.h"
#include "kernel/module.h"
#include "platform.h"
#include "startup/command_line.h"
#include "startup/instance_lock.h"

namespace {

using namespace platform;

// What the other instance's handle looks like to the second one.
constexpr uint16_t kOtherInstance = 0x0002;

struct Start {
    startup::CommandLine line;
    std::string scriptError;
};

Start& start() {
    static Start instance;
    return instance;
}

bool displayReachable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// Runs before the program's global objects are built (they take the
// default, later priority). glibc hands the arguments to it as to main.
__attribute__((constructor(101))) void readCommandLine(int argc, char** argv, char**) {
    std::vector<std::string> words;
    for (int i = 1; i < argc && argv[i]; ++i) words.emplace_back(argv[i]);
    Start& s = start();
    s.line = startup::parseCommandLine(words, config(), displayReachable());
    if (!s.line.error.empty() || s.line.action != startup::CommandLine::Action::Run) return;
    config() = s.line.config;
    if (config().backend == BackendKind::Headless)
        platform::clock().configure(Clock::Mode::Virtual, config().startTick);
    else
        platform::clock().configure(Clock::Mode::Real, 0);
    s.scriptError = display::prepareScript();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "talmir: %s\n", message.c_str());
    return 2;
}

bool usableDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

HINSTANCE previousInstance() {
    using startup::InstanceLock;
    return startup::acquireInstanceLock(windowsDirectory()) == InstanceLock::HeldByAnother
               ? HINSTANCE{kOtherInstance}
               : HINSTANCE{};
}

int run(const std::string& argumentText) {
    const auto cmdLine = kernel::utf8ToCp932(argumentText);
    if (!cmdLine) return fail("the argument text has characters code page 932 cannot hold");
    if (!usableDirectory(windowsDirectory()))
        return fail("cannot make the Windows directory \"" + windowsDirectory() + "\"");
    if (!trace::open(config().tracePath))
        return fail("cannot write the trace \"" + config().tracePath + "\"");
    display::backend();  // sdl: opens the window, which fixes the screen's size
    trace::Event("start").utf8("cmdline", argumentText);
    const HINSTANCE previous = previousInstance();
    std::vector<char> text(cmdLine->begin(), cmdLine->end());
    text.push_back('\0');
    const int16_t code =
        SaverWinMain(HINSTANCE{kernel::kProgramInstance}, previous, text.data(), SW_SHOWNORMAL);
    finishRun(code);
    return code;
}

}  // namespace

int main() {
    const Start& s = start();
    using Action = startup::CommandLine::Action;
    if (!s.line.error.empty()) return fail(s.line.error);
    if (s.line.action == Action::Help) {
        std::fputs(startup::usageText().c_str(), stdout);
        return 0;
    }
    if (s.line.action == Action::Version) {
        const std::string version(kernel::moduleVersion());
        const std::string description(kernel::moduleDescription());
        std::printf("talmir %s\n%s\n", version.c_str(), description.c_str());
        return 0;
    }
    if (!s.scriptError.empty()) return fail(s.scriptError);
    return run(s.line.argumentText);
}
