// Keys by their place on the keyboard, whatever the layout prints on them.
// A place is named as pages name it (KeyboardEvent.code: "KeyA", "Digit1",
// "Minus", "NumpadAdd", "IntlRo", "F13"), and a few places pages name
// nothing for by names of the same kind ("Execute", "Clear"). Every host
// names the places of its keys so and takes their virtual-key codes from
// here, so that a key has the same code on each.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform::display {

// The virtual-key code of the key at a place: the punctuation keys take the
// codes of the keys at the same place on the US keyboard, the keypad's keys
// keep their own whatever Num Lock says. 0 for a name no place has here
// (the host gives such a key VK_UNASSIGNED: it still makes a key message).
uint16_t virtualKeyAtPlace(std::string_view name);

// Every place with a code, for a host that looks the codes up itself.
void forEachKeyPlace(const std::function<void(std::string_view name, uint16_t vk)>& visit);

}  // namespace platform::display
