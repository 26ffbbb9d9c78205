// An initialisation file held as its exact bytes (code page 932 text), read
// and edited in place. An edit changes only the bytes it must: every other
// byte of the file, its line ends included, stays as it was.
//
// Reading: CRLF, LF and CR end lines alike. A line whose first non-blank
// byte is '[' names a section (up to the closing ']' or the line's end); a
// line with '=' is a key line; ';' starts a comment line; other lines are
// ignored. Section and key names match ignoring the case of ASCII letters;
// names and values lose their leading and trailing blanks (space, tab). The
// first section of a name and the first key of a name in it win. The second
// byte of a double-byte character is never taken for '[', ']', '=' or a
// blank, nor case-folded. A NUL byte ends what is read of its line. A UTF-8
// byte-order mark at the start is kept but not read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kernel {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string bytes);

    const std::string& bytes() const { return bytes_; }

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The keys of the section, in file order; null when there is no such section.
    std::optional<std::vector<std::string>> keys(std::string_view section) const;

    // Whether the names and the value can be written so that they read back:
    // non-empty names, no line ends or NUL bytes, no ']' in a section name,
    // no '=' in a key, no key that would read as a section or comment, and no
    // name ending in the lead byte of a double-byte character.
    static bool canStore(std::string_view section, std::string_view key, std::string_view value);

    // Sets the key's value: replaces the value bytes of an existing key; adds
    // a key line after the last key line of its section; or appends the
    // section at the end. New lines end as the lines around them do (CRLF for
    // a file without line ends). The caller checks canStore first.
    void setValue(std::string_view section, std::string_view key, std::string_view value);
    // False when there was nothing to remove.
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

private:
    struct Range {
        size_t begin = 0;
        size_t end = 0;
    };
    enum class Kind { Other, Section, Key };
    struct Line {
        Range whole;            // with its line end
        size_t contentEnd = 0;  // where its line end starts
        Kind kind = Kind::Other;
        Range name;   // section or key name, trimmed
        Range value;  // key lines: the value, trimmed (empty: just after '=')
    };

    void parse();
    Line parseLine(size_t begin, size_t contentEnd, size_t end) const;
    std::string_view text(Range range) const;
    // The lines of the first section of that name: [header, next header).
    std::optional<std::pair<size_t, size_t>> findSection(std::string_view section) const;
    std::optional<size_t> findKey(std::pair<size_t, size_t> lines, std::string_view key) const;
    // The line end of that line or the nearest line before it that has one,
    // else of the first line after it; CRLF in a file without line ends.
    std::string_view lineEndingNear(size_t line) const;

    std::string bytes_;
    std::vector<Line> lines_;
};

}  // namespace platform::kernel
