/*
 * Picks a whole-number display scale from the first source that gives a usable one: the caller's
 * value, the GDK_SCALE text, the Xft.dpi resource, then the row count. The text parsers return
 * nullopt for input they cannot use, and that is what moves the choice on to the next source.
 */
#include "display/host_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace platform::display {

namespace {

constexpr double kBaseDpi = 96;
constexpr int kLargeScreenRows = 2160;

std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// The whole trimmed text has to be the number: "2.5" and "0" give nullopt, as does a number too
// big for int, while "20" is cut to 8.
std::optional<int> wholeScale(std::string_view text) {
    text = trimmed(text);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || n < 1) return std::nullopt;
    return std::min(n, kMaxHostScale);
}

// The value of the resource `name` (an exact name, not a pattern); the last
// line wins, as it would when the database is loaded.
std::optional<std::string_view> resource(std::string_view database, std::string_view name) {
    std::optional<std::string_view> value;
    while (!database.empty()) {
        const size_t end = std::min(database.find('\n'), database.size());
        const std::string_view line = trimmed(database.substr(0, end));
        // The min covers a last line without a newline, where end + 1 would pass the end of the
        // text.
        database.remove_prefix(std::min(end + 1, database.size()));
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || trimmed(line.substr(0, colon)) != name) continue;
        value = trimmed(line.substr(colon + 1));
    }
    return value;
}

std::optional<int> dpiScale(std::string_view text) {
    double dpi = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(dpi) || dpi <= 0)
        return std::nullopt;
    // 144 dpi is 1.5 and rounds to 2, 120 is 1.25 and gives 1, and 40 rounds to 0, which the clamp
    // lifts to 1. Clamping comes before the cast, so that a huge dpi cannot overflow int.
    const double scale = std::round(dpi / kBaseDpi);
    return static_cast<int>(std::clamp(scale, 1.0, double(kMaxHostScale)));
}

}  // namespace

int defaultHostScale(const DesktopScaleSettings& desktop, int hostRows) {
    if (desktop.gdkScale) {
        if (const auto scale = wholeScale(desktop.gdkScale)) return *scale;
    }
    if (const auto dpi = resource(desktop.resources, "Xft.dpi")) {
        if (const auto scale = dpiScale(*dpi)) return *scale;
    }
    return hostRows >= kLargeScreenRows ? 2 : 1;
}

int hostScale(std::optional<int> given, int hostRows,
              const std::function<std::string()>& resources) {
    // A given scale is returned as it is, without the kMaxHostScale limit.
    if (given) return *given;
    const std::string database = resources();
    return defaultHostScale({std::getenv("GDK_SCALE"), database}, hostRows);
}

}  // namespace platform::display
