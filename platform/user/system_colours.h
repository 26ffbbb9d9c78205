// The colours of the default scheme, under the names of the platform's
// system-colour indices, so that the frames, menus, desktop, controls and
// GetSysColor all draw from one table.
#pragma once

#include "platform.h"

namespace platform::user {

enum class SysColour : int16_t {
    ScrollBar = 0,
    Background = 1,  // the desktop
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,  // edit fields and dialogs: dialogs are white in this scheme
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,  // selected text
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,  // disabled text
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
};

constexpr COLORREF sysColour(SysColour index) {
    switch (index) {
        case SysColour::Background:
            return RGB(0, 128, 128);
        case SysColour::ActiveCaption:
        case SysColour::Highlight:
            return RGB(0, 0, 128);
        case SysColour::InactiveCaption:
        case SysColour::Menu:
        case SysColour::CaptionText:
        case SysColour::Window:
        case SysColour::AppWorkspace:
        case SysColour::HighlightText:
        case SysColour::ButtonHighlight:
            return RGB(255, 255, 255);
        case SysColour::WindowFrame:
        case SysColour::WindowText:
        case SysColour::MenuText:
        case SysColour::InactiveCaptionText:
        case SysColour::ButtonText:
            return RGB(0, 0, 0);
        case SysColour::ScrollBar:
        case SysColour::ActiveBorder:
        case SysColour::InactiveBorder:
        case SysColour::ButtonFace:
            return RGB(192, 192, 192);
        case SysColour::ButtonShadow:
        case SysColour::GrayText:
            return RGB(128, 128, 128);
    }
    return RGB(0, 0, 0);
}

}  // namespace platform::user
