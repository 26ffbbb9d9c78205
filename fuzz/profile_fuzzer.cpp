// The profile parser and editor: any file, then a run of edits. After each
// edit, what was written reads back, every other key keeps its value, and the
// bytes outside the one place the edit touched stay as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <utility>
#include <vector>

#include "core/cp932.h"
#include "fuzz/invariant.h"
#include "kernel/ini_file.h"

namespace {

using platform::equalsIgnoreCase;
using platform::kernel::IniFile;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool sameName(std::string_view a, std::string_view b) {
    return equalsIgnoreCase(trimmed(a), trimmed(b));
}

using fuzzing::broken;

struct Probe {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// Bytes that differ between the two files: what remains of the longer one
// once their common start and common end are taken away.
size_t changedBytes(const std::string& before, const std::string& after, bool inBefore) {
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return (inBefore ? before.size() : after.size()) - prefix - suffix;
}

// Whether every probed key but `key` of `section` still reads as it did.
bool otherKeysKept(const IniFile& file, const std::vector<Probe>& probes,
                   const std::string& section, const std::string& key) {
    for (const Probe& p : probes)
        if (!(sameName(p.section, section) && sameName(p.key, key)) &&
            file.value(p.section, p.key) != p.value)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    IniFile file(input.ConsumeRandomLengthString(4096));
    std::vector<Probe> probes;

    while (input.remaining_bytes() > 0) {
        const int edit = input.ConsumeIntegralInRange(0, 3);
        const std::string section = input.ConsumeRandomLengthString(24);
        const std::string key = input.ConsumeRandomLengthString(24);
        const std::string value = input.ConsumeRandomLengthString(24);
        probes.push_back({section, key, {}});
        for (Probe& p : probes) p.value = file.value(p.section, p.key);
        const std::string before = file.bytes();
        const std::optional<std::string> old = file.value(section, key);

        switch (edit) {
            case 0:
            case 1: {
                if (!IniFile::canStore(section, key, value)) continue;
                file.setValue(section, key, value);
                if (file.value(section, key) != std::string(trimmed(value)))
                    broken("a value set does not read back");
                // Only the old value's bytes may be gone.
                if (changedBytes(before, file.bytes(), true) > (old ? old->size() : 0))
                    broken("a write changed bytes other than the value's");
                if (!otherKeysKept(file, probes, section, key))
                    broken("a write changed another key");
                break;
            }
            case 2: {
                if (!IniFile::canStore(section, key, "")) continue;
                const bool removed = file.removeKey(section, key);
                if (removed != old.has_value()) broken("removeKey reports wrongly");
                if (changedBytes(before, file.bytes(), false) != 0)
                    broken("removing a key added bytes");
                if (!otherKeysKept(file, probes, section, key))
                    broken("removing a key changed another key");
                break;
            }
            case 3: {
                if (!IniFile::canStore(section, "k", "")) continue;
                const bool hadSection = file.keys(section).has_value();
                if (file.removeSection(section) != hadSection)
                    broken("removeSection reports wrongly");
                if (changedBytes(before, file.bytes(), false) != 0)
                    broken("removing a section added bytes");
                for (const Probe& p : probes)
                    if (!sameName(p.section, section) && file.value(p.section, p.key) != p.value)
                        broken("removing a section changed another section");
                break;
            }
        }
        // What is read is the same whether the file is parsed afresh or kept.
        const IniFile reread(file.bytes());
        for (const Probe& p : probes)
            if (reread.value(p.section, p.key) != file.value(p.section, p.key))
                broken("a file reads differently once parsed afresh");
    }
    return 0;
}
