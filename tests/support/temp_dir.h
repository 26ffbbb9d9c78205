// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The names of what `directory` holds, sorted.
std::vector<std::string> filesIn(const std::string& directory);

}  // namespace testing_support

namespace testing_support {

// One temporary Windows directory for the whole test program, handed to
// KERNEL as start-up hands it the real one; removed at exit.
const std::string& temporaryWindowsDirectory();

}  // namespace testing_support
