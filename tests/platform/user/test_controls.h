// Small control classes of the dialog tests' own (TestButton, TestEdit,
// TestStatic), answering WM_GETDLGCODE as buttons, edit fields and labels
// do, and a log of what they were asked to do.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform.h"

namespace dialog_test {

struct ControlEvent {
    WORD id;
    std::string what;  // "clicked", "style=1", "setsel", "char=a"
    bool operator==(const ControlEvent&) const = default;
};
void PrintTo(const ControlEvent& e, std::ostream* out);

// Registers the three classes (after each platform reset) and clears the log.
void registerTestControls();
std::vector<ControlEvent>& controlLog();

}  // namespace dialog_test
