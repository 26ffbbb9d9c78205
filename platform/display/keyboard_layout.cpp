/*
 * Answers what a key gives under given modifiers by asking xkbcommon about one compiled keymap.
 * Text is compiled in a shared context, and both factories return null rather than an object
 * without a keymap. symbol() and character() first set the object's scratch state to the modifiers
 * asked about and then read the key from it, so two such calls on one object must not overlap,
 * although both are const.
 */
#include "display/keyboard_layout.h"

#include <xkbcommon/xkbcommon.h>

namespace platform::display {

xkb_context* KeyboardLayout::context() {
    // Made on the first call and kept for the life of the process. A failure is kept too: later
    // calls return null without another try.
    static xkb_context* const shared = [] {
        xkb_context* made = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        // A keymap that cannot be read leaves the US layout in force; the
        // saver says nothing on standard error about it.
        if (made) xkb_context_set_log_level(made, XKB_LOG_LEVEL_CRITICAL);
        return made;
    }();
    return shared;
}

std::unique_ptr<KeyboardLayout> KeyboardLayout::fromText(std::string_view text) {
    if (!context()) return nullptr;
    // The compositor's text may end in NUL bytes; the parser wants none.
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    xkb_keymap* keymap =
        xkb_keymap_new_from_buffer(context(), text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                   XKB_KEYMAP_COMPILE_NO_FLAGS);
    return fromKeymap(keymap);
}

std::unique_ptr<KeyboardLayout> KeyboardLayout::fromKeymap(xkb_keymap* keymap) {
    if (!keymap) return nullptr;
    return std::unique_ptr<KeyboardLayout>(new KeyboardLayout(keymap));
}

KeyboardLayout::KeyboardLayout(xkb_keymap* keymap)
    : keymap_(keymap), state_(xkb_state_new(keymap)) {}

KeyboardLayout::~KeyboardLayout() {
    if (state_) xkb_state_unref(state_);
    // This releases the reference fromKeymap took over, so its caller must not release it as well.
    xkb_keymap_unref(keymap_);
}

const char* KeyboardLayout::nameOfKeycode(uint32_t keycode) const {
    return xkb_keymap_key_get_name(keymap_, keycode);
}

uint32_t KeyboardLayout::keycode(const char* name) const {
    return xkb_keymap_key_by_name(keymap_, name);
}

bool KeyboardLayout::hasKey(const char* name) const {
    // Without a state the answer is false, so that symbol() and character() stop before they hand
    // xkbcommon a null one.
    return state_ && keycode(name) != XKB_KEYCODE_INVALID;
}

uint32_t KeyboardLayout::modifierBit(const char* modifier) const {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap_, modifier);
    // A modifier the keymap lacks gives 0, which tests as not held and adds nothing to a mask;
    // index 2 gives 4.
    return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t{1} << index;
}

bool KeyboardLayout::repeats(uint32_t keycode) const {
    return xkb_keymap_key_repeats(keymap_, keycode) != 0;
}

HeldModifiers KeyboardLayout::modifiersOfMasks(uint32_t depressed, uint32_t latched,
                                               uint32_t locked) const {
    const auto in = [this](uint32_t mask, const char* modifier) {
        return (mask & modifierBit(modifier)) != 0;
    };
    const uint32_t held = depressed | latched;
    HeldModifiers m;
    m.typing = {in(held, XKB_MOD_NAME_SHIFT), in(locked, XKB_MOD_NAME_CAPS),
                in(locked, XKB_MOD_NAME_NUM)};
    m.ctrl = in(held, XKB_MOD_NAME_CTRL);
    m.alt = in(held, XKB_MOD_NAME_ALT);
    return m;
}

void KeyboardLayout::apply(const KeyModifiers& held) const {
    const xkb_mod_mask_t depressed = held.shift ? modifierBit(XKB_MOD_NAME_SHIFT) : 0;
    const xkb_mod_mask_t locked = (held.capsLock ? modifierBit(XKB_MOD_NAME_CAPS) : 0) |
                                  (held.numLock ? modifierBit(XKB_MOD_NAME_NUM) : 0);
    const xkb_layout_index_t groups = xkb_keymap_num_layouts(keymap_);
    // A group beyond the keymap's layouts wraps round: group 3 with 2 layouts becomes 1. The test
    // keeps a keymap without layouts from dividing by zero.
    const xkb_layout_index_t group = groups > 0 ? group_ % groups : 0;
    // The masks are replaced whole, so nothing of the previous question remains.
    xkb_state_update_mask(state_, depressed, 0, locked, 0, 0, group);
}

uint32_t KeyboardLayout::symbol(const char* name, const KeyModifiers& held) const {
    if (!hasKey(name)) return 0;
    apply(held);
    return xkb_state_key_get_one_sym(state_, keycode(name));
}

uint32_t KeyboardLayout::character(const char* name, const KeyModifiers& held) const {
    if (!hasKey(name)) return 0;
    apply(held);
    return xkb_state_key_get_utf32(state_, keycode(name));
}

}  // namespace platform::display
