/*
 * Decides, for each kind of operation, whether the present call must fail, from an optional count
 * of successes left. All functions share one array of counts, built on first use with the
 * environment's list already applied, so later calls change or clear what that list set. Lists are
 * split at commas by parseInto, and applyEntry checks and stores each entry.
 */
#include "core/faults.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <optional>

namespace platform::faults {

namespace {

// The length of this table also sizes the countdowns, which are indexed by the value of Kind. A
// new Kind needs a row here, or its index falls past the end; the order of the rows does not
// matter.
constexpr std::array<std::pair<std::string_view, Kind>, 10> kKindNames{{
    {"globalalloc", Kind::GlobalAlloc},
    {"localalloc", Kind::LocalAlloc},
    {"procinstance", Kind::ProcInstance},
    {"timer", Kind::Timer},
    {"createwindow", Kind::CreateWindow},
    {"registerclass", Kind::RegisterClass},
    {"resource", Kind::Resource},
    {"createpalette", Kind::CreatePalette},
    {"profilereplace", Kind::ProfileReplace},
    {"winhelp", Kind::WinHelp},
}};

// Successes left for each kind; empty when the kind is not armed.
using Countdowns = std::array<std::optional<int>, kKindNames.size()>;

Countdowns& parseInto(Countdowns& countdowns, std::string_view list);

Countdowns& countdowns() {
    // Built at first use, with the environment's faults already armed.
    static Countdowns instance = [] {
        Countdowns initial{};
        // The list is parsed into the local array, because calling countdowns() here would
        // re-enter the initialisation of its own static.
        if (const char* list = std::getenv("TALMIR_FAULTS")) parseInto(initial, list);
        return initial;
    }();
    return instance;
}

std::optional<Kind> kindNamed(std::string_view name) {
    for (const auto& [kindName, kind] : kKindNames)
        if (kindName == name) return kind;
    return std::nullopt;
}

void applyEntry(Countdowns& countdowns, std::string_view entry) {
    const size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return;
    const std::optional<Kind> kind = kindNamed(entry.substr(0, colon));
    const std::string_view count = entry.substr(colon + 1);
    int successes = 0;
    // The number must fill the rest of the entry: "timer:3x" stops early and "timer:" has no
    // digits, so both are ignored, as is "timer:-1" by the sign test.
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), successes);
    if (!kind || error != std::errc{} || end != count.data() + count.size() || successes < 0)
        return;
    countdowns[static_cast<size_t>(*kind)] = successes;
}

Countdowns& parseInto(Countdowns& countdowns, std::string_view list) {
    while (!list.empty()) {
        const size_t comma = list.find(',');
        applyEntry(countdowns, list.substr(0, comma));
        // The last entry has no comma after it; the substr above has then already taken the whole
        // rest.
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return countdowns;
}

}  // namespace

void failAfter(Kind kind, int successes) {
    countdowns()[static_cast<size_t>(kind)] = successes < 0 ? 0 : successes;
}

void clear(Kind kind) {
    countdowns()[static_cast<size_t>(kind)].reset();
}

void clearAll() {
    countdowns().fill(std::nullopt);
}

bool shouldFail(Kind kind) {
    std::optional<int>& left = countdowns()[static_cast<size_t>(kind)];
    if (!left) return false;
    // Each call uses up one success, so an operation should ask once. After a count of 2, two
    // calls return false and the third finds 0, which is left in place so that later calls fail
    // too.
    if (*left > 0) {
        --*left;
        return false;
    }
    return true;
}

void applyFaultList(std::string_view list) {
    // Kinds that the list does not name keep their present counts.
    parseInto(countdowns(), list);
}

}  // namespace platform::faults
