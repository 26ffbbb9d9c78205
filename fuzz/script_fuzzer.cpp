// The headless backend's script parser: any text is either a script whose
// commands name lines of the text, or an error that names a line of it and
// that, as printed, holds nothing a terminal would act on.
#include <string_view>

#include "core/diagnostics.h"
#include "display/script.h"
#include "fuzz/invariant.h"

using fuzzing::broken;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::display::ScriptParseResult parsed = platform::display::parseScript(text);
    size_t lines = 1;
    for (const char c : text) lines += c == '\n';
    if (!parsed.ok()) {
        if (parsed.errorLine < 1 || static_cast<size_t>(parsed.errorLine) > lines)
            broken("an error names a line the script does not have");
        if (parsed.error.empty()) broken("an error says nothing");
        for (const char c : platform::printable(parsed.error)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) broken("a printed error holds a control character");
        }
        return 0;
    }
    int previous = 0;
    for (const platform::display::ScriptCommand& command : parsed.script.commands) {
        if (command.line < previous || command.line < 1 ||
            static_cast<size_t>(command.line) > lines)
            broken("a command names a line out of order or out of the script");
        previous = command.line;
    }
    return 0;
}
