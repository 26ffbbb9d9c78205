// The seat of the saver's own Wayland window: its keyboard and pointer in
// the platform's terms (InputEvent), handed to the backend's sink. Keys go
// through the compositor's keymap (the user's layout) and repeat while held
// as the compositor says; over the window the pointer shows the desktop's
// arrow where the platform shows its cursor, else nothing.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "display/backend.h"
#include "display/host_input.h"
#include "display/keyboard_layout.h"
#include "display/wayland_cursor.h"

namespace platform::display::wayland {

class SeatInput {
public:
    // Gives the pointer its image over the window it entered with `serial`.
    using CursorSetter = std::function<void(wl_pointer*, uint32_t serial, CursorShown)>;

    // Each platform pixel shows as `scale` x `scale` host pixels.
    SeatInput(InputSink sink, int scale, CursorSetter setCursor);
    ~SeatInput();
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    // The seat and its devices let go, before the connection closes.
    void drop();
    // The seat's global, as the registry announces it.
    void bindSeat(wl_registry* registry, uint32_t name, uint32_t version);
    bool hasKeymap() const { return layout_ != nullptr; }
    wl_seat* seat() const { return seat_; }

    void useScale(int scale) { scale_ = scale; }
    // Whether the pointer shows over the window, now and whenever it enters.
    void showCursor(CursorShown shown);

    // Input is queued as it is read and handed to the sink by handOver, up
    // to a second movement of the pointer: each of the host's movements is
    // one for the program, which would otherwise see only where the last of
    // those read at once went. True when it handed anything over.
    void deliver(const InputEvent& e);
    bool handOver();
    bool pending() const { return !queued_.empty(); }

    // The tick a held key repeats at next, if one is held; repeatDue
    // delivers the repeats due by `now`.
    std::optional<uint32_t> nextRepeat() const;
    void repeatDue(uint32_t now);

    // The listeners' entries.
    void capabilities(uint32_t capabilities);
    void keymap(uint32_t format, int32_t fd, uint32_t size);
    void focus(bool gained);
    void key(uint32_t code, bool pressed);
    void modifiers(uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group);
    void repeatInfo(int32_t rate, int32_t delay);
    void pointerEnter(wl_pointer* pointer, uint32_t serial, wl_fixed_t x, wl_fixed_t y);
    void pointerLeave();
    void motion(wl_fixed_t x, wl_fixed_t y);
    void button(uint32_t button, bool pressed);
    void wheel(wl_fixed_t value);

private:
    void pressKey(uint32_t code, bool repeated);
    // Where the program's cursor will be once the queued input reaches it.
    POINT cursorAfterQueue() const;
    HeldKeys heldKeys() const { return {held_.typing.shift, held_.ctrl, held_.alt}; }

    InputSink sink_;
    HostInput input_;
    int scale_;
    std::deque<InputEvent> queued_;
    std::optional<std::pair<int, int>> queuedMove_;  // where the last movement queued went
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    std::unique_ptr<KeyboardLayout> layout_;
    uint32_t group_ = 0;
    HeldModifiers held_;
    // Key repeat: as the compositor asks (rate 0: none).
    int32_t repeatRate_ = 25;    // a second
    int32_t repeatDelay_ = 600;  // ms
    std::optional<uint32_t> repeatKey_;
    uint32_t repeatAt_ = 0;
    // The pointer, in host pixels.
    int pointerX_ = 0;
    int pointerY_ = 0;
    // The pointer's image, set with the serial of its last entry into the
    // window (none while it is outside).
    CursorSetter setCursor_;
    CursorShown cursorShown_ = CursorShown::Hidden;
    wl_pointer* entered_ = nullptr;
    uint32_t enterSerial_ = 0;
};

}  // namespace platform::display::wayland
