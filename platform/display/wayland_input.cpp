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

InputEvent event(Kind kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}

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
void onPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) {}
void onMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    self(data)->motion(x, y);
}
void onButton(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
    self(data)->button(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void onAxis(void* data, wl_pointer*, uint32_t, uint32_t, wl_fixed_t value) {
    self(data)->wheel(value);
}
void onFrame(void*, wl_pointer*) {}
void onAxisSource(void*, wl_pointer*, uint32_t) {}
void onAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void onAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
const wl_pointer_listener kPointerListener = {
    onPointerEnter, onPointerLeave, onMotion,   onButton,       onAxis,
    onFrame,        onAxisSource,   onAxisStop, onAxisDiscrete, nullptr};

}  // namespace

SeatInput::~SeatInput() {
    drop();
}

void SeatInput::drop() {
    repeatKey_.reset();
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (seat_) wl_seat_destroy(seat_);
    keyboard_ = nullptr;
    pointer_ = nullptr;
    seat_ = nullptr;
}

void SeatInput::bindSeat(wl_registry* registry, uint32_t name, uint32_t version) {
    if (seat_) return;  // the first seat is the user's
    seat_ = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, kSeatVersion)));
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

void SeatInput::deliver(const InputEvent& e) {
    queued_.push_back(e);
    if (e.kind == Kind::MouseMove) queuedMove_ = std::pair{e.x, e.y};
}

bool SeatInput::handOver() {
    bool any = false;
    bool moved = false;
    while (!queued_.empty()) {
        const InputEvent e = queued_.front();
        if (e.kind == Kind::MouseMove && std::exchange(moved, true)) break;
        queued_.pop_front();
        sink_.deliver(e);
        any = true;
    }
    if (queued_.empty()) queuedMove_.reset();
    return any;
}

void SeatInput::capabilities(uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!keyboard && keyboard_) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        repeatKey_.reset();
    }
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!pointer && pointer_) {
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
    }
}

void SeatInput::keymap(uint32_t format, int32_t fd, uint32_t size) {
    if (auto layout = readKeymap(format, fd, size)) {
        layout_ = std::move(layout);
        layout_->setGroup(group_);
    }
}

// The keyboard's focus is the window's: the compositor gave it or took it.
void SeatInput::focus(bool gained) {
    repeatKey_.reset();
    deliver(event(gained ? Kind::FocusGained : Kind::FocusLost));
}

void SeatInput::modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    group_ = group;
    if (!layout_) return;
    layout_->setGroup(group);
    held_ = layout_->modifiersOfMasks(depressed, latched, locked);
}

void SeatInput::repeatInfo(int32_t rate, int32_t delay) {
    repeatRate_ = std::max(rate, 0);
    repeatDelay_ = std::max(delay, 0);
    if (repeatRate_ == 0) repeatKey_.reset();
}

// Every key makes a key message, so that every key press reaches the
// program (and closes the saver); the character it types follows it.
void SeatInput::pressKey(uint32_t code, bool repeated) {
    InputEvent k = event(Kind::KeyDown);
    k.vk = virtualKeyOfEvdevKey(code, layout_.get());
    k.shift = held_.typing.shift;
    k.ctrl = held_.ctrl;
    k.alt = held_.alt;
    deliver(k);
    const auto command = held_.ctrl || held_.alt ? CommandModifier::Held : CommandModifier::None;
    if (const uint16_t typed = characterOfEvdevKey(code, held_.typing, command, layout_.get())) {
        InputEvent c = event(Kind::Char);
        c.ch = typed;
        c.fromKey = true;
        deliver(c);
    }
    if (repeated) return;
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
    if (repeatKey_ == code) repeatKey_.reset();
    InputEvent k = event(Kind::KeyUp);
    k.vk = virtualKeyOfEvdevKey(code, layout_.get());
    deliver(k);
}

std::optional<uint32_t> SeatInput::nextRepeat() const {
    if (!repeatKey_) return std::nullopt;
    return repeatAt_;
}

void SeatInput::repeatDue(uint32_t now) {
    if (!repeatKey_ || static_cast<int32_t>(now - repeatAt_) < 0) return;
    pressKey(*repeatKey_, true);
    // One repeat a wake-up, however late it is: a stalled program gets no
    // burst of them.
    repeatAt_ = now + static_cast<uint32_t>(std::max(1000 / std::max(repeatRate_, 1), 1));
}

// The pointer shows nothing over the window.
void SeatInput::pointerEnter(wl_pointer* pointer, uint32_t serial, wl_fixed_t x, wl_fixed_t y) {
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    motion(x, y);
}

void SeatInput::motion(wl_fixed_t x, wl_fixed_t y) {
    pointerX_ = wl_fixed_to_int(x);
    pointerY_ = wl_fixed_to_int(y);
    moveTo(pointerX_ / scale_, pointerY_ / scale_);
}

// Motion to where the program's cursor already is tells it nothing.
bool SeatInput::moveTo(int x, int y) {
    const POINT cursor = sink_.cursor();
    const auto [atX, atY] = queuedMove_.value_or(std::pair<int, int>{cursor.x, cursor.y});
    if (atX == x && atY == y) return false;
    InputEvent m = event(Kind::MouseMove);
    m.x = x;
    m.y = y;
    deliver(m);
    return true;
}

void SeatInput::button(uint32_t code, bool pressed) {
    MouseButton button;
    switch (code) {
        case BTN_LEFT:
            button = MouseButton::Left;
            break;
        case BTN_RIGHT:
            button = MouseButton::Right;
            break;
        case BTN_MIDDLE:
            button = MouseButton::Middle;
            break;
        default:
            return;
    }
    moveTo(pointerX_ / scale_, pointerY_ / scale_);  // the press happens where the pointer is
    InputEvent b = event(pressed ? Kind::ButtonDown : Kind::ButtonUp);
    b.button = button;
    b.shift = held_.typing.shift;
    b.ctrl = held_.ctrl;
    deliver(b);
}

// The platform knows no wheel. A turn of it is taken as a click of the
// middle button, so that it closes the saver as any button does.
void SeatInput::wheel(wl_fixed_t value) {
    if (value == 0) return;
    for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp}) {
        InputEvent b = event(kind);
        b.button = MouseButton::Middle;
        b.shift = held_.typing.shift;
        b.ctrl = held_.ctrl;
        deliver(b);
    }
}

}  // namespace platform::display::wayland
