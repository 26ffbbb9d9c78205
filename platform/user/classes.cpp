// Window classes: registered by name, found case-insensitively.
#include <memory>
#include <string>

#include "core/faults.h"
#include "user/controls/system_classes.h"
#include "user/state.h"

namespace platform::user {

// The instance plays no part in the search: a name belongs to one class, whichever instance
// registered it.
WindowClass* findClass(LPCSTR name, HINSTANCE) {
    if (!name) return nullptr;
    for (auto& cls : state().classes)
        if (lstrcmpi(cls->name.c_str(), name) == 0) return cls.get();
    return controls::systemClass(name);
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    if (faults::shouldFail(faults::Kind::RegisterClass)) return 0;
    // The search takes in the system classes, so a name that differs from one of theirs just in
    // case is refused too.
    if (findClass(wc->lpszClassName, wc->hInstance)) return 0;
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->procedure = wc->lpfnWndProc;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    cls->classExtra = wc->cbClsExtra;
    cls->windowExtra = wc->cbWndExtra;
    state().classes.push_back(std::move(cls));
    // Counted after the push, so the first class gives 0xC001, clear of the 0 that means failure.
    return static_cast<ATOM>(0xC000 + state().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE instance) {
    WindowClass* cls = findClass(className, instance);
    if (!cls || controls::isSystemClass(cls)) return FALSE;
    // Windows point straight at their class, so erasing one still in use would leave them a
    // dangling pointer.
    for (auto& w : state().windows)
        if (w && w->windowClass == cls) return FALSE;
    std::erase_if(state().classes, [cls](const auto& c) { return c.get() == cls; });
    return TRUE;
}
