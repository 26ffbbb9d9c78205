// A parent window with the controls of one test in it, the WM_COMMAND
// notifications the parent heard, input fed in as the host would give it,
// and the screen's pixels to look at.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/clock.h"
#include "display/backend.h"
#include "gdi/screen.h"
#include "support/fake_backend.h"
#include "support/input.h"
#include "support/message_recorder.h"
#include "support/recorder_fixture.h"
#include "user/internal.h"

namespace controls_test {

using testing_support::MessageRecorder;

// One WM_COMMAND as the parent received it, unpacked the 16-bit way.
struct Notification {
    WORD id;
    HWND control;
    WORD code;
    bool operator==(const Notification&) const = default;
};

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kFace = 0xC0C0C0;
inline constexpr uint32_t kShadow = 0x808080;
inline constexpr uint32_t kHighlight = 0x000080;

class ControlTest : public testing_support::RecorderTest {
protected:
    static constexpr int kParentX = 100;
    static constexpr int kParentY = 100;

    void SetUp() override {
        RecorderTest::SetUp();
        parent = popup(WS_POPUP | WS_VISIBLE, kParentX, kParentY, 300, 200);
        ASSERT_NE(parent, HWND{});
    }

    HWND control(LPCSTR className, LPCSTR text, DWORD style, WORD id, int x = 10, int y = 10,
                 int width = 80, int height = 28) {
        const HWND w = CreateWindow(
            className, text, WS_CHILD | WS_VISIBLE | style, static_cast<int16_t>(x),
            static_cast<int16_t>(y), static_cast<int16_t>(width), static_cast<int16_t>(height),
            parent, static_cast<HMENU>(id), testing_support::kTestInstance, nullptr);
        EXPECT_NE(w, HWND{}) << className;
        return w;
    }

    // A control sends its notifications, so the parent has answered before
    // the control goes on.
    std::vector<Notification> notifications() const {
        std::vector<Notification> out;
        for (const auto& m : recorder().of(parent)) {
            if (m.message != WM_COMMAND) continue;
            EXPECT_EQ(m.delivery, testing_support::Delivery::Sent);
            out.push_back({m.wParam, static_cast<HWND>(LOWORD(static_cast<DWORD>(m.lParam))),
                           HIWORD(static_cast<DWORD>(m.lParam))});
        }
        return out;
    }
    std::vector<WORD> codes() const {
        std::vector<WORD> out;
        for (const Notification& n : notifications()) out.push_back(n.code);
        return out;
    }

    // --- Input, delivered through the queue as the backend delivers it ---
    // A point of a control's client area, in screen coordinates.
    static POINT at(HWND w, int x, int y) { return testing_support::onScreen(w, x, y); }
    static void moveTo(POINT p) {
        testing_support::queueMove(p.x, p.y);
        testing_support::pumpMessages();
    }
    static void button(bool down, bool shift = false) {
        using testing_support::InputKind;
        testing_support::queueButton(down ? InputKind::ButtonDown : InputKind::ButtonUp,
                                     testing_support::MouseButton::Left, shift);
        testing_support::pumpMessages();
    }
    static void clickAt(POINT p) {
        moveTo(p);
        button(true);
        button(false);
    }
    // Keys carry the Shift state, as the backends give it.
    void key(WPARAM vk, bool down) {
        using testing_support::InputKind;
        if (vk == VK_SHIFT) shiftHeld_ = down;
        testing_support::queueKey(down ? InputKind::KeyDown : InputKind::KeyUp, vk, shiftHeld_);
        testing_support::pumpMessages();
    }
    void press(WPARAM vk) {
        key(vk, true);
        key(vk, false);
    }
    // Characters as the host's text input gives them (a double-byte one as
    // lead << 8 | trail).
    static void type(std::initializer_list<uint16_t> chars) {
        for (uint16_t ch : chars) {
            testing_support::queueChar(ch);
            testing_support::pumpMessages();
        }
    }
    static void typeText(const char* text) {
        for (const char* c = text; *c; ++c) type({static_cast<uint16_t>(static_cast<uint8_t>(*c))});
    }
    static void passTime(uint32_t ms) {
        platform::clock().advanceTo(platform::clock().now() + ms);
        testing_support::pumpMessages();
    }

    // --- The screen ---
    static uint32_t pixel(POINT p) { return platform::gdi::screen().rgbAt(p.x, p.y); }
    static uint32_t pixelOf(HWND w, int x, int y) { return pixel(at(w, x, y)); }
    static int countIn(HWND w, const RECT& r, uint32_t colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += pixelOf(w, x, y) == colour;
        return n;
    }
    static void paintNow() { testing_support::pumpMessages(); }

    HWND parent{};

private:
    bool shiftHeld_ = false;
};

}  // namespace controls_test
