#include "display/headless.h"

#include <thread>

#include "core/clock.h"
#include "core/diagnostics.h"
#include "core/file_replace.h"
#include "core/trace.h"
#include "gdi/screen.h"

namespace platform::display {

namespace {

// Milliseconds until `tick`; 0 when it is due already.
uint64_t msUntil(uint32_t tick) {
    const auto distance = static_cast<int32_t>(tick - clock().now());
    return distance > 0 ? static_cast<uint64_t>(distance) : 0;
}

// Files a script copies are settings and the like, never large.
constexpr size_t kMaxCopyBytes = 4u * 1024u * 1024u;

// Replaces `to` whole, the way the platform writes its own files, so that a
// reader sees the old file or the new one. A source that cannot be read
// leaves `to` alone; the trace says which happened.
void copyFile(const std::string& from, const std::string& to) {
    const files::FileRead read = files::readWholeFile(from, kMaxCopyBytes);
    const bool ok = read.status == files::FileRead::Status::Read &&
                    files::replaceFile(files::replacedPath(to), read.bytes);
    trace::Event("script-copy").utf8("from", from).utf8("to", to).num("ok", ok ? 1 : 0);
}

}  // namespace

HeadlessBackend::HeadlessBackend(std::optional<Script> script, std::optional<uint32_t> runForMs,
                                 InputSink sink, Pace pace)
    : script_(std::move(script)),
      sink_(std::move(sink)),
      pace_(pace),
      realOrigin_(std::chrono::steady_clock::now()),
      tickOrigin_(clock().now()) {
    if (runForMs) limitLeft_ = *runForMs;
}

// Measured from one origin, so that the time the program spends between
// waits does not add up to a drift.
void HeadlessBackend::keepPace(uint64_t ms) const {
    if (pace_ != Pace::RealTime) return;
    const uint32_t target = clock().now() + static_cast<uint32_t>(ms);
    std::this_thread::sleep_until(realOrigin_ + std::chrono::milliseconds(target - tickOrigin_));
}

void HeadlessBackend::present(gdi::Screen& screen) {
    screen.clearDirty();
    shown_ = &screen;
}

bool HeadlessBackend::passTime(uint64_t ms) {
    if (limitLeft_ && ms > *limitLeft_) {
        clock().advanceBy(*limitLeft_);
        *limitLeft_ = 0;
        return false;
    }
    clock().advanceBy(ms);
    if (limitLeft_) *limitLeft_ -= ms;
    return true;
}

HeadlessBackend::Step HeadlessBackend::runCommand(const ScriptCommand& command) {
    switch (command.kind) {
        case ScriptCommand::Kind::Wait:
            waitLeft_ = command.ms;
            return Step::Continue;
        case ScriptCommand::Kind::Snapshot:
            if (shown_ && !gdi::writeSnapshot(*shown_, command.path.c_str()))
                reportOutputFailure("cannot write the snapshot \"" + command.path + "\"");
            return Step::Continue;
        case ScriptCommand::Kind::Copy:
            copyFile(command.from, command.path);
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
    const bool timerPending = deadline && msUntil(*deadline) > 0;
    for (;;) {
        if (limitLeft_ && *limitLeft_ == 0) return WaitOutcome::Stop;
        // Measured afresh after each step: a run of waits that are each
        // shorter than the time to the timer reaches it once their sum does.
        const std::optional<uint64_t> timerIn =
            timerPending ? std::optional(msUntil(*deadline)) : std::nullopt;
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
        keepPace(*timerIn);
        return passTime(*timerIn) ? WaitOutcome::Ready : WaitOutcome::Stop;
    }
}

}  // namespace platform::display
