// The dialog-template parser: any bytes are either refused whole or give a
// template whose texts hold no NUL (each was cut at its terminator).
#include <span>

#include "fuzz/invariant.h"
#include "user/dialog_template.h"

namespace {

using fuzzing::broken;

bool holdsNul(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::user::TemplateParse parsed =
        platform::user::parseDialogTemplate(std::span<const uint8_t>(data, size));
    if (!parsed.dialog) return 0;
    const platform::user::DialogTemplate& dialog = *parsed.dialog;
    if (holdsNul(dialog.caption) || holdsNul(dialog.menu) || holdsNul(dialog.className) ||
        holdsNul(dialog.faceName))
        broken("a dialog's text holds its terminator");
    for (const platform::user::DialogItemTemplate& item : dialog.items)
        if (holdsNul(item.text) || holdsNul(item.className)) broken("an item's text holds a NUL");
    return 0;
}
