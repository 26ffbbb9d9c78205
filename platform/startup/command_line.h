// The command line: talmir [PLATFORM OPTIONS] [--] [ARGUMENT TEXT]
//
// Options begin with "--" (and a screen-saver daemon's -root and -window-id
// have one dash); the first word that is no option, or everything after
// "--", is the argument text: the remaining words joined with single blanks.
#pragma once

#include <string>
#include <vector>

#include "core/config.h"

namespace platform::startup {

struct CommandLine {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    Config config;
    std::string argumentText;  // UTF-8, as given
    std::string error;         // the one line to report; empty when the line is good
};

// `config` starts from `defaults`; `displayReachable` picks the default backend.
CommandLine parseCommandLine(const std::vector<std::string>& words, const Config& defaults,
                             bool displayReachable);

// What --help prints.
std::string usageText();

}  // namespace platform::startup
