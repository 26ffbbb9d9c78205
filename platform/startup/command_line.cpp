#include "startup/command_line.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace platform::startup {

namespace {

// The largest screen side: the platform's coordinates are 16-bit, and a
// screen must fit in memory without trouble.
constexpr int kMaxScreenSide = 8192;
constexpr uint32_t kMaxScale = 8;

struct OptionError {
    std::string message;
};

std::optional<uint32_t> parseUnsigned(std::string_view text) {
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

[[noreturn]] void badValue(std::string_view option, std::string_view value, std::string_view want) {
    throw OptionError{"bad value " + quoted(value) + " for " + std::string(option) + " (" +
                      std::string(want) + ")"};
}

void parseScreen(std::string_view value, Config& c) {
    const size_t x = value.find('x');
    const auto width =
        x == std::string_view::npos ? std::nullopt : parseUnsigned(value.substr(0, x));
    const auto height =
        x == std::string_view::npos ? std::nullopt : parseUnsigned(value.substr(x + 1));
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxScreenSide ||
        *height > kMaxScreenSide)
        badValue("--screen", value, "WIDTHxHEIGHT, each 1 to 8192");
    c.screenWidth = static_cast<int>(*width);
    c.screenHeight = static_cast<int>(*height);
    c.screenGiven = true;
}

uint32_t parseMs(std::string_view option, std::string_view value) {
    const auto n = parseUnsigned(value);
    if (!n) badValue(option, value, "a number from 0 to 4294967295");
    return *n;
}

// An X window: decimal, or hexadecimal after 0x; never 0.
std::optional<uint32_t> parseWindowId(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (text.empty() || ec != std::errc{} || ptr != end || value == 0) return std::nullopt;
    return value;
}

// --root: the window the daemon names in XSCREENSAVER_WINDOW, else the root.
uint32_t rootOrDaemonWindow() {
    const char* named = std::getenv("XSCREENSAVER_WINDOW");
    if (!named || !*named) return 0;
    const auto id = parseWindowId(named);
    if (!id)
        throw OptionError{"bad value " + quoted(named) +
                          " of XSCREENSAVER_WINDOW (an X window: decimal or 0x hexadecimal)"};
    return *id;
}

std::string_view nonEmpty(std::string_view option, std::string_view value, const char* what) {
    if (value.empty()) badValue(option, value, what);
    return value;
}

// One "--name[=value]" word.
void applyOption(std::string_view word, CommandLine& line) {
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? word.substr(equals + 1) : std::string_view{};
    Config& c = line.config;
    auto needsValue = [&] {
        if (!hasValue) throw OptionError{"option " + std::string(name) + " needs a value"};
    };
    auto takesNone = [&] {
        if (hasValue) throw OptionError{"option " + std::string(name) + " takes no value"};
    };
    if (name == "--scale") {
        needsValue();
        const auto n = parseUnsigned(value);
        if (!n || *n < 1 || *n > kMaxScale) badValue(name, value, "a whole number from 1 to 8");
        c.scale = static_cast<int>(*n);
    } else if (name == "--window-id") {
        needsValue();
        const auto id = parseWindowId(value);
        if (!id) badValue(name, value, "an X window: decimal or 0x hexadecimal");
        c.hostWindow = *id;
    } else if (name == "--root") {
        takesNone();
        c.hostWindow = rootOrDaemonWindow();
    } else if (name == "--backend") {
        needsValue();
        c.backendGiven = true;
        if (value == "sdl")
            c.backend = BackendKind::Sdl;
        else if (value == "headless")
            c.backend = BackendKind::Headless;
        else
            badValue(name, value, "sdl or headless");
    } else if (name == "--windir") {
        needsValue();
        c.windowsDirectory = nonEmpty(name, value, "a directory");
    } else if (name == "--screen") {
        needsValue();
        parseScreen(value, c);
    } else if (name == "--windowed") {
        takesNone();
        c.windowed = true;
    } else if (name == "--display") {
        needsValue();
        if (value == "palette")
            c.display = DisplayKind::Palette;
        else if (value == "truecolor")
            c.display = DisplayKind::TrueColor;
        else
            badValue(name, value, "palette or truecolor");
    } else if (name == "--script") {
        needsValue();
        c.scriptPath = nonEmpty(name, value, "a file name");
    } else if (name == "--trace") {
        needsValue();
        c.tracePath = nonEmpty(name, value, "a file name");
    } else if (name == "--snapshot") {
        needsValue();
        c.snapshotPath = nonEmpty(name, value, "a file name");
    } else if (name == "--run-for") {
        needsValue();
        c.runForMs = parseMs(name, value);
    } else if (name == "--tick") {
        needsValue();
        c.startTick = parseMs(name, value);
    } else if (name == "--help") {
        takesNone();
        line.action = CommandLine::Action::Help;
    } else if (name == "--version") {
        takesNone();
        line.action = CommandLine::Action::Version;
    } else {
        throw OptionError{"unknown option " + quoted(word)};
    }
}

// The options a screen-saver daemon gives its programs, in the single-dash
// form that those programs take; other single-dash words (-s, -c) stay
// argument text.
bool isDaemonOption(std::string_view word) {
    return word == "-root" || word == "-window-id" || word.starts_with("-window-id=");
}

// The option at `at` as one "--name[=value]" word: a daemon's window id may
// come as the next word, and `at` then moves onto it.
std::string optionWord(const std::vector<std::string>& words, size_t& at) {
    std::string word = words[at];
    if (!word.starts_with("--")) word.insert(0, "-");
    if (word == "--window-id" && at + 1 < words.size()) word += "=" + words[++at];
    return word;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& words, const Config& defaults,
                             bool displayReachable) {
    CommandLine line;
    line.config = defaults;
    line.config.backend = displayReachable ? BackendKind::Sdl : BackendKind::Headless;
    size_t at = 0;
    try {
        for (; at < words.size(); ++at) {
            const std::string& word = words[at];
            if (word == "--") {
                ++at;
                break;
            }
            if (!word.starts_with("--") && !isDaemonOption(word)) break;
            applyOption(optionWord(words, at), line);
        }
    } catch (const OptionError& e) {
        line.error = e.message;
        return line;
    }
    for (size_t first = at; at < words.size(); ++at) {
        if (at > first) line.argumentText += ' ';
        line.argumentText += words[at];
    }
    if (line.config.hostWindow) {
        // A daemon runs its modules with no argument text: it means the saver.
        if (line.config.backendGiven && line.config.backend != BackendKind::Sdl) {
            line.error = "--window-id and --root need the sdl backend";
            return line;
        }
        line.config.backend = BackendKind::Sdl;
        if (line.argumentText.empty()) line.argumentText = "/s";
    }
    return line;
}

std::string usageText() {
    return "usage: talmir [PLATFORM OPTIONS] [--] [ARGUMENT TEXT]\n"
           "\n"
           "The argument text goes to the program: /s runs the saver, /c its settings.\n"
           "\n"
           "  --backend=sdl|headless   where the screen is shown (default: sdl when\n"
           "                           DISPLAY or WAYLAND_DISPLAY is set, else headless)\n"
           "  --windir=DIR             the Windows directory (control.ini, the instance lock)\n"
           "  --screen=WxH             the screen size\n"
           "  --windowed               sdl: a normal window instead of the full screen\n"
           "  --display=palette|truecolor  the display device (default palette)\n"
           "  --script=FILE            headless: the input script (- for standard input)\n"
           "  --trace=FILE             write the event trace\n"
           "  --snapshot=FILE          write the screen as PNG when the program ends\n"
           "  --run-for=MS             headless: stop after MS ms of virtual time\n"
           "  --tick=N                 headless: the tick count at start (default 0)\n"
           "  --scale=N                sdl: show each pixel as N x N (default: GDK_SCALE,\n"
           "                           else Xft.dpi / 96, else 2 from 2160 rows up, else 1)\n"
           "  --window-id=ID, --window-id ID, -window-id ID\n"
           "                           module mode: draw into the X window ID (decimal or\n"
           "                           0x hexadecimal) of a screen-saver daemon\n"
           "  --root, -root            module mode: draw into $XSCREENSAVER_WINDOW, else\n"
           "                           into the root window\n"
           "  --help, --version        print this or the version, and exit\n";
}

}  // namespace platform::startup
