// What the real-display tests stand the saver on: an X server of their own
// (claimed through its lock file, ended by its process id), optionally a
// window manager or a Wayland compositor inside it, the X tools that drive
// it, and pictures of what the server shows.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace x_host {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The child processes, the program on the PATH and the polled wait of the
// tests' support, which everything here is built on.
using testing_support::findExecutable;
using testing_support::Process;
using testing_support::within;

// An open connection to an X display, closed with the object.
class XConnection {
public:
    explicit XConnection(const std::string& name);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* get() const { return display_; }
    Window root() const { return DefaultRootWindow(display_); }

private:
    Display* display_;
};

// The pixels of a window (0xRRGGBB), as the server shows them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    long count(uint32_t colour) const;
    // Distinct colours other than black.
    std::vector<uint32_t> colours() const;
    // Pixels other than black whose colour is not in `allowed`.
    long countOutside(const std::vector<uint32_t>& allowed) const;
};

// What `window` (the root when none) shows now; empty on failure.
Picture capture(Display* display, Window window = 0);

// The colours of the logo frames' shared colour table (256 entries).
const std::vector<uint32_t>& frameColours();

// True when the picture shows the animation: more than `least` distinct
// colours, all of them the frames' own.
bool showsSprites(const Picture& picture, size_t least = 30);

// A plain top-level X window of one colour, made by the test itself.
class TestWindow {
public:
    enum class Managed { ByTheWindowManager, NotAtAll };  // the latter: override-redirect
    TestWindow(Display* display, int x, int y, int width, int height, uint32_t colour,
               const char* name = "talmir-test-window",
               Managed managed = Managed::ByTheWindowManager);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    Window id() const { return window_; }
    void map();

private:
    Display* display_;
    Window window_;
};

// The top-level windows that are mapped now (children of the root, or for a
// window manager the client windows inside its frames).
std::vector<Window> mappedTopLevels(Display* display);

// Counts the top-level windows that are created and mapped on the display
// from its making on (its own connection, watching the root).
class TopLevelWatch {
public:
    explicit TopLevelWatch(const std::string& display);
    int created() {
        drain();
        return created_;
    }
    int mapped() {
        drain();
        return mapped_;
    }

private:
    void drain();
    XConnection x_;
    int created_ = 0;
    int mapped_ = 0;
};

struct ServerOptions {
    int width = 1024;
    int height = 768;
    std::vector<std::string> extraArguments;  // e.g. "-br"
    // More than one: the X server with its dummy driver, whose RandR outputs
    // make that many monitors of width x height side by side (Xvfb has one).
    int monitors = 1;
};

// An X server on the first free display of :90 to :139, which the test owns.
class XServer {
public:
    // Null (with the reason in `why`) when no display could be had.
    static std::unique_ptr<XServer> start(const ServerOptions& options, std::string& why);
    ~XServer();

    const std::string& display() const { return display_; }
    pid_t pid() const { return process_ ? process_->pid() : -1; }
    std::string logs() const;
    // Runs xdotool with these words against the display; what it printed.
    std::string xdotool(const std::vector<std::string>& words) const;
    // Runs any X client tool to its end (at most 10 s); what it printed.
    std::string runTool(const std::vector<std::string>& argv) const;

private:
    XServer() = default;
    bool tryDisplay(const std::string& server, int number, const ServerOptions& options);
    std::vector<std::string> xvfbArguments(const ServerOptions& options) const;
    std::vector<std::string> dummyArguments(const ServerOptions& options) const;
    bool arrangeMonitors(const ServerOptions& options) const;

    testing_support::TempDir dir_;
    std::string display_;
    std::string xdotool_;
    std::optional<Process> process_;
};

// The window manager, running on the server until the object goes.
class WindowManager {
public:
    static std::unique_ptr<WindowManager> start(const XServer& server, std::string& why);
    ~WindowManager();
    std::string logs() const;

private:
    WindowManager() = default;
    testing_support::TempDir dir_;
    std::optional<Process> process_;
};

// A Wayland compositor shown in a window of the X server (software rendered),
// with its socket in a runtime directory of its own.
class Compositor {
public:
    static std::unique_ptr<Compositor> start(const XServer& server, int width, int height,
                                             std::string& why);
    ~Compositor();

    // What a Wayland client of this compositor needs in its environment.
    std::vector<std::string> clientEnvironment() const;
    pid_t pid() const { return process_ ? process_->pid() : -1; }
    std::string logs() const;
    // Ends the compositor at once, as a crash would, leaving its clients
    // without their display.
    void kill();
    // Kills it if it runs and starts it again on the same socket.
    bool restart(std::string& why);

private:
    Compositor() = default;
    bool launch(std::string& why);
    std::string weston_;
    std::string display_;
    int width_ = 0;
    int height_ = 0;
    testing_support::TempDir runtime_;
    testing_support::TempDir dir_;
    std::string socket_;
    std::optional<Process> process_;
};

}  // namespace x_host
