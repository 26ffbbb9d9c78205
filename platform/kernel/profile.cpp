// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString:
// the 16-bit calling conventions around IniFile. Every call reads the file
// afresh, so other programs' changes are seen at once.
#include <cstring>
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

// Larger files are not profile files; they are left alone.
constexpr size_t kMaxProfileBytes = 4u * 1024u * 1024u;

// A bare file name lives in the Windows directory (none before start-up has
// set it); a name with a directory part is used as it is given.
std::optional<std::string> profilePath(LPCSTR file) {
    if (!file || !*file) return std::nullopt;
    const std::string name(file);
    if (name.find('/') != std::string::npos) return name;
    if (kernel::windowsDirectory().empty()) return std::nullopt;
    return kernel::windowsDirectory() + "/" + name;
}

// What the file says; a file that is missing or cannot be read says nothing.
kernel::IniFile readProfile(LPCSTR file) {
    const std::optional<std::string> path = profilePath(file);
    if (!path) return kernel::IniFile{};
    files::FileRead read = files::readWholeFile(*path, kMaxProfileBytes);
    return kernel::IniFile(std::move(read.bytes));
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

// Where the platform keeps the screen saver's password (code page 932
// "スクリーン セーバー" / "パスワード"). Its stored form is as good as the
// password to whoever can read it, so the trace shows only its length.
constexpr std::string_view kPasswordSection =
    "\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93 \x83\x5A\x81\x5B\x83\x6F\x81\x5B";
constexpr std::string_view kPasswordKey = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

bool isPassword(LPCSTR section, LPCSTR key) {
    const auto trim = [](std::string_view text) {
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    return platform::equalsIgnoreCase(trim(section), kPasswordSection) &&
           platform::equalsIgnoreCase(trim(key), kPasswordKey);
}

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

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int16_t defaultValue, LPCSTR file) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    const std::optional<std::string> value = readProfile(file).value(section, key);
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
    const kernel::IniFile profile = readProfile(file);
    if (!key) {
        const auto keys = profile.keys(section);
        return keys ? copyKeyList(*keys, buffer, bufferSize)
                    : copyOut(fallback, buffer, bufferSize);
    }
    const std::optional<std::string> value = profile.value(section, key);
    return copyOut(value ? std::string_view(*value) : fallback, buffer, bufferSize);
}

// A null value removes the key, a null key the whole section. FALSE, with the
// file left as it was, when the file cannot be read or replaced, when it is
// not a regular file or its permissions forbid writing it, or when the names
// or the value could not be read back as written (line breaks, '=' in a key,
// ']' in a section name, empty names, a name ending in half a character).
//
// The read, the change and the replace hold the file's lock, so that two
// writers at once (two instances, or another program taking the same lock)
// each see the other's change; the lock also makes it safe to clear the
// copies a writer that crashed left behind.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    const std::optional<std::string> path = profilePath(file);
    if (!path || !section) return FALSE;
    const Edit edit = !key ? Edit::RemoveSection : (!value ? Edit::RemoveKey : Edit::Set);
    if (!kernel::IniFile::canStore(section, key ? key : "k", value ? value : "")) return FALSE;

    const std::string target = files::replacedPath(*path);
    const std::optional<kernel::FileLock> lock = kernel::FileLock::acquire(target);
    if (!lock) return FALSE;
    files::removeStaleCopies(target);
    files::FileRead read = files::readWholeFile(target, kMaxProfileBytes);
    if (read.status == files::FileRead::Status::Failed) return FALSE;
    if (read.status == files::FileRead::Status::Read && !read.writable) return FALSE;
    kernel::IniFile profile(std::move(read.bytes));
    bool changed = true;
    switch (edit) {
        case Edit::Set:
            profile.setValue(section, key, value);
            break;
        case Edit::RemoveKey:
            changed = profile.removeKey(section, key);
            break;
        case Edit::RemoveSection:
            changed = profile.removeSection(section);
            break;
    }
    if (!changed) return TRUE;  // nothing to remove: the file stays as it is
    if (!files::replaceFile(target, profile.bytes())) return FALSE;
    traceWrite(edit, file, section, key, value);
    return TRUE;
}
