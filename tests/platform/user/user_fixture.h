// The fixture of USER's tests: a fresh platform, the recording window class,
// and short ways to make windows and feed input.
#pragma once

#include <gtest/gtest.h>

#include "display/backend.h"
#include "support/fake_backend.h"
#include "support/input.h"
#include "support/message_recorder.h"
#include "support/recorder_fixture.h"
#include "user/internal.h"
#include "user/state.h"

namespace user_test {

using testing_support::compareMessages;
using testing_support::ExpectedMessage;
using testing_support::kAny;
using testing_support::kOptional;
using testing_support::MessageRecorder;
using testing_support::pumpMessages;
using testing_support::RecordedMessage;
using enum testing_support::Delivery;
using InputEvent = platform::display::InputEvent;

constexpr HINSTANCE kInstance = testing_support::kTestInstance;

// The recording class takes double clicks here.
class UserTest : public testing_support::RecorderTest {
protected:
    // Without this style a quick second press would arrive as another plain button-down message.
    UserTest() : RecorderTest(CS_DBLCLKS) {}

    static HWND child(HWND parent, int x, int y, int w, int h, UINT id = 1,
                      DWORD style = WS_CHILD | WS_VISIBLE) {
        // The id travels in the menu parameter, which is where CreateWindowEx takes a child
        // window's id. The casts let tests pass plain ints for the 16-bit coordinates, so values
        // must fit that range.
        return CreateWindowEx(0, "RecorderWindow", "", style, static_cast<int16_t>(x),
                              static_cast<int16_t>(y), static_cast<int16_t>(w),
                              static_cast<int16_t>(h), parent, static_cast<HMENU>(id), kInstance,
                              nullptr);
    }

    static void key(InputEvent::Kind kind, uint16_t vk, bool alt = false) {
        testing_support::queueKey(kind, vk, false, alt);
    }

    static void typeChar(uint16_t ch) { testing_support::queueChar(ch); }

    static void mouse(InputEvent::Kind kind, int x, int y) {
        // The move goes first because the button event is queued without a position; for MouseMove
        // it is the whole input.
        testing_support::queueMove(x, y);
        if (kind != InputEvent::Kind::MouseMove) testing_support::queueButton(kind);
    }

    static void click(int x, int y) {
        // Queues four events in all: move, down, move, up.
        mouse(InputEvent::Kind::ButtonDown, x, y);
        mouse(InputEvent::Kind::ButtonUp, x, y);
    }

    // The messages of one kind range a window received.
    static std::vector<RecordedMessage> received(HWND window, UINT low, UINT high) {
        // Both ends of the range count, so passing WM_PAINT twice picks out that message alone.
        // The recorder is read and not cleared; clear it beforehand to count only what a later
        // step causes.
        std::vector<RecordedMessage> out;
        for (const auto& m : recorder().of(window))
            if (m.message >= low && m.message <= high) out.push_back(m);
        return out;
    }
};

}  // namespace user_test
