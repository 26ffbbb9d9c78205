// The system colours of the default scheme, in one place: what the desktop,
// the frames and the captions are painted with.
#pragma once

#include "platform.h"

namespace platform::user::colors {

constexpr COLORREF kDesktop = RGB(0, 128, 128);
constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kInactiveCaption = RGB(255, 255, 255);
constexpr COLORREF kWindowFrame = RGB(0, 0, 0);
constexpr COLORREF kActiveBorder = RGB(192, 192, 192);
constexpr COLORREF kInactiveBorder = RGB(192, 192, 192);
constexpr COLORREF kSystemMenuBox = RGB(192, 192, 192);
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
constexpr COLORREF kButtonHighlight = RGB(255, 255, 255);

}  // namespace platform::user::colors
