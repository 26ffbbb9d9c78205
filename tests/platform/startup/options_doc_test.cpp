// The README's command-line table and the manual page's OPTIONS are written
// by hand; each must name exactly the options the program takes, in every
// spelling it takes them.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "startup/command_line.h"
#include "support/temp_dir.h"

namespace {

using Words = std::set<std::string>;

// Every word by which an option may be given: "--root", and "-root" where
// the daemon's one-dash form is taken.
Words tableSpellings() {
    Words words;
    for (const platform::startup::Option& option : platform::startup::platformOptions()) {
        words.emplace(option.name);
        if (option.spelling == platform::startup::Option::Spelling::OneDashToo)
            words.insert(std::string(option.name.substr(1)));
    }
    return words;
}

// The option words ("--name", "-name") that stand in `text`.
void addOptionWords(const std::string& text, Words& words) {
    static const std::regex option(R"((?:^|[^-\w])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it)
        words.insert((*it)[1]);
}

// The lines of `text` from the one that starts with `heading` to the next
// that starts with `nextHeading`.
std::vector<std::string> section(const std::string& text, const std::string& heading,
                                 const std::string& nextHeading) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (inside && line.starts_with(nextHeading)) break;
        if (inside) lines.push_back(line);
        inside = inside || line.starts_with(heading);
    }
    return lines;
}

// The first column of the README's table under "## Command line".
Words readmeOptions(const std::string& readme) {
    Words words;
    for (const std::string& line : section(readme, "## Command line", "## ")) {
        if (!line.starts_with("| `")) continue;
        size_t end = 1;  // the column ends at the first '|' that is not "\|"
        while (end < line.size() && (line[end] != '|' || line[end - 1] == '\\')) ++end;
        addOptionWords(line.substr(1, end - 1), words);
    }
    return words;
}

// The tags of the manual page's OPTIONS: the line after each .TP, its
// escaped dashes and font changes undone.
Words manualPageOptions(const std::string& page) {
    Words words;
    bool tag = false;
    for (std::string line : section(page, ".SH OPTIONS", ".SH ")) {
        if (tag) {
            line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
            line = std::regex_replace(line, std::regex(R"(\\f[A-Z])"), " ");
            addOptionWords(line, words);
        }
        tag = line == ".TP";
    }
    return words;
}

void expectSameOptions(const char* where, const Words& listed) {
    const Words taken = tableSpellings();
    for (const std::string& word : taken)
        EXPECT_TRUE(listed.contains(word)) << where << " does not list " << word;
    for (const std::string& word : listed)
        EXPECT_TRUE(taken.contains(word)) << where << " lists " << word << ", no option";
}

TEST(OptionsDocumented, TheReadmeAndTheManualPageListExactlyTheOptionsTheProgramTakes) {
    const std::string source = TALMIR_SOURCE_DIR;
    const std::string readme = testing_support::readFile(source + "/README.md");
    const std::string page = testing_support::readFile(source + "/dist/talmir.6");
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(page.empty());
    expectSameOptions("README.md", readmeOptions(readme));
    expectSameOptions("dist/talmir.6", manualPageOptions(page));
}

}  // namespace
