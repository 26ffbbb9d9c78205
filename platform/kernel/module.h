// The program module: its compiled resources and its module definition.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace platform::kernel {

// The compiled resource file (.res) embedded in the program.
std::span<const uint8_t> moduleResourceBytes();

// From the module definition file.
std::string_view moduleName();         // "TALMIR"
std::string_view moduleDescription();  // UTF-8 of the DESCRIPTION text
std::string_view moduleVersion();
std::span<const std::string_view> moduleExports();

// The program's instance and module handle.
constexpr uint16_t kProgramInstance = 0x0001;

}  // namespace platform::kernel
