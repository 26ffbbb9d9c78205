/*
 * Works out where the dialog keyboard goes next, over a plain vector of control descriptions.
 * classifyKey turns a key message and the focused control's dialog code into an action, and the
 * caller then runs the search that fits it. The searches return indexes into the vector passed in,
 * or nothing when no control qualifies. No state is kept between calls.
 */
#include "user/dialog_keys.h"

#include "user/mnemonic.h"

namespace platform::user::dialog_keys {

namespace {

// Adding count first keeps the unsigned index from going below zero: back from 0 of 5 gives 4.
// count must not be 0.
size_t step(size_t at, size_t count, bool previous) {
    return previous ? (at + count - 1) % count : (at + 1) % count;
}

// Index 0 always counts as a start, which stops nextInGroup's backward walk there.
bool startsGroup(const Controls& controls, size_t index) {
    return index == 0 || (controls[index].style & WS_GROUP);
}

}  // namespace

bool canTakeFocus(const Control& control) {
    return (control.style & WS_VISIBLE) && !(control.style & WS_DISABLED);
}

std::optional<size_t> nextTabStop(const Controls& controls, std::optional<size_t> from,
                                  bool previous) {
    const size_t count = controls.size();
    if (count == 0) return std::nullopt;
    // One step before the wanted control: of 5, forward starts at 4 and steps to 0, backward the
    // reverse.
    size_t at = from ? *from : (previous ? 0 : count - 1);
    // The last try is the starting control itself, so a lone tab stop finds itself again.
    for (size_t tried = 0; tried < count; ++tried) {
        at = step(at, count, previous);
        const Control& c = controls[at];
        if ((c.style & WS_TABSTOP) && canTakeFocus(c)) return at;
    }
    return std::nullopt;
}

std::optional<size_t> nextInGroup(const Controls& controls, size_t from, bool previous) {
    if (from >= controls.size()) return std::nullopt;
    size_t first = from;
    while (!startsGroup(controls, first)) --first;
    size_t end = from + 1;
    while (end < controls.size() && !startsGroup(controls, end)) ++end;
    const size_t count = end - first;
    // Positions are now relative to the group: from 5 in group 3 to 5, at is 2 and the next step
    // wraps to 0, control 3.
    size_t at = from - first;
    for (size_t tried = 0; tried < count; ++tried) {
        at = step(at, count, previous);
        const Control& c = controls[first + at];
        if (canTakeFocus(c) && !(c.dlgCode & DLGC_STATIC)) return first + at;
    }
    return std::nullopt;
}

std::optional<size_t> findMnemonic(const Controls& controls, std::optional<size_t> from,
                                   uint8_t typed) {
    const size_t count = controls.size();
    if (count == 0) return std::nullopt;
    size_t at = from ? *from : count - 1;
    for (size_t tried = 0; tried < count; ++tried) {
        at = step(at, count, false);
        if (!canTakeFocus(controls[at])) continue;
        if (hasMnemonic(controls[at].text, typed)) return at;
    }
    return std::nullopt;
}

std::optional<size_t> mnemonicTarget(const Controls& controls, size_t index) {
    if (index >= controls.size()) return std::nullopt;
    if (!(controls[index].dlgCode & DLGC_STATIC)) return index;
    // This search does not wrap, so a label with nothing usable after it gives no target.
    for (size_t at = index + 1; at < controls.size(); ++at) {
        const Control& c = controls[at];
        if (!(c.dlgCode & DLGC_STATIC) && canTakeFocus(c)) return at;
    }
    return std::nullopt;
}

KeyAction classifyKey(UINT message, WPARAM key, bool shift, UINT focusCode) {
    // Tested before focusCode, so even a control that wants all keys does not get Alt+character.
    if (message == WM_SYSCHAR) return key == ' ' ? KeyAction::PassOn : KeyAction::Mnemonic;
    if (message == WM_CHAR) {
        if (focusCode & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return KeyAction::PassOn;
        // Space and control characters such as Tab (9) and Enter (13) are never mnemonics.
        return key > ' ' ? KeyAction::Mnemonic : KeyAction::PassOn;
    }
    if (message != WM_KEYDOWN || (focusCode & DLGC_WANTALLKEYS)) return KeyAction::PassOn;
    switch (key) {
        case VK_TAB:
            if (focusCode & DLGC_WANTTAB) return KeyAction::PassOn;
            return shift ? KeyAction::PrevTabStop : KeyAction::NextTabStop;
        case VK_LEFT:
        case VK_UP:
            return (focusCode & DLGC_WANTARROWS) ? KeyAction::PassOn : KeyAction::PrevInGroup;
        case VK_RIGHT:
        case VK_DOWN:
            return (focusCode & DLGC_WANTARROWS) ? KeyAction::PassOn : KeyAction::NextInGroup;
        case VK_RETURN:
            return KeyAction::DefaultButton;
        case VK_ESCAPE:
            return KeyAction::Cancel;
        default:
            return KeyAction::PassOn;
    }
}

}  // namespace platform::user::dialog_keys
