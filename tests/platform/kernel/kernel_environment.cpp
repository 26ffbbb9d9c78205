// The kernel tests' Windows directory: a fresh temporary directory, set
// before anything resolves it.
#include <gtest/gtest.h>

#include "core/config.h"
#include "support/temp_dir.h"

namespace {

class WindowsDirectoryEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string& directory = testing_support::temporaryWindowsDirectory();
        ASSERT_EQ(platform::windowsDirectory(), directory);
    }
};

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new WindowsDirectoryEnvironment);

}  // namespace
