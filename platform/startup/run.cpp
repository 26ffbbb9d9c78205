#include "startup/run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "core/clock.h"
#include "core/cp932.h"
#include "core/diagnostics.h"
#include "core/display_lost.h"
#include "core/file_replace.h"
#include "core/run_stopped.h"
#include "core/trace.h"
#include "display/backend.h"
#include "display/headless.h"
#include "display/script.h"
#ifdef __EMSCRIPTEN__
#include "display/web.h"
#else
#include "display/backend_library.h"
#include "display/wayland_backend.h"
#include "display/x11_backend.h"
#endif
#include "gdi/screen.h"
#include "gdi/state.h"
#include "kernel/module.h"
#include "kernel/windows_directory.h"
#include "startup/compose_cache.h"
#include "startup/instance_lock.h"
#include "user/internal.h"
#include "user/state.h"

namespace platform::startup {

namespace {

// What the other instance's handle looks like to the second one.
constexpr uint16_t kOtherInstance = 0x0002;

struct CannotStart {
    std::string message;
};

// A script is a few lines; anything past this is not one (a device such as
// /dev/zero, a file given by mistake) and is refused before it fills memory.
constexpr size_t kMaxScriptBytes = 4 << 20;

enum class ReadOutcome { Read, Failed, TooLarge };

ReadOutcome readAll(const std::string& path, std::string* out) {
    FILE* file = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!file) return ReadOutcome::Failed;
    char buffer[4096];
    size_t n;
    ReadOutcome outcome = ReadOutcome::Read;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (out->size() + n > kMaxScriptBytes) {
            outcome = ReadOutcome::TooLarge;
            break;
        }
        out->append(buffer, n);
    }
    if (outcome == ReadOutcome::Read && std::ferror(file)) outcome = ReadOutcome::Failed;
    if (file != stdin) std::fclose(file);
    return outcome;
}

std::optional<display::Script> readScript(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string text;
    const ReadOutcome read = readAll(path, &text);
    if (read == ReadOutcome::TooLarge)
        throw CannotStart{"the script \"" + path + "\" is larger than " +
                          std::to_string(kMaxScriptBytes >> 20) + " MiB"};
    if (read == ReadOutcome::Failed) throw CannotStart{"cannot read the script \"" + path + "\""};
    display::ScriptParseResult parsed = display::parseScript(text);
    if (!parsed.ok()) throw CannotStart{"script \"" + path + "\", " + parsed.error};
    return std::move(parsed.script);
}

const std::string& makeWindowsDirectory(const Config& config) {
    const std::string directory = chooseWindowsDirectory(config);
    // Readable by its owner only: it holds the password's stored form.
    if (!files::makePrivateDirectory(directory))
        throw CannotStart{"cannot make the Windows directory \"" + directory + "\""};
    kernel::setWindowsDirectory(directory);
    return kernel::windowsDirectory();
}

display::InputSink userInput() {
    return {user::queueInput, user::cursorPosition};
}

struct ScreenSize {
    int width;
    int height;
    std::string session;  // the display session; empty when headless
};

void announceEndlessRun(const Config& config) {
    const char* why = config.backendGiven ? "running headless"
                                          : "no display found (DISPLAY and WAYLAND_DISPLAY are "
                                            "unset), running headless";
    std::fprintf(stderr,
                 "talmir: %s in real time until the program ends; stop it with Ctrl+C or "
                 "kill %ld\n",
                 why, static_cast<long>(getpid()));
}

// The argument texts that start the saver itself; every other one opens its
// configuration dialog, which the sdl backend shows in a normal window.
[[maybe_unused]] bool startsTheSaver(const std::string& argumentText) {
    for (const char* text : {"/s", "-s", "s"})
        if (lstrcmpi(argumentText.c_str(), text) == 0) return true;
    return false;
}

// The backend first: the sdl one learns the screen's size from the host.
ScreenSize installBackend(const Config& config, const std::string& argumentText,
                          std::optional<display::Script> script) {
    if (config.backend == BackendKind::Headless) {
        using Pace = display::HeadlessBackend::Pace;
        // Nothing but the program ends such a run: it keeps to real time,
        // and says how to end it.
        const bool endless = !script && !config.runForMs;
        if (endless) announceEndlessRun(config);
        display::installBackend(std::make_unique<display::HeadlessBackend>(
            std::move(script), config.runForMs, userInput(),
            endless ? Pace::RealTime : Pace::Immediate));
        return {config.screenWidth, config.screenHeight, ""};
    }
#ifdef __EMSCRIPTEN__
    // On the web the host's display is the page, which shows both modes alike.
    (void)argumentText;
    std::optional<display::WebScreen> size;
    if (config.screenGiven) size = display::WebScreen{config.screenWidth, config.screenHeight};
    display::WebStart web = display::startWebBackend(size, userInput());
    if (!web.backend) throw CannotStart{"there is no page to show the screen in"};
    display::installBackend(std::move(web.backend));
    return {web.width, web.height, "web"};
#else
    display::SdlOptions options;
    options.windowed = config.windowed || !startsTheSaver(argumentText);
    if (options.windowed || config.screenGiven) {
        options.width = config.screenWidth;
        options.height = config.screenHeight;
    }
    options.title = std::string(kernel::moduleDescription());
    options.hostWindow = config.hostWindow;
    options.scale = config.scale;
    options.display = config.display;
    options.sink = userInput();
    useComposeCache();
    // On an X server the saver and its modules go by Xlib alone, on a Wayland
    // compositor the saver has a window of its own; the rest, and a display
    // neither can draw on, go through SDL.
    std::optional<display::SdlStart> own = display::startX11Backend(options);
    if (!own) {
        display::SdlStart wayland = display::startWaylandSaver(options);
        if (wayland.backend) own = std::move(wayland);
    }
    display::SdlStart sdl = own ? std::move(*own) : display::startSdlFromLibrary(options);
    if (!sdl.backend) throw CannotStart{};  // the backend or the library has said why
    display::installBackend(std::move(sdl.backend));
    return {sdl.width, sdl.height, sdl.session};
#endif
}

HINSTANCE previousInstance(const std::string& windowsDirectory, const std::string& session) {
    // A runtime directory that is not an absolute path is to be ignored.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string path =
        instanceLockPath(windowsDirectory, session, runtime && *runtime == '/' ? runtime : "");
    return acquireInstanceLock(path) == InstanceLock::HeldByAnother ? HINSTANCE{kOtherInstance}
                                                                    : HINSTANCE{};
}

void writeRequestedSnapshot(const Config& config) {
    if (!config.snapshotPath.empty() &&
        !gdi::writeSnapshot(gdi::screen(), config.snapshotPath.c_str()))
        reportOutputFailure("cannot write the snapshot \"" + config.snapshotPath + "\"");
}

// The last act of every run that started: the trace ends, and a snapshot or
// a trace that could not be written turns the status into a failure.
int endRun(const Config& config, int status) {
    if (!trace::close())
        reportOutputFailure("cannot write all of the trace \"" + config.tracePath + "\"");
    return anyOutputFailed() ? kOutputFailedStatus : status;
}

int startAndRun(const Config& config, const std::string& argumentText, EntryFunction entry) {
    const auto cmdLine = utf8ToCp932(argumentText);
    if (!cmdLine) throw CannotStart{"the argument text has characters code page 932 cannot hold"};
    std::optional<display::Script> script = readScript(config.scriptPath);
    const std::string& windowsDirectory = makeWindowsDirectory(config);
    if (!trace::open(config.tracePath))
        throw CannotStart{"cannot write the trace \"" + config.tracePath + "\""};
    const ScreenSize size = installBackend(config, argumentText, std::move(script));
    gdi::createScreen(size.width, size.height, config.display);
    // The screen starts as the desktop; the saver's window covers it at once,
    // the dialogs of configuration mode stand on it.
    user::paintDesktop(Region(gdi::screen().bounds()));
    trace::Event("start").utf8("cmdline", argumentText);
    // In module mode the daemon decides what runs (its preview and its saver
    // may run at once): no lock.
    const HINSTANCE previous =
        config.hostWindow ? HINSTANCE{} : previousInstance(windowsDirectory, size.session);
    std::vector<char> text(cmdLine->begin(), cmdLine->end());
    text.push_back('\0');
    int status;
    try {
        status = entry(HINSTANCE{kernel::kProgramInstance}, previous, text.data(), SW_SHOWNORMAL);
    } catch (const RunStopped&) {
        writeRequestedSnapshot(config);
        trace::Event("stopped");
        return endRun(config, kStoppedStatus);
    } catch (const DisplayLost& lost) {
        reportError(lost.why);
        writeRequestedSnapshot(config);
        trace::Event("display-lost");
        return endRun(config, kDisplayLostStatus);
    }
    writeRequestedSnapshot(config);
    trace::Event("exit").num("code", status);
    return endRun(config, status);
}

}  // namespace

void startClock(const Config& config) {
    if (config.backend == BackendKind::Headless)
        clock().configure(Clock::Mode::Virtual, config.startTick);
    else
        clock().configure(Clock::Mode::Real, 0);
}

std::string chooseWindowsDirectory(const Config& config) {
    if (!config.windowsDirectory.empty()) return config.windowsDirectory;
    if (const char* dir = std::getenv("TALMIR_WINDIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/talmir";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/talmir";
    return ".talmir";
}

int runProgram(const Config& config, const std::string& argumentText, EntryFunction entry) {
    forgetOutputFailures();
    try {
        return startAndRun(config, argumentText, entry);
    } catch (const CannotStart& e) {
        if (!e.message.empty()) reportError(e.message);
        trace::close();
        return kCannotStartStatus;
    }
}

}  // namespace platform::startup
