// The seat of the saver's own Wayland window: keys through the compositor's
// keymap, repeated while held; pointer movements read together still reach
// the program one by one; the pointer's image follows the platform's cursor.
#include "display/wayland_input.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "display/keyboard_layout.h"
#include "platform.h"

namespace {

using platform::clock;
using platform::display::InputEvent;
using platform::display::KeyboardLayout;
using platform::display::MouseButton;
using platform::display::wayland::CursorShown;
using platform::display::wayland::SeatInput;
using Kind = InputEvent::Kind;

class SeatInputTest : public ::testing::Test {
protected:
    // The keymap of an XKB layout as a compositor hands it over: in a file.
    void giveKeymap(const char* layout) {
        const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
        keymap_ = xkb_keymap_new_from_names(KeyboardLayout::context(), &names,
                                            XKB_KEYMAP_COMPILE_NO_FLAGS);
        ASSERT_NE(keymap_, nullptr) << layout;
        char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
        const std::string keymap = std::string(text) + '\0';
        std::free(text);
        const int fd = memfd_create("keymap", MFD_CLOEXEC);
        ASSERT_EQ(write(fd, keymap.data(), keymap.size()), static_cast<ssize_t>(keymap.size()));
        input_.keymap(WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<uint32_t>(keymap.size()));
        ASSERT_TRUE(input_.hasKeymap());
    }
    void TearDown() override {
        if (keymap_) xkb_keymap_unref(keymap_);
    }
    uint32_t mask(const char* modifier) const {
        return 1u << xkb_keymap_mod_get_index(keymap_, modifier);
    }
    // What the sink got from one hand-over.
    std::vector<InputEvent> handedOver() {
        got_.clear();
        input_.handOver();
        return got_;
    }

    // A cursor the seat asked the compositor for.
    struct CursorSet {
        wl_pointer* pointer;
        uint32_t serial;
        CursorShown shown;
        bool operator==(const CursorSet&) const = default;
    };

    std::vector<InputEvent> got_;
    POINT cursor_{0, 0};
    std::vector<CursorSet> cursorsSet_;
    SeatInput input_{
        {[this](const InputEvent& e) { got_.push_back(e); }, [this] { return cursor_; }},
        2,
        [this](wl_pointer* pointer, uint32_t serial, CursorShown shown) {
            cursorsSet_.push_back({pointer, serial, shown});
        }};
    xkb_keymap* keymap_ = nullptr;
};

TEST_F(SeatInputTest, KeysTypeTheLayoutsCharactersAndRepeatWhileHeld) {
    ASSERT_NO_FATAL_FAILURE(giveKeymap("jp"));
    input_.repeatInfo(25, 600);
    // Shift+2 on the Japanese keyboard types '"'.
    input_.modifiers(mask(XKB_MOD_NAME_SHIFT), 0, 0, 0);
    const uint32_t start = clock().now();
    input_.key(KEY_2, true);
    std::vector<InputEvent> got = handedOver();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::KeyDown);
    EXPECT_EQ(got[0].vk, '2');
    EXPECT_TRUE(got[0].shift);
    EXPECT_EQ(got[1].kind, Kind::Char);
    EXPECT_EQ(got[1].ch, '"');
    EXPECT_TRUE(got[1].fromKey);
    // Held: the key again after the delay, then at the rate.
    ASSERT_EQ(input_.nextRepeat(), start + 600);
    input_.repeatDue(start + 599);
    EXPECT_TRUE(handedOver().empty());
    input_.repeatDue(start + 600);
    got = handedOver();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].vk, '2');
    EXPECT_EQ(got[1].ch, '"');
    EXPECT_EQ(input_.nextRepeat(), start + 640);
    // Released: no more.
    input_.key(KEY_2, false);
    got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Kind::KeyUp);
    EXPECT_TRUE(got[0].shift);  // the modifiers held, as at the press
    EXPECT_EQ(input_.nextRepeat(), std::nullopt);
    // With Ctrl a key types nothing; a modifier repeats not.
    input_.modifiers(mask(XKB_MOD_NAME_CTRL), 0, 0, 0);
    input_.key(KEY_A, true);
    got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].vk, 'A');
    EXPECT_TRUE(got[0].ctrl);
    input_.key(KEY_A, false);
    got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].ctrl);
    input_.key(KEY_LEFTCTRL, true);
    EXPECT_EQ(input_.nextRepeat(), std::nullopt);
    // A key of no known place still makes a key message.
    input_.key(KEY_PROG1, true);
    got = handedOver();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().vk, VK_UNASSIGNED);
    // The focus going stops a held key's repeat.
    input_.modifiers(0, 0, 0, 0);
    input_.key(KEY_B, true);
    ASSERT_NE(input_.nextRepeat(), std::nullopt);
    input_.focus(false);
    EXPECT_EQ(input_.nextRepeat(), std::nullopt);
    got = handedOver();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().kind, Kind::FocusLost);
}

TEST_F(SeatInputTest, MovementsReadTogetherReachTheProgramOneByOne) {
    // In host pixels, two to a platform pixel.
    input_.motion(wl_fixed_from_int(100), wl_fixed_from_int(60));
    input_.motion(wl_fixed_from_int(121), wl_fixed_from_int(81));
    std::vector<InputEvent> got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Kind::MouseMove);
    EXPECT_EQ(got[0].x, 50);
    EXPECT_EQ(got[0].y, 30);
    got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 60);
    EXPECT_EQ(got[0].y, 40);
    EXPECT_FALSE(input_.handOver());
    // To where the program's cursor is: nothing to tell; a press there is.
    cursor_ = {60, 40};
    input_.motion(wl_fixed_from_int(120), wl_fixed_from_int(80));
    input_.button(BTN_LEFT, true);
    got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, Kind::ButtonDown);
    EXPECT_EQ(got[0].button, MouseButton::Left);
    // Back and forth at once is two movements, the last to the cursor's place.
    input_.motion(wl_fixed_from_int(10), wl_fixed_from_int(10));
    input_.motion(wl_fixed_from_int(120), wl_fixed_from_int(80));
    EXPECT_EQ(handedOver().size(), 1u);
    got = handedOver();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 60);
    // The wheel clicks the middle button.
    input_.wheel(wl_fixed_from_int(10));
    got = handedOver();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, Kind::ButtonDown);
    EXPECT_EQ(got[0].button, MouseButton::Middle);
    EXPECT_EQ(got[1].kind, Kind::ButtonUp);
}

// Never dereferenced: the seat only hands it back with the cursor.
wl_pointer* const kPointer = reinterpret_cast<wl_pointer*>(alignof(std::max_align_t));

TEST_F(SeatInputTest, ThePointersImageFollowsThePlatformsCursorWithTheEntrysSerial) {
    // Outside the window nothing is asked for: the compositor would refuse it.
    input_.showCursor(CursorShown::Shown);
    input_.showCursor(CursorShown::Hidden);
    EXPECT_TRUE(cursorsSet_.empty());
    // Each entry sets the image as it stands, with that entry's serial.
    input_.pointerEnter(kPointer, 7, wl_fixed_from_int(10), wl_fixed_from_int(10));
    input_.showCursor(CursorShown::Shown);
    input_.showCursor(CursorShown::Shown);  // no change: nothing asked
    input_.showCursor(CursorShown::Hidden);
    input_.pointerLeave();
    input_.showCursor(CursorShown::Shown);
    input_.pointerEnter(kPointer, 9, wl_fixed_from_int(20), wl_fixed_from_int(20));
    const std::vector<CursorSet> expected = {{kPointer, 7, CursorShown::Hidden},
                                             {kPointer, 7, CursorShown::Shown},
                                             {kPointer, 7, CursorShown::Hidden},
                                             {kPointer, 9, CursorShown::Shown}};
    EXPECT_EQ(cursorsSet_, expected);
}

}  // namespace
