// The headless input script: what each command line becomes, and that every
// mistake is reported with its line before anything runs.
#include "display/script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using platform::display::InputEvent;
using platform::display::MouseButton;
using platform::display::parseScript;
using platform::display::ScriptCommand;
using Kind = InputEvent::Kind;

// Prints upper-case digits without padding, so the tables below must spell codes the same way: 0x8
// for Backspace, 0x8ABF for a double-byte character. A 32-bit value needs at most 11 bytes here
// with its NUL, well within the buffer.
std::string hex(unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

// The order is fixed as shift, ctrl, alt, whatever order the script named them in: while `key
// Ctrl+Shift+Tab` is held, Tab shows as `+shift+ctrl`.
std::string modifiers(const InputEvent& e) {
    std::string out;
    if (e.shift) out += "+shift";
    if (e.ctrl) out += "+ctrl";
    if (e.alt) out += "+alt";
    return out;
}

// The button name is looked up before the switch, for key and focus events too, so `e.button` must
// hold a value from 0 to 2 even where it plays no part. The order of the names has to follow the
// numeric values of MouseButton.
std::string describe(const InputEvent& e) {
    const char* buttons[] = {"left", "right", "middle"};
    const std::string button = buttons[static_cast<int>(e.button)];
    switch (e.kind) {
        case Kind::KeyDown:
            return "keydown " + hex(e.vk) + modifiers(e);
        case Kind::KeyUp:
            return "keyup " + hex(e.vk) + modifiers(e);
        case Kind::Char:
            return "char " + hex(e.ch);
        case Kind::MouseMove:
            return "move " + std::to_string(e.x) + "," + std::to_string(e.y);
        case Kind::ButtonDown:
            return "down " + button + modifiers(e);
        case Kind::ButtonUp:
            return "up " + button + modifiers(e);
        case Kind::FocusLost:
            return "focus-lost";
        case Kind::FocusGained:
            return "focus-gained";
        case Kind::SysCommand:
            return "syscommand " + hex(e.command);
        case Kind::Quit:
            return "quit";
    }
    // Reached only by a kind without a case above; "?" equals no expected meaning, so such an
    // event fails its comparison instead of passing unnoticed.
    return "?";
}

// One command as a line of text: "wait 5", "moveby 1,2", "snapshot F",
// or its input events joined by " | ".
std::string describe(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Wait:
            return "wait " + std::to_string(c.ms);
        case ScriptCommand::Kind::MoveBy:
            return "moveby " + std::to_string(c.dx) + "," + std::to_string(c.dy);
        case ScriptCommand::Kind::Snapshot:
            return "snapshot " + c.path;
        case ScriptCommand::Kind::Copy:
            return "copy " + c.from + " to " + c.path;
        case ScriptCommand::Kind::Input:
            break;
    }
    // Input falls out of the switch to here. The separator goes before each event except the
    // first, which is recognised by `out` still being empty; a command without events would give
    // an empty text.
    std::string out;
    for (const InputEvent& e : c.events) out += (out.empty() ? "" : " | ") + describe(e);
    return out;
}

// `line` is parsed as a whole script of one line, and `meaning` is compared in full with what
// describe() makes of its single command.
struct Accepted {
    const char* line;
    const char* meaning;
};

TEST(Script, EachCommandBecomesItsInput) {
    // In a key chord the modifiers go down in the order written and come up in reverse. Each event
    // carries the modifiers held at that moment, a modifier's own press and release included, so
    // `key Alt+F4` starts and ends with `0x12+alt`. Alt named alone is an ordinary key and carries
    // no flag. A double-byte character is one Char event with its lead byte in the high half, and
    // 4294967295 is the largest 32-bit wait.
    const Accepted cases[] = {
        {"wait 250", "wait 250"},
        {"wait 4294967295", "wait 4294967295"},
        {"WAIT 0", "wait 0"},
        {"move 10 -5", "move 10,-5"},
        {"moveby -3 4", "moveby -3,4"},
        {"press middle", "down middle"},
        {"release right shift", "up right+shift"},
        {"click left", "down left | up left"},
        {"dblclick right shift",
         "down right+shift | up right+shift | down right+shift | up right+shift"},
        {"key a", "keydown 0x41 | keyup 0x41"},
        {"key 7", "keydown 0x37 | keyup 0x37"},
        {"key F1", "keydown 0x70 | keyup 0x70"},
        {"key f12", "keydown 0x7B | keyup 0x7B"},
        {"key Return", "keydown 0xD | keyup 0xD"},
        {"key escape", "keydown 0x1B | keyup 0x1B"},
        {"key Backspace", "keydown 0x8 | keyup 0x8"},
        {"key Delete", "keydown 0x2E | keyup 0x2E"},
        {"key Alt", "keydown 0x12 | keyup 0x12"},
        {"key Alt+F4", "keydown 0x12+alt | keydown 0x73+alt | keyup 0x73+alt | keyup 0x12+alt"},
        {"key Ctrl+Shift+Tab",
         "keydown 0x11+ctrl | keydown 0x10+shift+ctrl | keydown 0x9+shift+ctrl | "
         "keyup 0x9+shift+ctrl | keyup 0x10+shift+ctrl | keyup 0x11+ctrl"},
        {"type aZ", "char 0x61 | char 0x5A"},
        {"type \xEF\xBD\xB1\xE6\xBC\xA2", "char 0xB1 | char 0x8ABF"},    // half-width ｱ, 漢
        {"type a #b", "char 0x61 | char 0x20 | char 0x23 | char 0x62"},  // no comments in text
        {"type  x", "char 0x20 | char 0x78"},  // only the first blank separates
        {"snapshot frames/one two.png   # the first frame", "snapshot frames/one two.png"},
        {"focus-out", "focus-lost"},
        {"focus-in", "focus-gained"},
        {"syscommand screensave", "syscommand 0xF140"},
        {"syscommand Close", "syscommand 0xF060"},
        {"syscommand 0xf130", "syscommand 0xF130"},
        {"COPY a/control.ini b/control.ini", "copy a/control.ini to b/control.ini"},
        {"  move 1 2   # trailing comment", "move 1,2"},
    };
    for (const Accepted& c : cases) {
        SCOPED_TRACE(c.line);
        const auto result = parseScript(c.line);
        // These two have to be ASSERTs: a failed parse or an empty list would make `commands[0]`
        // below read past the end. The price is that the first such row ends the test and the
        // later rows are not tried.
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.script.commands.size(), 1u);
        EXPECT_EQ(describe(result.script.commands[0]), c.meaning);
        EXPECT_EQ(result.script.commands[0].line, 1);
    }
}

TEST(Script, CommentsBlankLinesAndLineEndsAreSkippedButCounted) {
    // The lines count as 1 `# start`, 2 empty, 3 blanks only, 4 `wait 5`, 5 an indented comment, 6
    // `move 1 1`. So a CR LF pair ends one line, not two, and the last line needs no line end.
    const auto result = parseScript("# start\r\n\r\n   \nwait 5\r\n\t# more\nmove 1 1");
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_EQ(result.script.commands.size(), 2u);
    EXPECT_EQ(describe(result.script.commands[0]), "wait 5");
    EXPECT_EQ(result.script.commands[0].line, 4);
    EXPECT_EQ(result.script.commands[1].line, 6);
    // A script with nothing in it is valid, not a mistake.
    EXPECT_TRUE(parseScript("").ok());
}

// `text` may hold several lines; `line` is the one at fault, counted from 1 with blank and comment
// lines included.
struct Rejected {
    const char* text;
    int line;
    const char* says;  // part of the message
};

TEST(Script, MistakesAreReportedWithTheirLine) {
    // Several rows sit just past something the accepted table allows: 4294967296 is one more than
    // the longest wait, `+2` is refused although `-5` is a good coordinate, F0 and F13 lie either
    // side of F1 to F12, and 0x12345 does not fit in 16 bits. `Shift+shift` shows that a repeated
    // modifier is found regardless of case, and `Ctrl+` is quoted whole because no key follows the
    // plus.
    const Rejected cases[] = {
        {"jump 3", 1, "unknown command \"jump\""},
        {"wait 1\n\n# fine so far\nmove 1", 4, "usage: move X Y"},
        {"wait", 1, "usage: wait MS"},
        {"wait 10 20", 1, "usage: wait MS"},
        {"wait -1", 1, "bad time \"-1\""},
        {"wait 4294967296", 1, "bad time"},
        {"wait 1x", 1, "bad time"},
        {"move 1 2 3", 1, "usage: move X Y"},
        {"move 40000 0", 1, "bad coordinate \"40000\""},
        {"moveby 1 +2", 1, "bad coordinate"},
        {"click up", 1, "unknown button \"up\""},
        {"click left ctrl", 1, "expected \"shift\""},
        {"press", 1, "usage: press"},
        {"key", 1, "usage: key"},
        {"key Hyper+A", 1, "unknown modifier \"Hyper\""},
        {"key Shift+shift+A", 1, "given twice"},
        {"key F13", 1, "unknown key \"F13\""},
        {"key F0", 1, "unknown key"},
        {"key Ctrl+", 1, "unknown key \"Ctrl+\""},
        {"key ab", 1, "unknown key \"ab\""},
        {"type", 1, "usage: type TEXT"},
        {"type \xF0\x9F\x98\x80", 1, "code page 932"},  // an emoji
        {"type \xFF", 1, "code page 932"},              // not UTF-8
        {"snapshot", 1, "usage: snapshot FILE"},
        {"snapshot # only a comment", 1, "usage: snapshot FILE"},
        {"focus-out now", 1, "usage: focus-out"},
        {"syscommand sleep", 1, "unknown system command \"sleep\""},
        {"syscommand 0x12345", 1, "unknown system command"},
        {"syscommand 0x", 1, "unknown system command"},
        {"syscommand", 1, "usage: syscommand"},
        {"copy only.ini", 1, "usage: copy FROM TO"},
        {"copy a b c", 1, "usage: copy FROM TO"},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = parseScript(c.text);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.errorLine, c.line);
        EXPECT_EQ(result.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
            << result.error;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
        // This matters most for the row whose first line, `wait 1`, is good: commands parsed
        // before the mistake must be dropped too, or half a script could run.
        EXPECT_TRUE(result.script.commands.empty()) << "a bad script yields no commands";
    }
}

}  // namespace
