// The user's own keyboard layout, as the host's keymap describes it: what a
// key gives with the modifiers held, so that characters typed while the
// host's input method is bypassed are the ones printed on the user's keys.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::display {

// The modifiers that choose what a key types.
struct KeyModifiers {
    bool shift = false;
    bool capsLock = false;
    bool numLock = false;
};

// Every modifier a key may be pressed with.
struct HeldModifiers {
    KeyModifiers typing;  // the ones that choose what it types
    bool ctrl = false;
    bool alt = false;
};

class KeyboardLayout {
public:
    // A keymap in the XKB text format (as a Wayland compositor sends it);
    // null when the text is not one.
    static std::unique_ptr<KeyboardLayout> fromText(std::string_view text);
    // Takes a compiled keymap (and its reference).
    static std::unique_ptr<KeyboardLayout> fromKeymap(xkb_keymap* keymap);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Whether the keymap has the key of this XKB name ("AE02", "TLDE").
    bool hasKey(const char* name) const;
    // The XKB name of the key with this keycode (an X server's, or a Linux
    // key code plus 8), null when the keymap has no such key.
    const char* nameOfKeycode(uint32_t keycode) const;
    // The key's symbol with these modifiers, 0 when it has none.
    uint32_t symbol(const char* name, const KeyModifiers& held) const;
    // The character (Unicode) the key types with these modifiers, 0 when it
    // types none.
    uint32_t character(const char* name, const KeyModifiers& held) const;
    // Whether the key with this keycode repeats while it is held.
    bool repeats(uint32_t keycode) const;
    // The modifiers in force by the masks of this keymap's modifiers that a
    // Wayland compositor sends: Shift, Ctrl and Alt held or latched, Caps
    // Lock and Num Lock locked.
    HeldModifiers modifiersOfMasks(uint32_t depressed, uint32_t latched, uint32_t locked) const;
    // The layout group in force (the user may switch between several).
    void setGroup(uint32_t group) { group_ = group; }

    // The context keymaps are compiled in.
    static xkb_context* context();

private:
    explicit KeyboardLayout(xkb_keymap* keymap);
    uint32_t keycode(const char* name) const;
    void apply(const KeyModifiers& held) const;
    uint32_t modifierBit(const char* modifier) const;

    xkb_keymap* keymap_;
    xkb_state* state_;  // scratch: set to the modifiers of each question
    uint32_t group_ = 0;
};

// Where a backend's layout comes from: the host's keymap, followed as the
// user changes it.
class KeymapSource {
public:
    virtual ~KeymapSource() = default;
    // The layout as it stands now (null while none can be had): changes the
    // host announced since the last call are taken in first.
    virtual const KeyboardLayout* current() = 0;
};

}  // namespace platform::display
