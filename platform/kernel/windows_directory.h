// The platform's Windows directory: where the profile files (control.ini)
// live. Start-up sets it once it has made sure the directory exists; until
// then it is empty and the profile files cannot be found.
#pragma once

#include <string>

namespace platform::kernel {

void setWindowsDirectory(std::string directory);
const std::string& windowsDirectory();

}  // namespace platform::kernel
