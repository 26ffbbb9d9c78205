#include "display/headless.h"

#include <cstdio>
#include <cstdlib>

#include "core/clock.h"
#include "core/config.h"
#include "gdi/screen.h"
#include "user/internal.h"

namespace platform::display {

namespace {

// Milliseconds until `tick`; 0 when it is due already.
uint64_t msUntil(uint32_t tick) {
    const auto distance = static_cast<int32_t>(tick - clock().now());
    return distance > 0 ? static_cast<uint64_t>(distance) : 0;
}

void advanceBy(uint64_t ms) {
    if (ms > 0) clock().advanceTo(clock().now() + static_cast<uint32_t>(ms));
}

struct PreparedScript {
    bool done = false;
    std::string error;
    std::optional<Script> script;
};

PreparedScript& prepared() {
    static PreparedScript instance;
    return instance;
}

// C stdio rather than streams: this runs before the program's global
// objects are built, and the standard streams may not be ready yet.
bool readAll(const std::string& path, std::string* out) {
    FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out->append(buffer, n);
    const bool good = !std::ferror(file);
    if (file != stdin) std::fclose(file);
    return good;
}

}  // namespace

InputSink userInputSink() {
    return {user::queueInput, user::cursorPosition};
}

HeadlessBackend::HeadlessBackend(std::optional<Script> script, std::optional<uint32_t> runForMs,
                                 InputSink sink)
    : script_(std::move(script)), sink_(std::move(sink)) {
    if (runForMs) limitLeft_ = *runForMs;
}

void HeadlessBackend::present() {
    gdi::screen().clearDirty();
}

bool HeadlessBackend::passTime(uint64_t ms) {
    if (limitLeft_ && ms > *limitLeft_) {
        advanceBy(*limitLeft_);
        *limitLeft_ = 0;
        return false;
    }
    advanceBy(ms);
    if (limitLeft_) *limitLeft_ -= ms;
    return true;
}

HeadlessBackend::Step HeadlessBackend::runCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::Wait:
            waitLeft_ = command.ms;
            return Step::Continue;
        case ScriptCommand::Kind::Snapshot:
            gdi::writeSnapshot(gdi::screen(), command.path.c_str());
            return Step::Continue;
        case ScriptCommand::Kind::MoveBy: {
            const POINT at = sink_.cursor();
            InputEvent e;
            e.kind = InputEvent::Kind::MouseMove;
            e.x = at.x + command.dx;
            e.y = at.y + command.dy;
            sink_.deliver(e);
            return Step::Delivered;
        }
        case ScriptCommand::Kind::Input:
            for (const InputEvent& e : command.events) sink_.deliver(e);
            return Step::Delivered;
    }
    return Step::Continue;
}

WaitOutcome HeadlessBackend::wait(std::optional<uint32_t> deadline) {
    // A deadline that is due already cannot be what the program waits for
    // (it would have taken that timer), so it wakes nothing.
    const std::optional<uint64_t> timerIn =
        deadline && msUntil(*deadline) > 0 ? std::optional(msUntil(*deadline)) : std::nullopt;
    for (;;) {
        if (limitLeft_ && *limitLeft_ == 0) return WaitOutcome::Stop;
        if (waitLeft_) {
            const bool timerFirst = timerIn && *timerIn <= *waitLeft_;
            const uint64_t step = timerFirst ? *timerIn : *waitLeft_;
            if (!passTime(step)) return WaitOutcome::Stop;
            *waitLeft_ -= step;
            if (*waitLeft_ == 0) waitLeft_.reset();
            if (timerFirst) return WaitOutcome::Ready;
            continue;
        }
        if (script_ && next_ < script_->commands.size()) {
            if (runCommand(script_->commands[next_++]) == Step::Delivered)
                return WaitOutcome::Ready;
            continue;
        }
        // The script is used up, or there is none.
        if (script_ || !timerIn) {
            if (!script_ && !timerIn && limitLeft_) passTime(*limitLeft_);
            return WaitOutcome::Stop;
        }
        return passTime(*timerIn) ? WaitOutcome::Ready : WaitOutcome::Stop;
    }
}

std::string prepareScript() {
    PreparedScript& p = prepared();
    if (p.done) return p.error;
    p.done = true;
    const std::string& path = config().scriptPath;
    if (path.empty()) return "";
    std::string text;
    if (!readAll(path, &text)) {
        p.error = "cannot read the script \"" + path + "\"";
        return p.error;
    }
    ScriptParseResult parsed = parseScript(text);
    if (!parsed.ok()) {
        p.error = "script \"" + path + "\", " + parsed.error;
        return p.error;
    }
    p.script = std::move(parsed.script);
    return "";
}

const Script* preparedScript() {
    prepareScript();
    return prepared().script ? &*prepared().script : nullptr;
}

std::unique_ptr<Backend> makeHeadlessBackend() {
    const std::string error = prepareScript();
    if (!error.empty()) {
        std::fprintf(stderr, "talmir: %s\n", error.c_str());
        std::exit(2);
    }
    std::optional<Script> script;
    if (const Script* s = preparedScript()) script = *s;
    return std::make_unique<HeadlessBackend>(std::move(script), config().runForMs, userInputSink());
}

}  // namespace platform::display
