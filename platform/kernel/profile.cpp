// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString:
// the 16-bit calling conventions around IniFile. Every call reads the file
// afresh, so other programs' changes are seen at once.
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "core/cp932.h"
#include "core/file_replace.h"
#include "core/trace.h"
#include "kernel/file_lock.h"
#include "kernel/ini_file.h"
#include "kernel/windows_directory.h"
#include "platform.h"

namespace kernel = platform::kernel;
namespace files = platform::files;

namespace {

// A bare file name lives in the Windows directory (none before start-up has
// set it); a name with a directory part is used as it is given.
std::optional<std::string> profilePath(LPCSTR file) {
    if (!file || !*file) return std::nullopt;
    const std::string name(file);
    if (name.find('/') != std::string::npos) return name;
    if (kernel::windowsDirectory().empty()) return std::nullopt;
    return kernel::windowsDirectory() + "/" + name;
}

// What the file says. A file that is missing says nothing: every key reads
// as its default. A file that is there but cannot be read (no permission,
// an I/O error, no memory to hold it, not a regular file) is `unreadable`:
// what it says is unknown (how it reads: see kUnmatchablePassword).
struct Profile {
    kernel::IniFile file;
    bool unreadable = false;
};

Profile readProfile(LPCSTR file) {
    const std::optional<std::string> path = profilePath(file);
    if (!path) return {};
    try {
        files::FileRead read = files::readWholeFile(*path);
        if (read.status == files::FileRead::Status::Failed) return {{}, true};
        return {kernel::IniFile(std::move(read.bytes)), false};
    } catch (const std::bad_alloc&) {
        return {{}, true};
    }
}

// Copies at most size - 1 bytes, not splitting a double-byte character, and
// a NUL. Returns the bytes copied.
int16_t copyOut(std::string_view text, LPSTR buffer, int16_t size) {
    const size_t length = platform::prefixWithoutSplit(text, static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int16_t>(length);
}

// The section's keys, each followed by a NUL, and one more NUL at the end. A
// list that does not fit is cut at size - 2 bytes; the result is then size - 2.
int16_t copyKeyList(const std::vector<std::string>& keys, LPSTR buffer, int16_t size) {
    std::string list;
    for (const std::string& key : keys) list.append(key).push_back('\0');
    const auto room = static_cast<size_t>(size);
    if (room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const size_t length = list.size() + 1 <= room ? list.size() : room - 2;
    std::memcpy(buffer, list.data(), length);
    buffer[length] = '\0';
    if (length + 1 < room) buffer[length + 1] = '\0';
    return static_cast<int16_t>(length);
}

enum class Edit { Set, RemoveKey, RemoveSection };

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Where the platform keeps the screen saver's password (code page 932
// "スクリーン セーバー" / "パスワード"). Its stored form is as good as the
// password to whoever can read it, so the trace shows only its length.
constexpr std::string_view kPasswordSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B";
constexpr std::string_view kPasswordKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

bool isPassword(LPCSTR section, LPCSTR key) {
    return platform::equalsIgnoreCase(trimmed(section), kPasswordSection) &&
           platform::equalsIgnoreCase(trimmed(key), kPasswordKey);
}

// Every screen saver keeps its password-protection flag as "PWProtected" in
// a section "Screen Saver.<its name>".
constexpr std::string_view kSaverSectionPrefix = "Screen Saver.";
constexpr std::string_view kProtectionKey = "PWProtected";

bool isProtectionFlag(LPCSTR section, LPCSTR key) {
    const std::string_view name = trimmed(section);
    return name.size() > kSaverSectionPrefix.size() &&
           platform::equalsIgnoreCase(name.substr(0, kSaverSectionPrefix.size()),
                                      kSaverSectionPrefix) &&
           platform::equalsIgnoreCase(trimmed(key), kProtectionKey);
}

// What a key of an unreadable file reads as. Reading it as missing would
// turn a saver's protection off whenever its file cannot be read, so the
// settings that guard the desktop read as the safe answer instead: every
// saver is protected, with a stored password that no typed password
// matches. That stored form is one control byte: a password's stored form
// is as long as the password, and the scrambler's step with the seed always
// takes a one-byte password away from a control byte. The file itself is
// never written while it cannot be read, so the user's settings come back
// as they were once it can be read again. Other keys read as their
// defaults.
constexpr std::string_view kUnmatchablePassword = "\x01";
constexpr UINT kProtectionOn = 1;

void traceWrite(Edit edit, LPCSTR file, LPCSTR section, LPCSTR key, LPCSTR value) {
    if (edit == Edit::Set) {
        platform::trace::Event event("profile-write");
        event.text("file", file).text("section", section).text("key", key);
        if (isPassword(section, key))
            event.num("length", static_cast<long long>(std::strlen(value)));
        else
            event.text("value", value);
    } else {
        platform::trace::Event event("profile-delete");
        event.text("file", file).text("section", section);
        if (edit == Edit::RemoveKey) event.text("key", key);
    }
}

// A write that did not happen. The caller is not told why (the 16-bit call
// has only its FALSE), so the trace is where a lost change shows.
void traceFailure(Edit edit, LPCSTR file, LPCSTR section, LPCSTR key, std::string_view reason) {
    platform::trace::Event event("profile-write-failed");
    event.text("file", file).text("section", section);
    if (edit != Edit::RemoveSection) event.text("key", key);
    event.utf8("reason", reason);
}

enum class WriteResult { Written, Unchanged, Failed };

struct Locks {
    std::optional<kernel::FileLock> name;
    std::optional<kernel::FileLock> target;
};

// The lock beside the name, which every program reaching the file by that
// name takes; for a link also the one beside its target, for programs that
// reach the target by its own name. Always in that order, so that two
// writers never wait for each other's second lock.
std::string_view takeLocks(const std::string& path, std::string& target, Locks& locks) {
    kernel::LockOutcome outcome{};
    locks.name = kernel::FileLock::acquire(path, &outcome);
    if (!locks.name) return outcome == kernel::LockOutcome::Held ? "locked" : "no lock file";
    target = files::replacedPath(path);  // resolved under the lock: the link may change
    if (target == path) return {};
    locks.target = kernel::FileLock::acquire(target, &outcome);
    if (!locks.target) return outcome == kernel::LockOutcome::Held ? "locked" : "no lock file";
    return {};
}

WriteResult applyEdit(Edit edit, kernel::IniFile& profile, LPCSTR section, LPCSTR key,
                      LPCSTR value) {
    switch (edit) {
        case Edit::Set:
            profile.setValue(section, key, value);
            return WriteResult::Written;
        case Edit::RemoveKey:
            return profile.removeKey(section, key) ? WriteResult::Written : WriteResult::Unchanged;
        case Edit::RemoveSection:
            return profile.removeSection(section) ? WriteResult::Written : WriteResult::Unchanged;
    }
    return WriteResult::Unchanged;
}

// Reads, changes and replaces the file under its locks; `reason` says why
// a write failed.
WriteResult writeProfile(Edit edit, const std::string& path, LPCSTR section, LPCSTR key,
                         LPCSTR value, std::string_view& reason) {
    std::string target;
    Locks locks;
    reason = takeLocks(path, target, locks);
    if (!reason.empty()) return WriteResult::Failed;
    files::removeStaleCopies(target);
    files::FileRead read = files::readWholeFile(target);
    if (read.status == files::FileRead::Status::Failed) {
        reason = "unreadable";  // never written over: what it holds is unknown
        return WriteResult::Failed;
    }
    if (read.status == files::FileRead::Status::Read && !read.writable) {
        reason = "read-only";
        return WriteResult::Failed;
    }
    kernel::IniFile profile(std::move(read.bytes));
    const WriteResult result = applyEdit(edit, profile, section, key, value);
    if (result == WriteResult::Written && !files::replaceFile(target, profile.bytes())) {
        reason = "not replaced";
        return WriteResult::Failed;
    }
    return result;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    const Profile profile = readProfile(file);
    if (profile.unreadable)
        return isProtectionFlag(section, key) ? kProtectionOn : static_cast<UINT>(defaultValue);
    const std::optional<std::string> value = profile.file.value(section, key);
    if (!value) return static_cast<UINT>(defaultValue);
    // Leading decimal digits, wrapping as a 16-bit number; none reads as 0.
    UINT result = 0;
    for (size_t i = 0; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i)
        result = static_cast<UINT>(result * 10 + static_cast<UINT>((*value)[i] - '0'));
    return result;
}

int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                int16_t bufferSize, LPCSTR file) {
    if (!buffer || bufferSize <= 0) return 0;
    const std::string_view fallback = defaultValue ? defaultValue : "";
    if (!section) return copyOut(fallback, buffer, bufferSize);
    const Profile profile = readProfile(file);
    if (profile.unreadable)
        return copyOut(key && isPassword(section, key) ? kUnmatchablePassword : fallback, buffer,
                       bufferSize);
    if (!key) {
        const auto keys = profile.file.keys(section);
        return keys ? copyKeyList(*keys, buffer, bufferSize)
                    : copyOut(fallback, buffer, bufferSize);
    }
    const std::optional<std::string> value = profile.file.value(section, key);
    return copyOut(value ? std::string_view(*value) : fallback, buffer, bufferSize);
}

// A null value removes the key, a null key the whole section. FALSE, with the
// file left as it was, when the file cannot be read or replaced, when it is
// not a regular file or its permissions forbid writing it, when its lock
// stays held, or when the names or the value could not be read back as
// written (line breaks, '=' in a key, ']' in a section name, empty names, a
// name ending in half a character). Each such write is traced as failed.
//
// The read, the change and the replace hold the file's lock, so that two
// writers at once (two instances, or another program taking the same lock)
// each see the other's change; the lock also makes it safe to clear the
// copies a writer that crashed left behind. A name that is a symbolic link
// stays one: the file it points to is replaced, in its own directory.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const std::optional<std::string> path = profilePath(file);
    if (!path || !section) return FALSE;
    const Edit edit = !key ? Edit::RemoveSection : (!value ? Edit::RemoveKey : Edit::Set);
    std::string_view reason = "not storable";
    WriteResult result = WriteResult::Failed;
    if (kernel::IniFile::canStore(section, key ? key : "k", value ? value : "")) {
        try {
            result = writeProfile(edit, *path, section, key, value, reason);
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
        }
    }
    if (result == WriteResult::Failed) {
        traceFailure(edit, file, section, key, reason);
        return FALSE;
    }
    if (result == WriteResult::Written) traceWrite(edit, file, section, key, value);
    return TRUE;
}
