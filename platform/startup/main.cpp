// The program's start: platform options, the argument text, then the run.
//
// The options are read before any global object of the program is built:
// the program's scene reads the tick count while it is constructed, and the
// clock must already run as the options say (virtual from --tick, or real).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "kernel/module.h"
#include "platform.h"
#include "startup/command_line.h"
#include "startup/run.h"

namespace {

using namespace platform;

startup::CommandLine& commandLine() {
    static startup::CommandLine instance;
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
    startup::CommandLine& line = commandLine();
    line = startup::parseCommandLine(words, Config{}, displayReachable());
    if (line.error.empty() && line.action == startup::CommandLine::Action::Run)
        startup::startClock(line.config);
}

}  // namespace

int main() {
    const startup::CommandLine& line = commandLine();
    using Action = startup::CommandLine::Action;
    if (!line.error.empty()) {
        reportError(line.error);
        return startup::kCannotStartStatus;
    }
    if (line.action == Action::Help) {
        std::fputs(startup::usageText().c_str(), stdout);
        return 0;
    }
    if (line.action == Action::Version) {
        const std::string version(kernel::moduleVersion());
        const std::string description(kernel::moduleDescription());
        std::printf("talmir %s\nmodule description: %s\n", version.c_str(), description.c_str());
        return 0;
    }
    return startup::runProgram(line.config, line.argumentText, SaverWinMain);
}
