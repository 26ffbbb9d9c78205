/*
 * Turns the events of one Wayland seat into the platform's input events. The listener functions
 * hand each protocol event to a SeatInput method, which updates the keyboard or pointer state and
 * mostly goes through input_; what that makes comes back through deliver into a queue. handOver
 * later empties the queue into the sink, with at most one mouse movement a call. Key repeats are
 * made here by time: nextRepeat tells when one is due and repeatDue makes it.
 */
#include "display/wayland_input.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <utility>

#include "core/clock.h"
#include "display/evdev_keys.h"
#include "display/wayland_keymap.h"

namespace platform::display::wayland {

namespace {

using Kind = InputEvent::Kind;

// The seat's version whose events the listeners below know.
constexpr uint32_t kSeatVersion = 5;

SeatInput* self(void* data) {
    return static_cast<SeatInput*>(data);
}

void onCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    self(data)->capabilities(capabilities);
}
void onSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {onCapabilities, onSeatName};

void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    self(data)->keymap(format, fd, size);
}
// The array of keys already held at entry is ignored, so they make no key messages.
void onKeyboardEnter(void* data, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {
    self(data)->focus(true);
}
void onKeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    self(data)->focus(false);
}
void onKey(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
    self(data)->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
}
void onModifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                 uint32_t locked, uint32_t group) {
    self(data)->modifiers(depressed, latched, locked, group);
}
void onRepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    self(data)->repeatInfo(rate, delay);
}
const wl_keyboard_listener kKeyboardListener = {onKeymap, onKeyboardEnter, onKeyboardLeave,
                                                onKey,    onModifiers,     onRepeatInfo};

void onPointerEnter(void* data, wl_pointer* pointer, uint32_t serial, wl_surface*, wl_fixed_t x,
                    wl_fixed_t y) {
    self(data)->pointerEnter(pointer, serial, x, y);
}
void onPointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
    self(data)->pointerLeave();
}
void onMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    self(data)->motion(x, y);
}
void onButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    self(data)->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
// The axis is dropped: a sideways scroll counts as a wheel turn like any other.
void onAxis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t value) {
    self(data)->wheel(value);
}
// These do nothing but must exist: libwayland aborts when an event arrives whose listener entry is
// null.
void onFrame(void*, wl_pointer*) {}
void onAxisSource(void*, wl_pointer*, uint32_t) {}
void onAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
// The closing null is for an event newer than kSeatVersion, which a seat bound at that version or
// below doesn't send.
const wl_pointer_listener kPointerListener = {
    onPointerEnter, onPointerLeave, onMotion,   onButton,       onAxis,
    onFrame,        onAxisSource,   onAxisStop, onAxisDiscrete, nullptr};

constexpr ButtonCodes kButtons{BTN_LEFT, BTN_MIDDLE, BTN_RIGHT};

}  // namespace

// Both callbacks hold this, as the Wayland listeners do later, so the object must stay at one
// address.
SeatInput::SeatInput(InputSink sink, int scale, CursorSetter setCursor)
    : sink_(std::move(sink)),
      input_([this](const InputEvent& e) { deliver(e); }, [this] { return cursorAfterQueue(); }),
      scale_(scale),
      setCursor_(std::move(setCursor)) {}

SeatInput::~SeatInput() {
    drop();
}

// entered_ is the same object as pointer_ and must go with it, or showCursor would use a destroyed
// pointer. Events already queued stay for handOver, and with seat_ null a seat can be bound again.
void SeatInput::drop() {
    repeatKey_.reset();
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (seat_) wl_seat_destroy(seat_);
    keyboard_ = nullptr;
    pointer_ = nullptr;
    seat_ = nullptr;
    entered_ = nullptr;
}

void SeatInput::bindSeat(wl_registry* registry, uint32_t name, uint32_t version) {
    if (seat_) return;  // the first seat is the user's
    // Asking for more than the compositor offers is a protocol error, and more than kSeatVersion
    // would bring events the tables lack: an offered 9 binds as 5, an offered 3 as 3.
    seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

// The last queued position is kept aside for cursorAfterQueue.
void SeatInput::deliver(const InputEvent& e) {
    queued_.push_back(e);
    if (e.kind == Kind::MouseMove) queuedMove_ = std::pair{e.x, e.y};
}

// With a move, a key and a second move queued, the first call delivers the move and the key, and
// the second move waits for the next call. Returns whether anything was delivered.
bool SeatInput::handOver() {
    bool any = false;
    bool moved = false;
    while (!queued_.empty()) {
        const InputEvent e = queued_.front();
        if (e.kind == Kind::MouseMove && std::exchange(moved, true)) break;
        // Copied and removed before delivery, so the event isn't met again should the sink come
        // back to this queue.
        queued_.pop_front();
        sink_.deliver(e);
        any = true;
    }
    // Once all is delivered the sink's own cursor is up to date, and cursorAfterQueue turns to it
    // again.
    if (queued_.empty()) queuedMove_.reset();
    return any;
}

// The event carries the whole set each time, so it is compared with the objects held: a device is
// made when its bit appears and destroyed when it goes.
void SeatInput::capabilities(uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        // No release will come from a keyboard that is gone, so its key would repeat for ever.
        repeatKey_.reset();
    }
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
        entered_ = nullptr;
    }
}

// A keymap that can't be read leaves the former layout in use. The new one starts in the group
// last reported, which may have come before it.
void SeatInput::keymap(uint32_t format, int32_t fd, uint32_t size) {
    if (auto layout = readKeymap(format, fd, size)) {
        layout_ = std::move(layout);
        layout_->setGroup(group_);
    }
}

// The keyboard's focus is the window's: the compositor gave it or took it.
void SeatInput::focus(bool gained) {
    // A key let go while another window has the focus isn't reported here, so its repeat must end
    // now.
    repeatKey_.reset();
    deliver(inputEvent(gained ? Kind::FocusGained : Kind::FocusLost));
}

// Without a layout the masks have no meaning, so held_ stays as it was; the group is kept for the
// keymap to come.
void SeatInput::modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    group_ = group;
    if (!layout_) return;
    layout_->setGroup(group);
    held_ = layout_->modifiersOfMasks(depressed, latched, locked);
}

// The rate is in repeats a second and the delay in milliseconds; a rate of 0 turns repeating off,
// even for a key now held.
void SeatInput::repeatInfo(int32_t rate, int32_t delay) {
    repeatRate_ = std::max(rate, 0);
    repeatDelay_ = std::max(delay, 0);
    if (repeatRate_ == 0) repeatKey_.reset();
}

// Every key makes a key message, so that every key press reaches the
// program (and closes the saver); the character it types follows it.
void SeatInput::pressKey(uint32_t code, bool repeated) {
    input_.keyDown(virtualKeyOfEvdevKey(code, layout_.get()), heldKeys(),
                   characterOfEvdevKey(code, held_, layout_.get()));
    // A repeat leaves the key and its timing alone; repeatDue sets the next time.
    if (repeated) return;
    // The newest press takes over: holding A and then B repeats only B, and if B is a key that
    // doesn't repeat, A stops too.
    const bool repeats = repeatRate_ > 0 && layout_ && layout_->repeats(code + kXKeycodeOffset);
    if (repeats) {
        repeatKey_ = code;
        repeatAt_ = clock().now() + static_cast<uint32_t>(repeatDelay_);
    } else {
        repeatKey_.reset();
    }
}

void SeatInput::key(uint32_t code, bool pressed) {
    if (pressed) {
        pressKey(code, false);
        return;
    }
    // Releasing some other key leaves the repeat running.
    if (repeatKey_ == code) repeatKey_.reset();
    // The modifiers as they stand before the release, as the other hosts
    // report them (releasing Alt itself is a system key's release).
    input_.keyUp(virtualKeyOfEvdevKey(code, layout_.get()), heldKeys());
}

std::optional<uint32_t> SeatInput::nextRepeat() const {
    if (!repeatKey_) return std::nullopt;
    return repeatAt_;
}

void SeatInput::repeatDue(uint32_t now) {
    // The signed difference holds across the clock's wrap: now 5 against a due time of 0xFFFFFFFB
    // gives 10, so it is due.
    if (!repeatKey_ || static_cast<int32_t>(now - repeatAt_) < 0) return;
    // The next one follows after 1000 / rate milliseconds, 40 for a rate of 25 and never less than
    // 1.
    pressKey(*repeatKey_, true);
    // One repeat a wake-up, however late it is: a stalled program gets no
    // burst of them.
    repeatAt_ = now + static_cast<uint32_t>(std::max(1000 / std::max(repeatRate_, 1), 1));
}

// A compositor takes a cursor for the window only with the serial of the
// pointer's entry into it, and forgets it when the pointer leaves: it is set
// again at every entry.
void SeatInput::pointerEnter(wl_pointer* pointer, uint32_t serial, wl_fixed_t x, wl_fixed_t y) {
    entered_ = pointer;
    enterSerial_ = serial;
    setCursor_(entered_, enterSerial_, cursorShown_);
    // The entry brings a position of its own, which counts as a movement.
    motion(x, y);
}

void SeatInput::pointerLeave() {
    entered_ = nullptr;
}

// With the pointer outside the window the choice is only stored, and pointerEnter applies it.
void SeatInput::showCursor(CursorShown shown) {
    if (shown == cursorShown_) return;
    cursorShown_ = shown;
    if (entered_) setCursor_(entered_, enterSerial_, cursorShown_);
}

// Positions come in 1/256 pixel: 5248 is 20.5, kept as host pixel 20, which at scale 2 is platform
// pixel 10.
void SeatInput::motion(wl_fixed_t x, wl_fixed_t y) {
    pointerX_ = wl_fixed_to_int(x);
    pointerY_ = wl_fixed_to_int(y);
    input_.moveTo(pointerX_ / scale_, pointerY_ / scale_);
}

// The queue's last movement, else the cursor as the program has it.
POINT SeatInput::cursorAfterQueue() const {
    // A queued movement is newer than what the sink knows, so it goes first.
    if (!queuedMove_) return sink_.cursor();
    return POINT{static_cast<int16_t>(queuedMove_->first),
                 static_cast<int16_t>(queuedMove_->second)};
}

void SeatInput::button(uint32_t code, bool pressed) {
    const std::optional<MouseButton> button = kButtons.of(code);
    // Buttons without a platform counterpart are ignored.
    if (!button) return;
    // The press happens where the pointer is.
    input_.button(*button, pressed ? Press::Down : Press::Up, pointerX_ / scale_,
                  pointerY_ / scale_, heldKeys());
}

// Amount and direction are dropped: each event with a value other than 0 is one turn.
void SeatInput::wheel(wl_fixed_t value) {
    if (value != 0) input_.wheelTurned(heldKeys());
}

}  // namespace platform::display::wayland
