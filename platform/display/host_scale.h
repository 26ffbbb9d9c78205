// How many host pixels each way a platform pixel takes when the command line
// does not say: what the desktop asks of its own programs, where it asks
// anything, else a rule on the display's rows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::display {

// The desktop's settings the scale is taken from, as found.
struct DesktopScaleSettings {
    // $GDK_SCALE, or null when it is not set.
    const char* gdkScale = nullptr;
    // The X server's resource database (the root window's RESOURCE_MANAGER),
    // empty when there is none.
    std::string_view resources;
};

constexpr int kMaxHostScale = 8;

// GDK_SCALE when it is a whole number from 1 up; else Xft.dpi of the
// resources divided by 96 and rounded, when it is a positive number; else 2
// on a display of 2160 rows or more and 1 below. At most kMaxHostScale.
int defaultHostScale(const DesktopScaleSettings& desktop, int hostRows);

// The scale a backend shows at: `given` (the command line's), else
// defaultHostScale of $GDK_SCALE and the resource database `resources`
// gives, which is asked for only then (reading it may take a connection to
// the X server).
int hostScale(std::optional<int> given, int hostRows,
              const std::function<std::string()>& resources);

}  // namespace platform::display
