// The start-up code's command-line parser. The input is the words, split at
// NUL bytes (a word can never hold one). A line is either an error, with a
// message and nothing chosen, or a run whose argument text is made of the
// words it was given (or, in module mode, "/s" when it was given none).
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/invariant.h"
#include "startup/command_line.h"

using fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string all(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> words;
    for (size_t at = 0; at <= all.size();) {
        const size_t end = std::min(all.find('\0', at), all.size());
        words.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    const bool displayReachable = data[0] & 1;
    const platform::startup::CommandLine line =
        platform::startup::parseCommandLine(words, platform::Config{}, displayReachable);
    if (!line.error.empty()) return 0;
    if (line.action != platform::startup::CommandLine::Action::Run) return 0;
    // Module mode runs the saver when no argument text is given.
    const bool moduleMode = line.config.hostWindow.has_value();
    if (moduleMode && line.argumentText == "/s") return 0;
    for (size_t from = 0; from < line.argumentText.size();) {
        const size_t blank = std::min(line.argumentText.find(' ', from), line.argumentText.size());
        const std::string word = line.argumentText.substr(from, blank - from);
        bool given = false;
        for (const std::string& w : words) given = given || w.find(word) != std::string::npos;
        if (!given) broken("the argument text holds a word nobody gave");
        from = blank + 1;
    }
    if (line.config.screenWidth < 1 || line.config.screenHeight < 1)
        broken("a screen without pixels was accepted");
    return 0;
}
