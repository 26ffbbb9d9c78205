/*
 * Keeps one table of five window classes, built on first use, and answers two questions from it:
 * which entry has a given name, and whether a class pointer is one of the entries. The name lookup
 * returns the address of the entry itself, not a copy. The second check relies on this, as it
 * compares addresses and not names.
 */
#include "user/controls/system_classes.h"

#include <array>

#include "user/controls/button.h"
#include "user/controls/edit.h"
#include "user/controls/static.h"
#include "user/dialog.h"
#include "user/icons.h"
#include "user/menu.h"

namespace platform::user::controls {

namespace {

WindowClass make(const char* name, WNDPROC procedure, UINT style, HBRUSH background = {}) {
    WindowClass c;
    c.name = name;
    c.style = style;
    c.procedure = procedure;
    c.cursor = kArrowCursor;
    c.background = background;
    return c;
}

// Made once and never changed, so a window's class pointer stays good
// through every reset of USER's own state.
std::array<WindowClass, 5>& classes() {
    static std::array<WindowClass, 5> all = {
        make("BUTTON", buttonProcedure, CS_DBLCLKS),
        make("EDIT", editProcedure, CS_DBLCLKS),
        make("STATIC", staticProcedure, 0),
        make(kDialogClassName, dialogWindowProcedure, 0,
             static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))),
        make(kMenuClassName, menuPopupProcedure, CS_SAVEBITS),
    };
    return all;
}

}  // namespace

WindowClass* systemClass(LPCSTR name) {
    // IS_INTRESOURCE means the pointer holds a small number instead of an address, so lstrcmpi
    // must not read it.
    if (!name || IS_INTRESOURCE(name)) return nullptr;
    for (WindowClass& c : classes())
        if (lstrcmpi(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

bool isSystemClass(const WindowClass* windowClass) {
    for (const WindowClass& c : classes())
        if (&c == windowClass) return true;
    return false;
}

}  // namespace platform::user::controls
