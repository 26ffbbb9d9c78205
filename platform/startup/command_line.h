// The command line: talmir [PLATFORM OPTIONS] [--] [ARGUMENT TEXT]
//
// Options begin with "--" (and a screen-saver daemon's -root and -window-id
// have one dash); the first word that is no option, or everything after
// "--", is the argument text: the remaining words joined with single blanks.
#pragma once

#include <span>
#include <string>
#include <string_view>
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

// One platform option: how it is written, how --help shows it, and what it
// does to the command line. The parser and the usage text both read the one
// table of them, platformOptions().
struct Option {
    // ValueOrNextWord: "--name=VALUE", or the value as the next word.
    enum class Takes { Nothing, Value, ValueOrNextWord };
    // OneDashToo: also "-name", the form a screen-saver daemon gives its programs.
    enum class Spelling { TwoDashes, OneDashToo };

    std::string_view name;  // with its two dashes: "--scale"
    Takes takes;
    Spelling spelling;
    std::string_view usage;  // its forms as --help shows them; empty: shown with the one before
    std::string_view help;   // the lines --help shows beside them, '\n' between lines
    void (*apply)(std::string_view name, std::string_view value, CommandLine& line);
};

// Every platform option, in the order --help lists them.
std::span<const Option> platformOptions();

// `config` starts from `defaults`; `displayReachable` picks the default backend.
CommandLine parseCommandLine(const std::vector<std::string>& words, const Config& defaults,
                             bool displayReachable);

// What --help prints.
std::string usageText();

}  // namespace platform::startup
