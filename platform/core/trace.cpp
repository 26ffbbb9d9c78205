/*
 * Keeps the trace as one open stream and one flag telling whether every write has succeeded. An
 * Event gathers its line in memory and hands it to the stream when it is destroyed, so a line is
 * written in one piece. While no trace is open, events build nothing and write nothing. An Event
 * begun during a trace must be destroyed before close, since its destructor uses the stream again.
 */
#include "core/trace.h"

#include <unistd.h>

#include <cstdio>

#include "core/clock.h"
#include "core/cp932.h"
#include "core/file_replace.h"

namespace platform::trace {

namespace {

FILE*& traceFile() {
    static FILE* file = nullptr;
    return file;
}

// Whether every line so far reached the file.
bool& traceWhole() {
    static bool whole = true;
    return whole;
}

}  // namespace

bool open(const std::string& path) {
    // Ends a trace that is still open, so a failure further down leaves tracing off.
    close();
    traceWhole() = true;
    if (path.empty()) return true;
    const int fd = files::replaceWithEmptyFile(path, files::NewFileMode::Ordinary);
    if (fd < 0) return false;
    traceFile() = ::fdopen(fd, "w");
    // The stream owns the descriptor only once fdopen succeeds; until then it must be closed by
    // hand.
    if (!traceFile()) ::close(fd);
    return traceFile() != nullptr;
}

bool close() {
    if (traceFile()) {
        // fclose stands first so that it runs even after an earlier line has failed.
        traceWhole() = std::fclose(traceFile()) == 0 && traceWhole();
        traceFile() = nullptr;
    }
    const bool whole = traceWhole();
    traceWhole() = true;
    return whole;
}

bool enabled() {
    return traceFile() != nullptr;
}

// Going byte by byte is enough: in UTF-8 the bytes of a longer character are all 0x80 or above and
// cannot match these cases.
std::string quote(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    out += '"';
    return out;
}

Event::Event(std::string_view name) : active_(enabled()) {
    if (!active_) return;
    line_ = "t=" + std::to_string(clock().now()) + " ";
    line_ += name;
}

Event::~Event() {
    if (!active_) return;
    line_ += '\n';
    FILE* file = traceFile();
    const bool written = std::fwrite(line_.data(), 1, line_.size(), file) == line_.size();
    // Flushed at each line, with fflush first so that a short fwrite does not skip it.
    traceWhole() = std::fflush(file) == 0 && written && traceWhole();
}

Event& Event::num(std::string_view key, long long value) {
    if (active_) raw(key, std::to_string(value));
    return *this;
}

Event& Event::hex(std::string_view key, unsigned long value) {
    if (active_) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "0x%lX", value);
        raw(key, buffer);
    }
    return *this;
}

Event& Event::text(std::string_view key, std::string_view cp932) {
    if (active_) raw(key, quote(cp932ToUtf8(cp932)));
    return *this;
}

Event& Event::utf8(std::string_view key, std::string_view text) {
    if (active_) raw(key, quote(text));
    return *this;
}

Event& Event::word(std::string_view word) {
    if (active_) {
        line_ += ' ';
        line_ += word;
    }
    return *this;
}

// The value goes in unquoted; text and utf8 quote theirs first.
Event& Event::raw(std::string_view key, std::string_view value) {
    if (active_) {
        line_ += ' ';
        line_ += key;
        line_ += '=';
        line_ += value;
    }
    return *this;
}

}  // namespace platform::trace
