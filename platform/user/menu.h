// Menus: the system menu of a window with WS_SYSMENU (GetSystemMenu,
// EnableMenuItem) and the popup that shows it, run in the one modal loop
// with MSGF_MENU.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

namespace platform::user {

// The class of the menu's popup (a system class, see
// controls/system_classes.h), and its procedure.
constexpr const char* kMenuClassName = "#32768";
LRESULT menuPopupProcedure(HWND popup, UINT message, WPARAM wParam, LPARAM lParam);

struct MenuItem {
    UINT id = 0;       // the command; 0 for a separator
    std::string text;  // code page 932; a mnemonic mark (user/mnemonic.h); a tab before the key
    UINT state = MF_ENABLED;  // MF_GRAYED | MF_DISABLED

    bool separator() const { return id == 0; }
    bool enabled() const { return !(state & (MF_GRAYED | MF_DISABLED)); }
};

// The items of a window's system menu as it is now (its own copy when
// GetSystemMenu(window, FALSE) made one, else the default).
std::vector<MenuItem> systemMenuItems(HWND window);

// Whether the window's system menu lets `command` be chosen; true for a
// window without a system menu or without that item.
bool systemCommandEnabled(HWND window, UINT command);

// Opens the window's system menu at its system-menu box and runs it until an
// item is chosen (posted to the window as WM_SYSCOMMAND) or it is dismissed.
void trackSystemMenu(HWND window);

}  // namespace platform::user
