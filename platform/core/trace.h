// The event trace: one event a line, "t=<ms> <event> name=value ...".
// Texts are written as UTF-8 in double quotes with \" \\ and \n escaped.
// Events that exist never change meaning; new events may be added.
#pragma once

#include <string>
#include <string_view>

namespace platform::trace {

// Starts a trace file at `path`, in place of a regular file or where there
// is none (anything else, a link included, is refused): a fresh file, as
// files::replaceWithEmptyFile makes it. An empty path disables tracing.
bool open(const std::string& path);
// Ends the trace. False when some of it could not be written (a full disk).
bool close();
bool enabled();

// Builds one line and writes it when destroyed:
//   trace::Event("window-show").num("hwnd", 3).text("class", name).flag(...)
class Event {
public:
    explicit Event(std::string_view name);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& num(std::string_view key, long long value);
    Event& hex(std::string_view key, unsigned long value);  // 0x%X
    // A text in the system character set (code page 932), written as UTF-8.
    Event& text(std::string_view key, std::string_view cp932);
    // A text already in UTF-8.
    Event& utf8(std::string_view key, std::string_view text);
    // A bare word after the event name or a raw value: "cursor hidden".
    Event& word(std::string_view word);
    Event& raw(std::string_view key, std::string_view value);

private:
    std::string line_;
    bool active_;
};

// Escapes a UTF-8 text for the trace: quotes it, escapes \" \\ and \n.
std::string quote(std::string_view utf8);

}  // namespace platform::trace
