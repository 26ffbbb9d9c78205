// The dialog keyboard's rules, apart from any window: which control Tab,
// Shift+Tab and the arrow keys move to, which control a mnemonic names, and
// what a key does in a dialog given what the focused control wants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace platform::user::dialog_keys {

// What the rules need to know of one control, in template order.
struct Control {
    DWORD style = 0;   // WS_TABSTOP, WS_GROUP, WS_DISABLED, WS_VISIBLE count
    UINT dlgCode = 0;  // its answer to WM_GETDLGCODE
    std::string text;  // code page 932, with its mnemonic bytes
};
using Controls = std::vector<Control>;

// A control Tab or a mnemonic can land on: visible and enabled.
bool canTakeFocus(const Control& control);

// The next (or previous) control with WS_TABSTOP that can take the focus,
// going round; from no control, the first (or last) one.
std::optional<size_t> nextTabStop(const Controls& controls, std::optional<size_t> from,
                                  bool previous);

// The next (or previous) control of `from`'s group that can take the focus,
// going round inside the group; labels and group boxes (DLGC_STATIC) are
// passed over. A group starts at a control with WS_GROUP (or at the first
// control) and runs up to the next one with WS_GROUP.
std::optional<size_t> nextInGroup(const Controls& controls, size_t from, bool previous);

// The control whose mnemonic (user/mnemonic.h) is `typed`, searching from the one after `from`
// and going round, so a mnemonic used twice steps through its controls.
std::optional<size_t> findMnemonic(const Controls& controls, std::optional<size_t> from,
                                   uint8_t typed);

// Where a mnemonic's control sends the focus: a label (DLGC_STATIC) hands it
// to the next control after it that can take it; any other control takes it
// itself.
std::optional<size_t> mnemonicTarget(const Controls& controls, size_t index);

// What a key message does in a dialog.
enum class KeyAction {
    PassOn,         // the focused control gets it
    NextTabStop,    // Tab
    PrevTabStop,    // Shift+Tab
    NextInGroup,    // Right, Down
    PrevInGroup,    // Left, Up
    DefaultButton,  // Enter
    Cancel,         // Escape
    Mnemonic,       // Alt+character always; a plain character outside edit fields
};
// `message` is WM_KEYDOWN, WM_CHAR or WM_SYSCHAR (anything else passes on);
// `focusCode` is the focused control's WM_GETDLGCODE answer (0 when the
// focus is on no control).
KeyAction classifyKey(UINT message, WPARAM key, bool shift, UINT focusCode);

}  // namespace platform::user::dialog_keys
