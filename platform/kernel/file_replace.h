// Whole-file reads and atomic whole-file replacement, for the profile files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::kernel {

struct FileRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;
};

// Missing when nothing is at `path`; Failed when something is there that
// cannot be read (a directory, no permission, larger than `maxBytes`).
FileRead readWholeFile(const std::string& path, size_t maxBytes);

// Writes `bytes` to a new file beside `path` (through a symbolic link, beside
// its target), flushes it to the disk and renames it over `path`, so that a
// crash or a full disk at any moment leaves either the old file or the new
// one, never a mixture. On failure the old file is untouched and the new one
// removed. A new file gets the permissions fopen would give it; a replaced
// one keeps its own.
bool replaceFile(const std::string& path, std::string_view bytes);

}  // namespace platform::kernel
