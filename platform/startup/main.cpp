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
#ifdef __EMSCRIPTEN__
#include "display/web.h"
#else
#include <sys/prctl.h>
#endif

namespace {

using namespace platform;

startup::CommandLine& commandLine() {
    static startup::CommandLine instance;
    return instance;
}

bool displayReachable() {
#ifdef __EMSCRIPTEN__
    return display::webPageShown();
#endif
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

void readCommandLine(const std::vector<std::string>& words) {
    startup::CommandLine& line = commandLine();
    line = startup::parseCommandLine(words, Config{}, displayReachable());
    if (line.error.empty() && line.action == startup::CommandLine::Action::Run)
        startup::startClock(line.config);
}

// Runs before the program's global objects are built (they take the
// default, later priority). glibc hands the arguments to it as to main; on
// the web they come from the page (or node's command line).
#ifdef __EMSCRIPTEN__
__attribute__((constructor(101))) void readCommandLineFirst() {
    readCommandLine(display::webArguments());
}
#else
__attribute__((constructor(101))) void readCommandLineFirst(int argc, char** argv, char**) {
    // Typed passwords pass through this process's memory: no core dump of
    // it, and no debugger or /proc reader of the same user may look in.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    std::vector<std::string> words;
    for (int i = 1; i < argc && argv[i]; ++i) words.emplace_back(argv[i]);
    readCommandLine(words);
}
#endif

int runCommandLine() {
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

}  // namespace

int main() {
    const int status = runCommandLine();
#ifdef __EMSCRIPTEN__
    // A run that waited was suspended and resumed by the page: main no longer
    // returns to the caller that would end the program, so it ends here.
    std::exit(status);
#endif
    return status;
}
