// The kernel tests' Windows directory: a fresh temporary directory, set
// before any test reads a profile.
#include <gtest/gtest.h>

#include "kernel/windows_directory.h"
#include "support/temp_dir.h"

namespace {

class WindowsDirectoryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string& directory = testing_support::temporaryWindowsDirectory();
        ASSERT_EQ(platform::kernel::windowsDirectory(), directory);
    }
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowsDirectoryEnvironment);

}  // namespace
