// The headless backend's input script: one command a line, read and checked
// whole before the program runs, so that a mistake in line 40 cannot stop a
// run half-way.
//
//   wait MS                      let MS ms of virtual time pass
//   move X Y / moveby DX DY      move the cursor to / by
//   press|release|click|dblclick B [shift]     B: left, right or middle
//   key [Shift+][Ctrl+][Alt+]K   press and release a key
//   type TEXT                    the rest of the line, as characters
//   snapshot FILE                write the screen as PNG
//   focus-out / focus-in         the host takes / gives back the keyboard
//   syscommand screensave|close|0xNNNN    the system's WM_SYSCOMMAND
//   copy FROM TO                 replace the file TO by a copy of FROM, as
//                                another program changing it while this runs
//
// Words are separated by blanks; command and key names ignore letter case.
// A '#' at the start of a word begins a comment, except in `type`, whose
// text is everything after the blank that follows the command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/backend.h"

namespace platform::display {

struct ScriptCommand {
    enum class Kind {
        Wait,      // ms
        Input,     // events, delivered at once at the current time
        MoveBy,    // dx, dy: relative to where the cursor is when the command runs
        Snapshot,  // path
        Copy,      // from, path: the file replaced
    };
    Kind kind = Kind::Input;
    int line = 0;
    uint32_t ms = 0;
    int dx = 0;
    int dy = 0;
    std::vector<InputEvent> events;
    std::string path;
    std::string from;
};

struct Script {
    std::vector<ScriptCommand> commands;
};

struct ScriptParseResult {
    Script script;
    int errorLine = 0;  // 0: no error
    std::string error;  // "line 3: unknown command \"jump\"" (UTF-8)

    bool ok() const { return errorLine == 0; }
};

ScriptParseResult parseScript(std::string_view text);

}  // namespace platform::display
