// control.ini as the saver reads it: the protection flag and the stored
// password, in code page 932.
#pragma once

#include <string>

namespace testing_support {

// The file's bytes; a null flag or stored password leaves that key out.
// `storedPassword` is the stored (encoded) form, written byte for byte.
std::string controlIni(const char* flag, const char* storedPassword);

}  // namespace testing_support
