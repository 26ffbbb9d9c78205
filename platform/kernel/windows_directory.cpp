/*
 * Keeps the directory in a string made on first use and never destroyed, so static constructors
 * and destructors can reach it.
 */
#include "kernel/windows_directory.h"

namespace platform::kernel {

namespace {

std::string& directorySlot() {
    static auto* directory = new std::string;
    return *directory;
}

}  // namespace

void setWindowsDirectory(std::string directory) {
    directorySlot() = std::move(directory);
}

const std::string& windowsDirectory() {
    return directorySlot();
}

}  // namespace platform::kernel
