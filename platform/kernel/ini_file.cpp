/*
 * Indexes the text as a list of lines whose names and values are byte offsets into bytes_, so
 * nothing is copied until a caller asks for it. Lookups narrow from a section's line range to a
 * key line to its value range. An edit changes bytes_ and then parses it all again, because every
 * offset after the change would be stale. Views returned by text and lineEndingNear can point into
 * bytes_ too, so they must be used up before an edit.
 */
#include "kernel/ini_file.h"

#include <algorithm>

#include "core/cp932.h"

namespace platform::kernel {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Blanks are never trail bytes, so trimming needs no double-byte rule.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The offset of the first single-byte `wanted` at or after `from`, or `end`.
size_t findSingleByte(std::string_view text, size_t from, size_t end, char wanted) {
    // Stepping by whole characters skips second bytes: in 83 5D the 5D equals ']' but is passed
    // over. The cut at `end` keeps charLength from looking beyond the range.
    for (size_t at = from; at < end; at += charLength(text.substr(0, end), at))
        if (text[at] == wanted) return at;
    return end;
}

bool containsSingleByte(std::string_view text, char wanted) {
    return findSingleByte(text, 0, text.size(), wanted) != text.size();
}

bool hasLineBreakOrNul(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would stop before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A lead byte with nothing after it would take the ']' or '=' written after
// the name for its second byte, and the name would never read back.
bool endsInHalfACharacter(std::string_view text) {
    // `last` becomes the start of the final character. For 83 83 it is 0, not 1, so a whole
    // character whose second byte looks like a lead byte is not rejected.
    size_t last = 0;
    for (size_t at = 0; at < text.size(); at += charLength(text, at)) last = at;
    return !text.empty() && last == text.size() - 1 &&
           isLeadByte(static_cast<unsigned char>(text.back()));
}

// Some editors begin a text file with the UTF-8 byte-order mark; it is no
// part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

IniFile::IniFile(std::string bytes) : bytes_(std::move(bytes)) {
    parse();
}

void IniFile::parse() {
    lines_.clear();
    size_t at = 0;
    if (std::string_view(bytes_).starts_with(kByteOrderMark)) {
        at = kByteOrderMark.size();
        // The mark gets a line of its own, so removing a section that starts the text does not
        // take the mark with it.
        lines_.push_back(Line{{0, at}, at, Kind::Other, {}, {}});
    }
    while (at < bytes_.size()) {
        size_t contentEnd = bytes_.find_first_of("\r\n", at);
        if (contentEnd == std::string::npos) contentEnd = bytes_.size();
        // Without a line end, `end` stays at the end of the bytes. For "a\r\nb" the first line has
        // contentEnd 1 and end 3.
        size_t end = contentEnd;
        if (end < bytes_.size())
            end +=
                (bytes_[end] == '\r' && end + 1 < bytes_.size() && bytes_[end + 1] == '\n') ? 2 : 1;
        lines_.push_back(parseLine(at, contentEnd, end));
        at = end;
    }
}

IniFile::Line IniFile::parseLine(size_t begin, size_t contentEnd, size_t end) const {
    Line line{{begin, end}, contentEnd, Kind::Other, {}, {}};
    const std::string_view all(bytes_);
    // The search stops at this line's end but keeps offsets absolute. Bytes after a NUL still
    // belong to the line's whole range, so they go when the line is removed.
    const size_t nul = all.substr(0, contentEnd).find('\0', begin);
    const size_t readEnd = nul == std::string_view::npos ? contentEnd : nul;
    size_t first = begin;
    while (first < readEnd && isBlank(bytes_[first])) ++first;
    if (first == readEnd || bytes_[first] == ';') return line;

    const auto trimmed = [&](size_t from, size_t to) {
        const std::string_view part = trim(all.substr(from, to - from));
        // trim only narrows the view, so its start pointer still gives the offset in bytes_.
        const size_t offset = static_cast<size_t>(part.data() - all.data());
        return Range{offset, offset + part.size()};
    };
    if (bytes_[first] == '[') {
        // Without a ']' the result is readEnd and the name runs to there; text after a ']' is
        // ignored.
        const size_t close = findSingleByte(all, first + 1, readEnd, ']');
        line.kind = Kind::Section;
        line.name = trimmed(first + 1, close);
        return line;
    }
    const size_t equals = findSingleByte(all, first, readEnd, '=');
    if (equals == readEnd) return line;
    line.name = trimmed(first, equals);
    // A line such as "=x" has no name and stays Other, so it is neither found nor listed.
    if (line.name.begin == line.name.end) return line;
    line.kind = Kind::Key;
    line.value = trimmed(equals + 1, readEnd);
    // For "a=  " trimming gives {4, 4}; moving it to {2, 2} makes a later setValue of "v" produce
    // "a=v  ".
    if (line.value.begin == line.value.end) line.value = {equals + 1, equals + 1};
    return line;
}

std::string_view IniFile::text(Range range) const {
    return std::string_view(bytes_).substr(range.begin, range.end - range.begin);
}

std::optional<std::pair<size_t, size_t>> IniFile::findSection(std::string_view section) const {
    section = trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != Kind::Section || !equalsIgnoreCase(text(lines_[i].name), section))
            continue;
        // The range ends before the next header of whatever name, or at the last line.
        size_t next = i + 1;
        while (next < lines_.size() && lines_[next].kind != Kind::Section) ++next;
        return std::pair{i, next};
    }
    return std::nullopt;
}

std::optional<size_t> IniFile::findKey(std::pair<size_t, size_t> lines,
                                       std::string_view key) const {
    key = trim(key);
    // Skips the header line. Keys above the first header lie in no range and are never found.
    for (size_t i = lines.first + 1; i < lines.second; ++i)
        if (lines_[i].kind == Kind::Key && equalsIgnoreCase(text(lines_[i].name), key)) return i;
    return std::nullopt;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    const auto lines = findSection(section);
    if (!lines) return std::nullopt;
    const auto line = findKey(*lines, key);
    if (!line) return std::nullopt;
    // A key with nothing after '=' gives an empty string, distinct from null for a missing key.
    return std::string(text(lines_[*line].value));
}

std::optional<std::vector<std::string>> IniFile::keys(std::string_view section) const {
    const auto lines = findSection(section);
    if (!lines) return std::nullopt;
    std::vector<std::string> names;
    // A repeated key is listed each time, though value reads only the first.
    for (size_t i = lines->first + 1; i < lines->second; ++i)
        if (lines_[i].kind == Kind::Key) names.emplace_back(text(lines_[i].name));
    return names;
}

bool IniFile::canStore(std::string_view section, std::string_view key, std::string_view value) {
    // Trimmed as setValue trims, so the checks see the names that will be written. A value may
    // hold '=', since only the first one on a line splits it.
    section = trim(section);
    key = trim(key);
    if (section.empty() || key.empty()) return false;
    if (hasLineBreakOrNul(section) || hasLineBreakOrNul(key) || hasLineBreakOrNul(value))
        return false;
    if (endsInHalfACharacter(section) || endsInHalfACharacter(key)) return false;
    return !containsSingleByte(section, ']') && !containsSingleByte(key, '=') &&
           key.front() != '[' && key.front() != ';';
}

std::string_view IniFile::lineEndingNear(size_t line) const {
    const auto endingOf = [&](const Line& l) { return text({l.contentEnd, l.whole.end}); };
    // Starts at `line` itself and goes back. With no lines the bound is 0 and both loops are
    // skipped.
    for (size_t i = std::min(line + 1, lines_.size()); i-- > 0;)
        if (!endingOf(lines_[i]).empty()) return endingOf(lines_[i]);
    for (size_t i = line + 1; i < lines_.size(); ++i)
        if (!endingOf(lines_[i]).empty()) return endingOf(lines_[i]);
    return "\r\n";
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    section = trim(section);
    key = trim(key);
    const auto lines = findSection(section);
    if (!lines) {
        const std::string_view eol = lineEndingNear(lines_.empty() ? 0 : lines_.size() - 1);
        std::string added;
        // After a lone mark no line end is added, so the section starts right behind it.
        const bool onlyTheMark = bytes_.size() == kByteOrderMark.size() &&
                                 std::string_view(bytes_).starts_with(kByteOrderMark);
        // An unfinished last line must be closed first, or the header would become part of it:
        // "a=1" becomes "a=1\r\n[s]\r\nk=v\r\n".
        if (!bytes_.empty() && !onlyTheMark && bytes_.back() != '\n' && bytes_.back() != '\r')
            added += eol;
        added.append("[").append(section).append("]").append(eol);
        added.append(key).append("=").append(value).append(eol);
        bytes_ += added;
    } else if (const auto line = findKey(*lines, key)) {
        // Only the trimmed value is replaced, so "k = 1" set to 22 becomes "k = 22".
        const Range old = lines_[*line].value;
        bytes_.replace(old.begin, old.end - old.begin, value);
    } else {
        // With no keys yet, the new line goes right under the header; otherwise comments and blank
        // lines after the last key stay below it.
        size_t anchor = lines->first;
        for (size_t i = lines->first + 1; i < lines->second; ++i)
            if (lines_[i].kind == Kind::Key) anchor = i;
        // The line end goes before the new key, and the anchor's own then closes it. "[s]\na=1"
        // gains "\nb=2" and still ends without one.
        std::string added(lineEndingNear(anchor));
        added.append(key).append("=").append(value);
        bytes_.insert(lines_[anchor].contentEnd, added);
    }
    parse();
}

bool IniFile::removeKey(std::string_view section, std::string_view key) {
    const auto lines = findSection(section);
    if (!lines) return false;
    const auto line = findKey(*lines, key);
    if (!line) return false;
    // Takes the line end too, leaving no blank line. A later duplicate of the key then becomes the
    // one read.
    const Range whole = lines_[*line].whole;
    bytes_.erase(whole.begin, whole.end - whole.begin);
    parse();
    return true;
}

bool IniFile::removeSection(std::string_view section) {
    const auto lines = findSection(section);
    if (!lines) return false;
    const size_t begin = lines_[lines->first].whole.begin;
    // The range always holds the header, so second - 1 is valid. Comments and blank lines up to
    // the next header go as well.
    const size_t end = lines_[lines->second - 1].whole.end;
    bytes_.erase(begin, end - begin);
    parse();
    return true;
}

}  // namespace platform::kernel
