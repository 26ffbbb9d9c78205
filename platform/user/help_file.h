// The platform's help files: topics by context number, each a title and a
// text. The source is UTF-8 text; "@N title" starts the topic of context N,
// the lines after it up to the next topic are its text, and lines that start
// with "#" are comments.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::user {

struct HelpTopic {
    std::string title;  // code page 932
    std::string text;   // code page 932, lines separated by '\n'
};

using HelpTopics = std::map<uint32_t, HelpTopic>;

// The topics of a help file's source. A topic line without a valid number,
// or a text that code page 932 cannot hold, makes the whole file unusable:
// nothing is returned rather than a topic with a wrong text.
std::optional<HelpTopics> parseHelpFile(std::string_view utf8);

// The topics of the platform's help file of that name (the last part of the
// path, compared without regard to case); nothing when there is none.
const HelpTopics* findHelpFile(std::string_view name);

}  // namespace platform::user
