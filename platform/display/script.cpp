/*
 * Parses an input script into a list of commands, one for each line that holds any words, ready
 * for a backend to run in order. A line is cut into words, the first word picks a row of the
 * command table, the row's argument counts are checked, and its parse function builds the command.
 * Failures on the way are thrown as LineError and caught in one place, which adds the line number
 * and gives back an empty script with the message. Input events are built here, ahead of the run,
 * so a bad key or text is reported before anything is delivered.
 */
#include "display/script.h"

#include <charconv>
#include <optional>

#include "core/cp932.h"
#include "display/characters.h"
#include "display/host_input.h"
#include "platform.h"

namespace platform::display {

namespace {

using Kind = InputEvent::Kind;

// A line's failure: the message without its "line N: " prefix.
struct LineError {
    std::string message;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foldAsciiLower(c);
    return out;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Splits into words; a word that begins with '#' ends the line.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isBlank(line[at])) ++at;
        // A '#' inside a word is kept: `copy a#b c #d` gives copy, a#b and c.
        if (at >= line.size() || line[at] == '#') break;
        const size_t start = at;
        while (at < line.size() && !isBlank(line[at])) ++at;
        out.push_back(line.substr(start, at - start));
    }
    return out;
}

// The whole word has to be the number: trailing letters, an empty word and a value out of Number's
// range give nullopt. A minus is read only for signed types, so coordinates may be negative and
// times may not.
template <typename Number>
std::optional<Number> parseNumber(std::string_view word, int base = 10) {
    Number value{};
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value, base);
    if (word.empty() || ec != std::errc{} || ptr != end || word[0] == '+') return std::nullopt;
    return value;
}

// int16_t bounds the value to -32768..32767, so 40000 is an error and is not wrapped.
int16_t coordinate(std::string_view word) {
    const auto value = parseNumber<int16_t>(word);
    if (!value) throw LineError{"bad coordinate " + quoted(word)};
    return *value;
}

MouseButton button(std::string_view word) {
    const std::string name = lower(word);
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    throw LineError{"unknown button " + quoted(word) + " (left, right or middle)"};
}

struct NamedKey {
    const char* name;
    uint16_t vk;
};

constexpr NamedKey kNamedKeys[] = {
    {"return", VK_RETURN},  {"escape", VK_ESCAPE}, {"tab", VK_TAB},       {"space", VK_SPACE},
    {"backspace", VK_BACK}, {"up", VK_UP},         {"down", VK_DOWN},     {"left", VK_LEFT},
    {"right", VK_RIGHT},    {"delete", VK_DELETE}, {"insert", VK_INSERT}, {"home", VK_HOME},
    {"end", VK_END},        {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT}, {"shift", VK_SHIFT},
    {"ctrl", VK_CONTROL},   {"alt", VK_MENU},
};

// A single letter or digit is its own code, in upper case, so "f" alone is the letter and only a
// longer word is tried as a function key.
std::optional<uint16_t> keyCode(std::string_view word) {
    const std::string name = lower(word);
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<uint16_t>(foldAsciiUpper(name[0]));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return static_cast<uint16_t>(name[0]);
    if (name.size() >= 2 && name[0] == 'f') {
        const auto n = parseNumber<int>(std::string_view(name).substr(1));
        // F1 to F12 only; the test for '0' turns away "f01", which would otherwise parse as 1.
        if (n && *n >= 1 && *n <= 12 && name[1] != '0')
            return static_cast<uint16_t>(VK_F1 + *n - 1);
    }
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) return k.vk;
    return std::nullopt;
}

// "Ctrl+Shift+F1": the modifiers go down in the order written, then the key
// goes down and up, then the modifiers come up in reverse order. Every event
// says which modifiers are held at that moment.
std::vector<InputEvent> keyStroke(std::string_view keyText) {
    std::vector<uint16_t> modifierKeys;
    HeldKeys held;
    std::string_view rest = keyText;
    // A '+' at the very end is not taken as a separator, so "Ctrl+" stays whole as the key's name
    // and fails below as an unknown key.
    for (size_t plus; (plus = rest.find('+')) != std::string_view::npos && plus + 1 < rest.size();
         rest = rest.substr(plus + 1)) {
        const std::string prefix = lower(rest.substr(0, plus));
        bool* flag = prefix == "shift"  ? &held.shift
                     : prefix == "ctrl" ? &held.ctrl
                     : prefix == "alt"  ? &held.alt
                                        : nullptr;
        if (!flag) throw LineError{"unknown modifier " + quoted(rest.substr(0, plus))};
        if (*flag) throw LineError{"modifier " + quoted(rest.substr(0, plus)) + " given twice"};
        *flag = true;
        modifierKeys.push_back(prefix == "shift"  ? VK_SHIFT
                               : prefix == "ctrl" ? VK_CONTROL
                                                  : VK_MENU);
    }
    const auto vk = keyCode(rest);
    if (!vk) throw LineError{"unknown key " + quoted(rest)};

    std::vector<InputEvent> out;
    HeldKeys pressed;
    // For "Ctrl+Shift+F1" this sends Ctrl down with ctrl set, then Shift down with ctrl and shift
    // set; F1 follows with both.
    for (uint16_t m : modifierKeys) {
        (m == VK_SHIFT ? pressed.shift : m == VK_CONTROL ? pressed.ctrl : pressed.alt) = true;
        out.push_back(keyEvent(Kind::KeyDown, m, pressed));
    }
    out.push_back(keyEvent(Kind::KeyDown, *vk, held));
    out.push_back(keyEvent(Kind::KeyUp, *vk, held));
    for (auto m = modifierKeys.rbegin(); m != modifierKeys.rend(); ++m) {
        out.push_back(keyEvent(Kind::KeyUp, *m, pressed));
        (*m == VK_SHIFT ? pressed.shift : *m == VK_CONTROL ? pressed.ctrl : pressed.alt) = false;
    }
    return out;
}

// Text outside code page 932 fails while the script is parsed. The Chars come without key events
// and leave fromKey unset, unlike those HostInput::keyDown makes.
std::vector<InputEvent> typedText(std::string_view utf8) {
    const auto cp932 = utf8ToCp932(utf8);
    if (!cp932) throw LineError{"the text has characters code page 932 cannot hold"};
    std::vector<InputEvent> out;
    for (uint16_t ch : cp932Characters(*cp932)) {
        InputEvent e = inputEvent(Kind::Char);
        e.ch = ch;
        out.push_back(e);
    }
    return out;
}

uint16_t systemCommand(std::string_view word) {
    const std::string name = lower(word);
    if (name == "screensave") return SC_SCREENSAVE;
    if (name == "close") return SC_CLOSE;
    // At most four hex digits may follow 0x; the length test also sends a bare "0x" on to the
    // error.
    if (name.size() > 2 && name.size() <= 6 && name.starts_with("0x"))
        if (const auto value = parseNumber<uint16_t>(std::string_view(name).substr(2), 16))
            return *value;
    throw LineError{"unknown system command " + quoted(word) + " (screensave, close or 0xNNNN)"};
}

// `command` must be in lower case already, and a word other than press, release or click is taken
// as dblclick; only the table's four button rows lead here. The events are given no position.
std::vector<InputEvent> buttonEvents(std::string_view command, MouseButton b, bool shift) {
    InputEvent down = inputEvent(Kind::ButtonDown);
    down.button = b;
    down.shift = shift;
    InputEvent up = down;
    up.kind = Kind::ButtonUp;
    if (command == "press") return {down};
    if (command == "release") return {up};
    if (command == "click") return {down, up};
    return {down, up, down, up};  // dblclick: two clicks at the same instant
}

// The text of `type`: everything after the command word and one blank.
std::string_view restOfLine(std::string_view line) {
    size_t at = 0;
    while (at < line.size() && isBlank(line[at])) ++at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    // Only one blank is dropped: after `type` and two blanks, the text starts with the second
    // blank. A '#' is kept as text.
    return at < line.size() ? line.substr(at + 1) : std::string_view{};
}

// The file of `snapshot`: the rest of the line without surrounding blanks
// or a trailing comment, so that names may hold blanks.
std::string_view snapshotPath(std::string_view line) {
    std::string_view rest = restOfLine(line);
    // A '#' starts a comment only at the beginning or after a blank: `snapshot a#b.bmp # note`
    // gives a#b.bmp.
    for (size_t at = 0; at < rest.size(); ++at)
        if (rest[at] == '#' && (at == 0 || isBlank(rest[at - 1]))) {
            rest = rest.substr(0, at);
            break;
        }
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && isBlank(rest.back())) rest.remove_suffix(1);
    return rest;
}

// One line of the script: its whole text and its words, the command first.
struct Line {
    // Both members view the script's text, which has to outlive the Line; commands copy what they
    // keep into their own strings.
    std::string_view text;
    std::vector<std::string_view> words;
    // Arguments count from 0 after the command word. The index relies on parseCommand having
    // checked the count against kCommands before the parser runs.
    std::string_view arg(size_t i) const { return words[i + 1]; }
    // `words` must not be empty, or the subtraction would wrap; parseScript skips lines without
    // words before anything asks.
    size_t args() const { return words.size() - 1; }
};

// `kind` is left at its default, which has to be Input for the headless backend to deliver these
// events.
ScriptCommand inputCommand(std::vector<InputEvent> events) {
    ScriptCommand c;
    c.events = std::move(events);
    return c;
}

ScriptCommand parseWait(const Line& l) {
    const auto ms = parseNumber<uint32_t>(l.arg(0));
    if (!ms) throw LineError{"bad time " + quoted(l.arg(0))};
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Wait;
    c.ms = *ms;
    return c;
}

ScriptCommand parseMove(const Line& l) {
    InputEvent e = inputEvent(Kind::MouseMove);
    e.x = coordinate(l.arg(0));
    e.y = coordinate(l.arg(1));
    return inputCommand({e});
}

// Kept as an offset, since the cursor's place is known only when the command runs; parseMove can
// build its event right away.
ScriptCommand parseMoveBy(const Line& l) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::MoveBy;
    c.dx = coordinate(l.arg(0));
    c.dy = coordinate(l.arg(1));
    return c;
}

ScriptCommand parseButton(const Line& l) {
    if (l.args() == 2 && lower(l.arg(1)) != "shift")
        throw LineError{"expected \"shift\" after the button, not " + quoted(l.arg(1))};
    return inputCommand(buttonEvents(lower(l.words[0]), button(l.arg(0)), l.args() == 2));
}

ScriptCommand parseKey(const Line& l) {
    return inputCommand(keyStroke(l.arg(0)));
}

ScriptCommand parseType(const Line& l) {
    // Taken from the whole line, because the words have lost the blanks between them and anything
    // after a '#' that begins a word.
    const std::string_view text = restOfLine(l.text);
    if (text.empty()) throw LineError{"usage: type TEXT"};
    return inputCommand(typedText(text));
}

ScriptCommand parseSnapshot(const Line& l) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Snapshot;
    c.path = std::string(snapshotPath(l.text));
    // `snapshot # note` ends up here as well, since the comment leaves no name.
    if (c.path.empty()) throw LineError{"usage: snapshot FILE"};
    return c;
}

ScriptCommand parseCopy(const Line& l) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Copy;
    // Both names are single words, so unlike a snapshot's they cannot hold blanks.
    c.from = std::string(l.arg(0));
    c.path = std::string(l.arg(1));
    return c;
}

ScriptCommand parseFocusOut(const Line&) {
    return inputCommand({inputEvent(Kind::FocusLost)});
}

ScriptCommand parseFocusIn(const Line&) {
    return inputCommand({inputEvent(Kind::FocusGained)});
}

ScriptCommand parseSysCommand(const Line& l) {
    InputEvent e = inputEvent(Kind::SysCommand);
    e.command = systemCommand(l.arg(0));
    return inputCommand({e});
}

// Commands whose words the table's counts check; `type` and `snapshot` take
// the rest of the line instead (no count).
struct CommandRule {
    const char* name;
    const char* usage;
    int leastArgs;  // -1: the rest of the line, not counted
    int mostArgs;
    ScriptCommand (*parse)(const Line&);
};

constexpr CommandRule kCommands[] = {
    {"wait", "wait MS", 1, 1, parseWait},
    {"move", "move X Y", 2, 2, parseMove},
    {"moveby", "moveby DX DY", 2, 2, parseMoveBy},
    {"press", "press left|right|middle [shift]", 1, 2, parseButton},
    {"release", "release left|right|middle [shift]", 1, 2, parseButton},
    {"click", "click left|right|middle [shift]", 1, 2, parseButton},
    {"dblclick", "dblclick left|right|middle [shift]", 1, 2, parseButton},
    {"key", "key [Shift+][Ctrl+][Alt+]KEY", 1, 1, parseKey},
    {"type", "type TEXT", -1, -1, parseType},
    {"snapshot", "snapshot FILE", -1, -1, parseSnapshot},
    {"focus-out", "focus-out", 0, 0, parseFocusOut},
    {"focus-in", "focus-in", 0, 0, parseFocusIn},
    {"syscommand", "syscommand screensave|close|0xNNNN", 1, 1, parseSysCommand},
    {"copy", "copy FROM TO", 2, 2, parseCopy},
};

ScriptCommand parseCommand(const Line& l) {
    const std::string name = lower(l.words[0]);
    for (const CommandRule& rule : kCommands) {
        if (name != rule.name) continue;
        // Without the first test, -1 cast to size_t would be the largest value there is and every
        // `type` line would be refused.
        if (rule.leastArgs >= 0 && (l.args() < static_cast<size_t>(rule.leastArgs) ||
                                    l.args() > static_cast<size_t>(rule.mostArgs)))
            throw LineError{"usage: " + std::string(rule.usage)};
        return rule.parse(l);
    }
    throw LineError{"unknown command " + quoted(l.words[0])};
}

}  // namespace

ScriptParseResult parseScript(std::string_view text) {
    ScriptParseResult result;
    int number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; `start` then passes the text's size and the loop ends.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        // Counted before lines without words are skipped, so that the numbers match the lines of
        // the script's text.
        ++number;
        const Line parsed{line, words(line)};
        if (parsed.words.empty()) continue;
        try {
            ScriptCommand c = parseCommand(parsed);
            c.line = number;
            result.script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            // Commands from earlier lines are dropped too, so a caller never gets the first part
            // of a script that failed.
            result.script = {};
            result.errorLine = number;
            result.error = "line " + std::to_string(number) + ": " + e.message;
            return result;
        }
    }
    return result;
}

}  // namespace platform::display
