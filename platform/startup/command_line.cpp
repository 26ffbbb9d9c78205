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
// The error messages of --screen and --scale spell out their limits as text, so a changed limit
// needs a changed message.
constexpr uint32_t kMaxScale = 8;

// Carries the line shown to the user from any depth of the option helpers up to parseCommandLine.
struct OptionError {
    std::string message;
};

// The whole text must be one decimal number. "12px" stops before the end, "4294967296" is out of
// range, and "-1", "+1" and an empty text have no digits where they are expected; all of them give
// nullopt.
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

// Never returns, which is why callers use a checked value right after the test without an else.
[[noreturn]] void badValue(std::string_view option, std::string_view value, std::string_view want) {
    throw OptionError{"bad value " + quoted(value) + " for " + std::string(option) + " (" +
                      std::string(want) + ")"};
}

// Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" leaves "480x2" as the
// height, which is refused. The limits are tested on the unsigned values, before the casts to int,
// and nothing is stored unless both sides are good.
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
    // from_chars does not accept a 0x prefix, so it is removed here and only selects the base:
    // "0x1f" gives 31, "1f" is refused because decimal reading stops at the 'f', and "0x" alone
    // leaves an empty text, refused as well.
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

// For options whose value is free text: "--trace=" does have a value, but an empty one, and is
// refused here.
std::string_view nonEmpty(std::string_view option, std::string_view value, const char* what) {
    if (value.empty()) badValue(option, value, what);
    return value;
}

void setBackend(std::string_view name, std::string_view value, CommandLine& line) {
    Config& c = line.config;
    c.backendGiven = true;
    if (value == "sdl")
        c.backend = BackendKind::Sdl;
    else if (value == "headless")
        c.backend = BackendKind::Headless;
    else
        badValue(name, value, "sdl or headless");
}

void setWindowsDirectory(std::string_view name, std::string_view value, CommandLine& line) {
    line.config.windowsDirectory = nonEmpty(name, value, "a directory");
}

void setScreen(std::string_view, std::string_view value, CommandLine& line) {
    parseScreen(value, line.config);
}

void setWindowed(std::string_view, std::string_view, CommandLine& line) {
    line.config.windowed = true;
}

void setDisplay(std::string_view name, std::string_view value, CommandLine& line) {
    if (value == "palette")
        line.config.display = DisplayKind::Palette;
    else if (value == "truecolor")
        line.config.display = DisplayKind::TrueColor;
    else
        badValue(name, value, "palette or truecolor");
}

void setScript(std::string_view name, std::string_view value, CommandLine& line) {
    line.config.scriptPath = nonEmpty(name, value, "a file name");
}

void setTrace(std::string_view name, std::string_view value, CommandLine& line) {
    line.config.tracePath = nonEmpty(name, value, "a file name");
}

void setSnapshot(std::string_view name, std::string_view value, CommandLine& line) {
    line.config.snapshotPath = nonEmpty(name, value, "a file name");
}

void setRunFor(std::string_view name, std::string_view value, CommandLine& line) {
    line.config.runForMs = parseMs(name, value);
}

void setTick(std::string_view name, std::string_view value, CommandLine& line) {
    line.config.startTick = parseMs(name, value);
}

void setScale(std::string_view name, std::string_view value, CommandLine& line) {
    const auto n = parseUnsigned(value);
    if (!n || *n < 1 || *n > kMaxScale) badValue(name, value, "a whole number from 1 to 8");
    line.config.scale = static_cast<int>(*n);
}

void setWindowId(std::string_view name, std::string_view value, CommandLine& line) {
    const auto id = parseWindowId(value);
    if (!id) badValue(name, value, "an X window: decimal or 0x hexadecimal");
    line.config.hostWindow = *id;
}

void setRoot(std::string_view, std::string_view, CommandLine& line) {
    line.config.hostWindow = rootOrDaemonWindow();
}

void askHelp(std::string_view, std::string_view, CommandLine& line) {
    line.action = CommandLine::Action::Help;
}

void askVersion(std::string_view, std::string_view, CommandLine& line) {
    line.action = CommandLine::Action::Version;
}

using Takes = Option::Takes;
using Spelling = Option::Spelling;

constexpr Option kOptions[] = {
    {"--backend", Takes::Value, Spelling::TwoDashes, "--backend=sdl|headless",
     "where the screen is shown (default: sdl when\n"
     "DISPLAY or WAYLAND_DISPLAY is set, else headless)",
     setBackend},
    {"--windir", Takes::Value, Spelling::TwoDashes, "--windir=DIR",
     "the Windows directory (control.ini, the instance lock)", setWindowsDirectory},
    {"--screen", Takes::Value, Spelling::TwoDashes, "--screen=WxH", "the screen size", setScreen},
    {"--windowed", Takes::Nothing, Spelling::TwoDashes, "--windowed",
     "sdl: a normal window instead of the full screen", setWindowed},
    {"--display", Takes::Value, Spelling::TwoDashes, "--display=palette|truecolor",
     "the display device (default palette)", setDisplay},
    {"--script", Takes::Value, Spelling::TwoDashes, "--script=FILE",
     "headless: the input script (- for standard input)", setScript},
    {"--trace", Takes::Value, Spelling::TwoDashes, "--trace=FILE", "write the event trace",
     setTrace},
    {"--snapshot", Takes::Value, Spelling::TwoDashes, "--snapshot=FILE",
     "write the screen as PNG when the program ends", setSnapshot},
    {"--run-for", Takes::Value, Spelling::TwoDashes, "--run-for=MS",
     "headless: stop after MS ms of virtual time", setRunFor},
    {"--tick", Takes::Value, Spelling::TwoDashes, "--tick=N",
     "headless: the tick count at start (default 0)", setTick},
    {"--scale", Takes::Value, Spelling::TwoDashes, "--scale=N",
     "sdl: show each pixel as N x N (default: GDK_SCALE,\n"
     "else Xft.dpi / 96, else 2 from 2160 rows up, else 1)",
     setScale},
    {"--window-id", Takes::ValueOrNextWord, Spelling::OneDashToo,
     "--window-id=ID, --window-id ID, -window-id ID",
     "module mode: draw into the X window ID (decimal or\n"
     "0x hexadecimal) of a screen-saver daemon",
     setWindowId},
    {"--root", Takes::Nothing, Spelling::OneDashToo, "--root, -root",
     "module mode: draw into $XSCREENSAVER_WINDOW, else\n"
     "into the root window",
     setRoot},
    {"--help", Takes::Nothing, Spelling::TwoDashes, "--help, --version",
     "print this or the version, and exit", askHelp},
    {"--version", Takes::Nothing, Spelling::TwoDashes, "", "", askVersion},
};

const Option* findOption(std::string_view name) {
    for (const Option& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

// A word's "--name" part, before any "=VALUE".
std::string_view nameOf(std::string_view word) {
    return word.substr(0, word.find('='));
}

// One "--name[=value]" word.
void applyOption(std::string_view word, CommandLine& line) {
    const size_t equals = word.find('=');
    const std::string_view name = word.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view value = hasValue ? word.substr(equals + 1) : std::string_view{};
    const Option* option = findOption(name);
    if (!option) throw OptionError{"unknown option " + quoted(word)};
    if (option->takes == Takes::Nothing && hasValue)
        throw OptionError{"option " + std::string(name) + " takes no value"};
    if (option->takes != Takes::Nothing && !hasValue)
        throw OptionError{"option " + std::string(name) + " needs a value"};
    option->apply(name, value, line);
}

// A screen-saver daemon's single-dash form of an option ("-root",
// "-window-id ID", "-window-id=ID"); other single-dash words (-s, -c, and
// "-root=1", since -root takes no value) stay argument text.
bool isDaemonForm(std::string_view word) {
    if (!word.starts_with("-") || word.starts_with("--")) return false;
    const Option* option = findOption("-" + std::string(nameOf(word)));
    if (!option || option->spelling != Spelling::OneDashToo) return false;
    return option->takes != Takes::Nothing || word.find('=') == std::string_view::npos;
}

// The option at `at` as one "--name[=value]" word: a value that may come as
// the next word does so when the word has none, and `at` then moves onto it.
std::string optionWord(const std::vector<std::string>& words, size_t& at) {
    std::string word = words[at];
    if (!word.starts_with("--")) word.insert(0, "-");
    const Option* option = findOption(word);
    if (option && option->takes == Takes::ValueOrNextWord && at + 1 < words.size())
        word += "=" + words[++at];
    return word;
}

// An option's rows in --help: its forms from column 2, its help at column
// 27, or two blanks after longer forms, or on the next line where that
// would run past 79 columns.
constexpr size_t kHelpColumn = 27;
constexpr size_t kLineWidth = 79;

void appendUsageRows(const Option& option, std::string& text) {
    std::string_view help = option.help;
    const std::string_view first = help.substr(0, help.find('\n'));
    std::string row = "  " + std::string(option.usage);
    if (row.size() + 2 <= kHelpColumn)
        row.resize(kHelpColumn, ' ');
    else if (row.size() + 2 + first.size() <= kLineWidth)
        row += "  ";
    else
        row += "\n" + std::string(kHelpColumn, ' ');
    text += row;
    for (size_t lineStart = 0;;) {
        const size_t end = help.find('\n', lineStart);
        text += std::string(help.substr(lineStart, end - lineStart)) + "\n";
        if (end == std::string_view::npos) break;
        text += std::string(kHelpColumn, ' ');
        lineStart = end + 1;
    }
}

}  // namespace

std::span<const Option> platformOptions() {
    return kOptions;
}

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
            if (!word.starts_with("--") && !isDaemonForm(word)) break;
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
    std::string text =
        "usage: talmir [PLATFORM OPTIONS] [--] [ARGUMENT TEXT]\n"
        "\n"
        "The argument text goes to the program: /s runs the saver, /c its settings.\n"
        "\n";
    for (const Option& option : kOptions)
        if (!option.usage.empty()) appendUsageRows(option, text);
    return text;
}

}  // namespace platform::startup
