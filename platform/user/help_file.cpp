/*
 * Turns the help text linked into the program into a map of topics and hands that map out by file
 * name. The parser walks the source line by line and collects the current topic's number, title
 * and text in local variables. A topic is stored only when the next topic line or the end of the
 * source shows that it is complete. The result of the first matching lookup is kept, so the
 * pointer handed out stays valid for later callers.
 */
#include "user/help_file.h"

#include <charconv>

#include "core/cp932.h"

extern "C" const uint8_t talmir_help_start[];
extern "C" const uint8_t talmir_help_end[];

namespace platform::user {

namespace {

// Dropping the '\r' lets sources with CRLF line ends parse like those with LF. A line of spaces
// alone becomes empty and counts as blank.
std::string_view trimRight(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    return line;
}

// The text of a topic without the empty lines around it.
std::string trimmedText(const std::string& text) {
    const size_t first = text.find_first_not_of('\n');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of('\n');
    return text.substr(first, last - first + 1);
}

// Without a context no topic has begun, so there is nothing to store and that is a success. A
// number that occurs twice keeps its later topic.
bool finish(HelpTopics& topics, std::optional<uint32_t> context, const std::string& title,
            const std::string& text) {
    if (!context) return true;
    const auto title932 = utf8ToCp932(title);
    const auto text932 = utf8ToCp932(trimmedText(text));
    if (!title932 || !text932) return false;
    topics[*context] = {*title932, *text932};
    return true;
}

}  // namespace

std::optional<HelpTopics> parseHelpFile(std::string_view utf8) {
    HelpTopics topics;
    std::optional<uint32_t> context;
    std::string title, text;
    while (!utf8.empty()) {
        const size_t end = utf8.find('\n');
        const std::string_view line = trimRight(utf8.substr(0, end));
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        if (!line.empty() && line.front() == '#') continue;
        if (!line.empty() && line.front() == '@') {
            if (!finish(topics, context, title, text)) return std::nullopt;
            uint32_t number = 0;
            const auto [rest, error] = std::from_chars(line.data() + 1, line.end(), number);
            // "@12 Title" stops at the space and passes; "@12x", "@ 12" and a number too large for
            // 32 bits fail.
            if (error != std::errc{} || rest == line.data() + 1 ||
                (rest != line.end() && *rest != ' '))
                return std::nullopt;
            context = number;
            title.assign(rest == line.end() ? rest : rest + 1, line.end());
            text.clear();
            continue;
        }
        if (!context) {
            if (!line.empty()) return std::nullopt;  // text outside any topic
            continue;
        }
        text.append(line);
        text.push_back('\n');
    }
    // The last topic has no topic line after it to store it.
    if (!finish(topics, context, title, text)) return std::nullopt;
    return topics;
}

const HelpTopics* findHelpFile(std::string_view name) {
    // The colon covers a name such as "C:control.hlp", which has a drive but no slash.
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    if (!equalsIgnoreCase(name, "control.hlp")) return nullptr;
    static const std::optional<HelpTopics> controlPanelHelp =
        parseHelpFile({reinterpret_cast<const char*>(talmir_help_start),
                       static_cast<size_t>(talmir_help_end - talmir_help_start)});
    // A failed parse is kept too, so later calls return null without parsing again.
    return controlPanelHelp ? &*controlPanelHelp : nullptr;
}

}  // namespace platform::user
