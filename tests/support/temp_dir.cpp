/*
 * Makes and removes temporary directories, and reads and writes whole files for the tests. The
 * Windows directory is made on first use and shared by later calls, so files left there stay for
 * the next test.
 */
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "talmir-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern is the path only after this
    // call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, remove_all does not throw on a failed removal, which in a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    // A file that cannot be opened gives an empty string.
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testing_support

#include "kernel/windows_directory.h"

namespace testing_support {

const std::string& temporaryWindowsDirectory() {
    static TempDir directory;
    static const std::string path = [] {
        platform::kernel::setWindowsDirectory(directory.path().string());
        return directory.path().string();
    }();
    return path;
}

}  // namespace testing_support
