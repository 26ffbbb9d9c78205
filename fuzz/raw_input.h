// Raw user input for the fuzz targets that drive whole dialogs: a byte
// stream of actions turned into host input events, handed to the program
// one at a time, each when it waits with nothing left to do, so that the
// target can look at the program between any two of them. When the
// actions are used up the run stops, as a headless run does when its
// script ends (RunStopped is thrown out of the program's message loop).
//
// Each action is an opcode byte and its arguments:
//   0 vk mods     a key pressed and released (mods: 1 Shift, 2 Ctrl, 4 Alt)
//   1 ch [trail]  a character (a lead byte takes the next byte as its trail)
//   2 x x y y     the pointer to (x, y), 16-bit little-endian, signed
//   3 b           a button (b % 3) pressed (b & 4) or released
//   4 n           n x 4 ms pass (at most kLongestRunMs in all: the saver's
//                 animation makes time the costly input)
//   5 n           the host takes the keyboard away (n even) or gives it back
//   6 c c         a system command, 16-bit little-endian
//   7             the characters of `typed`, the target's chosen text
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/clock.h"
#include "core/cp932.h"
#include "display/backend.h"
#include "gdi/screen.h"
#include "user/internal.h"

namespace fuzzing {

using platform::display::InputEvent;

// Reads the stream front to back; past its end every read is 0.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
    uint8_t byte() { return at_ < data_.size() ? data_[at_++] : 0; }
    uint16_t word() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    std::string text(size_t length) {
        const size_t n = std::min(length, data_.size() - at_);
        std::string out(reinterpret_cast<const char*>(data_.data() + at_), n);
        at_ += n;
        return out;
    }
    bool empty() const { return at_ >= data_.size(); }

private:
    std::span<const uint8_t> data_;
    size_t at_ = 0;
};

// One step of the run: an event to hand over, or time to let pass.
struct Step {
    std::optional<InputEvent> event;
    uint32_t ms = 0;
};

inline InputEvent key(InputEvent::Kind kind, uint16_t vk, uint8_t mods) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    e.shift = (mods & 1) != 0;
    e.ctrl = (mods & 2) != 0;
    e.alt = (mods & 4) != 0;
    return e;
}

inline InputEvent character(uint16_t ch) {
    InputEvent e;
    e.kind = InputEvent::Kind::Char;
    e.ch = ch;
    return e;
}

inline void appendText(std::deque<Step>& steps, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<uint8_t>(text[i]);
        if (platform::isLeadByte(lead) && i + 1 < text.size())
            steps.push_back(
                {character(static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(text[++i]))), 0});
        else
            steps.push_back({character(lead), 0});
    }
}

constexpr uint32_t kLongestRunMs = 600;

inline std::deque<Step> decodeActions(Bytes& in, const std::string& typed) {
    std::deque<Step> steps;
    uint32_t timeLeft = kLongestRunMs;
    while (!in.empty() && steps.size() < 4000) {
        switch (in.byte() % 8) {
            case 0: {
                const uint8_t vk = in.byte();
                const uint8_t mods = in.byte();
                steps.push_back({key(InputEvent::Kind::KeyDown, vk, mods), 0});
                steps.push_back({key(InputEvent::Kind::KeyUp, vk, mods), 0});
                break;
            }
            case 1: {
                const uint8_t lead = in.byte();
                const uint16_t ch = platform::isLeadByte(lead)
                                        ? static_cast<uint16_t>(lead << 8 | in.byte())
                                        : lead;
                steps.push_back({character(ch), 0});
                break;
            }
            case 2: {
                InputEvent e;
                e.kind = InputEvent::Kind::MouseMove;
                e.x = static_cast<int16_t>(in.word());
                e.y = static_cast<int16_t>(in.word());
                steps.push_back({e, 0});
                break;
            }
            case 3: {
                const uint8_t b = in.byte();
                InputEvent e;
                e.kind = (b & 4) ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
                e.button = static_cast<platform::display::MouseButton>(b % 3);
                steps.push_back({e, 0});
                break;
            }
            case 4: {
                const uint32_t ms = std::min<uint32_t>(in.byte() * 4u, timeLeft);
                timeLeft -= ms;
                if (ms > 0) steps.push_back({std::nullopt, ms});
                break;
            }
            case 5: {
                InputEvent e;
                e.kind = in.byte() % 2 == 0 ? InputEvent::Kind::FocusLost
                                            : InputEvent::Kind::FocusGained;
                steps.push_back({e, 0});
                break;
            }
            case 6: {
                InputEvent e;
                e.kind = InputEvent::Kind::SysCommand;
                e.command = in.word();
                steps.push_back({e, 0});
                break;
            }
            case 7:
                appendText(steps, typed);
                break;
        }
    }
    return steps;
}

// Hands the steps over one at a time; `between` runs before each, when the
// program has done all it could with the one before.
class RawInputBackend : public platform::display::Backend {
public:
    RawInputBackend(std::deque<Step> steps, std::function<void()> between)
        : steps_(std::move(steps)), between_(std::move(between)) {}

    void present(platform::gdi::Screen& screen) override { screen.clearDirty(); }
    platform::display::WaitOutcome wait(std::optional<uint32_t> deadline) override {
        if (between_) between_();
        if (steps_.empty()) return platform::display::WaitOutcome::Stop;
        Step& step = steps_.front();
        if (step.event) {
            platform::user::queueInput(*step.event);
            steps_.pop_front();
            return platform::display::WaitOutcome::Ready;
        }
        // Time passes up to the next timer, or all of it when none is due sooner.
        const uint32_t now = platform::clock().now();
        uint32_t pass = step.ms;
        if (deadline) pass = std::min(pass, std::max<uint32_t>(*deadline - now, 1));
        platform::clock().advanceTo(now + pass);
        step.ms -= std::min(pass, step.ms);
        if (step.ms == 0) steps_.pop_front();
        return platform::display::WaitOutcome::Ready;
    }
    void cursorVisibilityChanged(bool) override {}
    void cursorMovedByProgram(int, int) override {}
    void textInputChanged(bool) override {}

private:
    std::deque<Step> steps_;
    std::function<void()> between_;
};

}  // namespace fuzzing
