// The rules by which a host's keyboard and mouse reach the program, the same
// for every host: each translator reads its own host's events and numbers,
// turns them into the platform's terms (platform pixels, MouseButton,
// virtual-key codes, the modifiers held, the character a key types) and
// hands them here, which makes the InputEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "display/backend.h"
#include "display/pointer_echoes.h"

namespace platform::display {

// The modifiers held with a key or a button (a button carries no Alt).
struct HeldKeys {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

InputEvent inputEvent(InputEvent::Kind kind);
// A KeyDown or KeyUp of `vk` with the modifiers `held`.
InputEvent keyEvent(InputEvent::Kind kind, uint16_t vk, HeldKeys held);

enum class Press { Down, Up };

// A host's numbers for the left, middle and right buttons.
struct ButtonCodes {
    uint32_t left;
    uint32_t middle;
    uint32_t right;
    // The platform knows those three alone: the others (back, forward) are
    // none of them.
    std::optional<MouseButton> of(uint32_t code) const;
};

class HostInput {
public:
    // Input goes to `deliver`; `cursor` says where the program's cursor is,
    // counting what was delivered.
    HostInput(std::function<void(const InputEvent&)> deliver, std::function<POINT()> cursor)
        : deliver_(std::move(deliver)), cursor_(std::move(cursor)) {}
    explicit HostInput(const InputSink& sink) : HostInput(sink.deliver, sink.cursor) {}

    void deliver(const InputEvent& e) { deliver_(e); }
    void deliver(InputEvent::Kind kind) { deliver(inputEvent(kind)); }

    // The pointer is at (x, y): a MouseMove, unless the program's cursor is
    // there already or the motion reports the program's own warp. True when
    // it made one.
    bool moveTo(int x, int y);
    // A press or release of `button` at (x, y), where the cursor goes first.
    void button(MouseButton button, Press press, int x, int y, HeldKeys held);
    // The platform knows no wheel. A turn of it is taken as a click of the
    // middle button, so that it closes the saver as any button does.
    void wheelTurned(HeldKeys held);

    // Every key makes a key message, so that every key press reaches the
    // program (and closes the saver). `typed`, when not 0, is the character
    // the key types by itself: it follows the key, as the host's text would.
    void keyDown(uint16_t vk, HeldKeys held, uint16_t typed);
    void keyUp(uint16_t vk, HeldKeys held);

    // The program put the host cursor at (x, y): the motion that reports it
    // is not the user's.
    void warpedTo(int x, int y) { echoes_.warpedTo(x, y); }
    void forgetWarps() { echoes_.forget(); }

private:
    std::function<void(const InputEvent&)> deliver_;
    std::function<POINT()> cursor_;
    PointerEchoes echoes_;
};

}  // namespace platform::display
