// A recording parent with "cpArrow" controls in it, input fed as the host
// gives it, virtual time run timer by timer, and the screen to look at.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/spin_arrow.h"
#include "core/clock.h"
#include "display/backend.h"
#include "support/fake_backend.h"
#include "support/input.h"
#include "support/message_recorder.h"
#include "support/recorder_fixture.h"
#include "support/screen_text.h"
#include "user/internal.h"
#include "user/state.h"

namespace spin_test {

using testing_support::ExpectedMessage;
using testing_support::MessageRecorder;
using enum testing_support::Delivery;
using platform::display::MouseButton;
using testing_support::InputKind;

constexpr HINSTANCE kInstance = testing_support::kTestInstance;

// One WM_VSCROLL as the parent heard it, with the virtual time.
struct Scroll {
    uint32_t ms;
    WPARAM code;
    bool operator==(const Scroll&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Scroll& s) {
    return out << "{" << s.ms << " ms, code " << s.code << "}";
}

class SpinTest : public testing_support::RecorderTest {
protected:
    static constexpr int kParentX = 100;
    static constexpr int kParentY = 100;

    void SetUp() override {
        RecorderTest::SetUp();
        recorder().answer = [this](const testing_support::RecordedMessage& m, LRESULT*) {
            if (m.message == WM_VSCROLL)
                scrolls.push_back({platform::clock().now() - start, m.wParam});
            return false;
        };
        ASSERT_NE(RegisterSpinControlClass(kInstance), 0);
        parent = popup(WS_POPUP | WS_VISIBLE, kParentX, kParentY, 300, 200);
        ASSERT_NE(parent, HWND{});
        testing_support::pumpMessages();
    }
    // Destroying the controls ends a press a failed test left running, so
    // the next test starts with none.
    void TearDown() override {
        DestroyWindow(parent);
        RecorderTest::TearDown();
    }

    HWND spin(WORD id, int x, int y, int width, int height, LPCSTR className = "cpArrow") {
        const HWND w = CreateWindow(className, "", WS_CHILD | WS_VISIBLE, static_cast<int16_t>(x),
                                    static_cast<int16_t>(y), static_cast<int16_t>(width),
                                    static_cast<int16_t>(height), parent, static_cast<HMENU>(id),
                                    kInstance, nullptr);
        EXPECT_NE(w, HWND{});
        testing_support::pumpMessages();
        return w;
    }

    // Starts the clock of `scrolls` now and forgets what came before.
    void startLog() {
        scrolls.clear();
        recorder().clear();
        start = platform::clock().now();
    }

    // --- Input, delivered through the queue ---
    // A point of a control: column x (the middle by default) of row y of its
    // client area, on the screen.
    static POINT at(HWND w, int y, int x = -1) {
        if (x < 0) x = platform::user::clientAreaOnScreen(w).width() / 2;
        return testing_support::onScreen(w, x, y);
    }
    static void moveTo(POINT p) {
        testing_support::queueMove(p.x, p.y);
        testing_support::pumpMessages();
    }
    static void press(MouseButton b, bool shift = false) {
        testing_support::queueButton(InputKind::ButtonDown, b, shift);
        testing_support::pumpMessages();
    }
    static void release(MouseButton b) {
        testing_support::queueButton(InputKind::ButtonUp, b);
        testing_support::pumpMessages();
    }
    static void pressAt(POINT p, MouseButton b, bool shift = false) {
        moveTo(p);
        press(b, shift);
    }

    // Runs virtual time to `start` + ms, delivering each timer at its time.
    void runUntil(uint32_t ms) {
        const uint32_t end = start + ms;
        uint32_t deadline = 0;
        while (platform::user::nextTimerDeadline(&deadline) &&
               static_cast<int32_t>(deadline - end) <= 0) {
            platform::clock().advanceTo(deadline);
            testing_support::pumpMessages();
        }
        platform::clock().advanceTo(end);
        testing_support::pumpMessages();
    }

    // --- The screen ---
    // The control's client area: '#' black, '.' the face colour, '?' else.
    static std::vector<std::string> picture(HWND w) {
        return testing_support::screenText(platform::user::clientAreaOnScreen(w), 0xC0C0C0);
    }

    HWND parent{};
    std::vector<Scroll> scrolls;
    uint32_t start = 0;
};

inline LPARAM packed(HWND control, WORD id) {
    return MAKELPARAM(id, static_cast<WORD>(control));
}

}  // namespace spin_test
