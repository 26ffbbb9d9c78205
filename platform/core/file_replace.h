// Whole-file reads and atomic whole-file replacement, for the profile files
// and the other files the platform writes whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::files {

struct FileRead {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Failed;
    std::string bytes;
    // Read only: whether the file's permissions let this user write it. A
    // file that nobody may write is read-only for the superuser too.
    bool writable = false;
};

// Missing when nothing is at `path`; Failed when something is there that
// cannot be read (anything but a regular file, no permission, an I/O error,
// larger than `maxBytes` or than this process can hold). Never blocks: a
// FIFO or a device is opened without waiting and then refused.
FileRead readWholeFile(const std::string& path, size_t maxBytes = SIZE_MAX);

// The file a write at `path` replaces: the target of a symbolic link, so
// that the link itself stays; else `path`.
std::string replacedPath(const std::string& path);

// Who may read a file that replaceFile or replaceWithEmptyFile creates: its
// owner alone (what holds the stored password), or whoever the umask lets.
enum class NewFileMode { OwnerOnly, Ordinary };

// Writes `bytes` to a new file beside `path` and renames it over `path`,
// flushed to the disk first, so that a crash or a full disk at any moment
// leaves either the old file or the new one, never a mixture. The new file
// has no name until it is complete where the file system allows, so that a
// crash while it is written leaves nothing behind. Only a regular file that
// this user may write is replaced: a read-only one, or anything else at
// `path`, a symbolic link included, fails the write (callers that mean to write through a link
// resolve it first, see replacedPath). On failure the old file is untouched and the new one
// removed. A replaced file keeps its permissions and owner, and when the
// owner cannot be kept nothing is written. A file with more than one name
// (hard links) is split: `path` names the new file, the other names keep
// the old one, as no replace can change them all at one moment.
bool replaceFile(const std::string& path, std::string_view bytes,
                 NewFileMode mode = NewFileMode::OwnerOnly);

// For a file written as it goes (the trace): puts a new, empty file in
// place of what is at `path` under the same rules as replaceFile and
// returns it open for writing, or -1. The file is a fresh one of ours from
// the start, so no link planted at or beside `path` is ever followed.
int replaceWithEmptyFile(const std::string& path, NewFileMode mode);

// Removes the copies that replaceFile names while it works on `path` and
// that a crash between naming and renaming left behind. Only safe while
// every writer of `path` is kept out (see FileLock).
void removeStaleCopies(const std::string& path);

// Creates the directory readable by its owner only (missing parents as
// ordinary directories); an existing one keeps its mode. True when a
// directory is there afterwards.
bool makePrivateDirectory(const std::string& path);

}  // namespace platform::files
