// The saver's own set-up as its entry makes it, for the saver's tests (it
// uses the saver's state, so only they include it): the program's texts
// loaded from its resources, and its control.ini in the test Windows
// directory.
#pragma once

#include <string>

#include "host/entry.h"
#include "host/settings.h"
#include "kernel/module.h"
#include "support/temp_dir.h"

namespace testing_support {

inline constexpr HINSTANCE kProgramInstance{platform::kernel::kProgramInstance};

// The section name and every text, loaded as the program's entry loads them.
inline void loadSaverTexts() {
    appInstance = kProgramInstance;
    LoadString(kProgramInstance, IDS_SAVER_SECTION, saverSection, sizeof saverSection);
    LoadSaverTexts();
}

inline std::string controlIniPath() {
    return temporaryWindowsDirectory() + "/control.ini";
}

}  // namespace testing_support
