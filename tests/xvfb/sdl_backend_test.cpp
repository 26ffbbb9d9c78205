// The saver on a real X server: the sdl backend covers the screen with one
// window, hides the cursor over it, shows the animation, and the saver
// closes on the host's mouse and keyboard.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/scenario.h"
#include "support/temp_dir.h"

#ifdef TALMIR_HAVE_XFIXES
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#endif

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

std::optional<std::string> findExecutable(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// A child process with its own environment; killed if still running when
// the object goes.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
          const std::string& outputFile = "/dev/null") {
        std::vector<std::string> env = testing_support::programEnvironment(extraEnv);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            const int none = open("/dev/null", O_RDONLY);
            if (none >= 0) dup2(none, 0);
            std::vector<char*> args, envp;
            std::vector<std::string> a = argv;
            for (auto& s : a) args.push_back(s.data());
            args.push_back(nullptr);
            for (auto& s : env) envp.push_back(s.data());
            envp.push_back(nullptr);
            execve(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit status once the child has ended within `timeout`, else null.
    std::optional<int> waitFor(Clock::duration timeout) {
        const auto end = Clock::now() + timeout;
        do {
            if (reap()) return status_;
            std::this_thread::sleep_for(10ms);
        } while (Clock::now() < end);
        return reap() ? status_ : std::nullopt;
    }
    bool running() { return !reap(); }
    pid_t pid() const { return pid_; }
    // Asks the child to end and kills it if it has not within `grace`.
    void stop(Clock::duration grace) {
        if (pid_ > 0 && !reap()) ::kill(pid_, SIGTERM);
        waitFor(grace);
        kill();
    }
    void kill() {
        if (pid_ <= 0 || reap()) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = -1;
    }

private:
    bool reap() {
        if (status_) return true;
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a tool to its end (at most 10 s) and returns what it printed.
std::string runTool(const std::vector<std::string>& argv, const std::string& display) {
    testing_support::TempDir dir;
    const std::string out = dir.file("out.txt");
    Child tool(argv, {"DISPLAY=" + display}, out);
    tool.waitFor(10s);
    return testing_support::readFile(out);
}

class OnXServer : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xvfb = findExecutable("Xvfb");
        const auto tool = findExecutable("xdotool");
        if (!xvfb || !tool)
            GTEST_SKIP() << "needs Xvfb and xdotool (packages xvfb, xdotool) on the PATH";
        xdotool_ = *tool;
        for (int n = 90; n <= 99 && !server_; ++n) startServer(*xvfb, n);
        ASSERT_TRUE(server_) << "no X server could be started on :90 to :99\n" << serverLogs_;
    }

    void TearDown() override {
        program_.reset();
        // A server that ends on its own removes its lock file and socket.
        if (server_) server_->stop(2s);
        server_.reset();
    }

    // Xvfb claims a display through its lock file, /tmp/.X<n>-lock, which
    // names the server's process; it ends at once when another server holds
    // the display. The display is ours once the lock names our server and
    // the display answers with our screen. Lock files rather than sockets
    // decide, because they work even where sockets of other servers are
    // out of sight. The server never resets, so every client of the test
    // meets the same server state.
    void startServer(const std::string& xvfb, int n) {
        display_ = ":" + std::to_string(n);
        const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
        server_.emplace(std::vector<std::string>{xvfb, display_, "-screen", "0", size, "-noreset",
                                                 "-nolisten", "tcp"},
                        std::vector<std::string>{}, dir_.file("xvfb.txt"));
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        const std::string ourScreen = std::to_string(kWidth) + " " + std::to_string(kHeight);
        const auto end = Clock::now() + 10s;
        while (Clock::now() < end && server_->running()) {
            if (lockOwner(lock) == server_->pid() &&
                xdotool({"getdisplaygeometry"}).rfind(ourScreen, 0) == 0)
                return;
            std::this_thread::sleep_for(20ms);
        }
        serverLogs_ += display_ + ": " + testing_support::readFile(dir_.file("xvfb.txt")) + "\n";
        server_.reset();
    }

    // The process an X lock file names (-1 when there is none).
    static pid_t lockOwner(const std::string& lock) {
        std::istringstream text(testing_support::readFile(lock));
        long pid = -1;
        return text >> pid ? static_cast<pid_t>(pid) : -1;
    }

    void startSaver() {
        const std::string windir = dir_.file("windows");
        trace_ = dir_.file("trace.txt");
        program_.emplace(std::vector<std::string>{TALMIR_EXE, "--backend=sdl", "--windir=" + windir,
                                                  "--trace=" + trace_, "/s"},
                         std::vector<std::string>{"DISPLAY=" + display_}, dir_.file("output.txt"));
    }

    std::string xdotool(const std::vector<std::string>& words) {
        std::vector<std::string> argv = {xdotool_};
        argv.insert(argv.end(), words.begin(), words.end());
        return runTool(argv, display_);
    }

    // The saver's window, once it is visible (empty when it never is).
    std::string waitForWindow() {
        const auto end = Clock::now() + 10s;
        while (Clock::now() < end && program_->running()) {
            std::istringstream ids(xdotool({"search", "--onlyvisible", "--name", "ZAVK"}));
            std::string id;
            if (ids >> id) return id;
            std::this_thread::sleep_for(100ms);
        }
        return "";
    }

    std::string programOutput() {
        return testing_support::readFile(dir_.file("output.txt")) + "\ntrace:\n" +
               testing_support::readFile(trace_) + "\nX server " + display_ + ":\n" +
               testing_support::readFile(dir_.file("xvfb.txt"));
    }

    // Starts the saver and waits until its window shows, covering the screen.
    void startSaverAndWaitForItsWindow() {
        startSaver();
        const std::string window = waitForWindow();
        ASSERT_FALSE(window.empty()) << "no visible window\n" << programOutput();
        const std::string geometry = xdotool({"getwindowgeometry", window});
        EXPECT_NE(geometry.find("Position: 0,0"), std::string::npos) << geometry;
        EXPECT_NE(geometry.find("Geometry: 1024x768"), std::string::npos) << geometry;
    }

    testing_support::TempDir dir_;
    std::string xdotool_;
    std::string display_;
    std::string trace_;
    std::string serverLogs_;  // what the servers given up on printed
    std::optional<Child> server_;
    std::optional<Child> program_;
};

#ifdef TALMIR_HAVE_XFIXES

class XConnection {
public:
    explicit XConnection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}
    ~XConnection() {
        if (display_) XCloseDisplay(display_);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    Display* get() const { return display_; }

private:
    Display* display_;
};

// True when the cursor shown at the pointer has no visible pixel.
bool cursorIsInvisible(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return false;
    bool invisible = true;
    for (int i = 0; i < image->width * image->height; ++i)
        if ((image->pixels[i] >> 24) & 0xFF) invisible = false;
    XFree(image);
    return invisible;
}

long litPixels(Display* display) {
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return 0;
    long lit = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) lit += (XGetPixel(image, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return lit;
}

template <typename Condition>
bool within(Clock::duration timeout, Condition condition) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

#endif

TEST_F(OnXServer, SaverCoversTheScreenHidesTheCursorAndClosesOnMouseMovement) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
#ifdef TALMIR_HAVE_XFIXES
    XConnection x(display_);
    ASSERT_NE(x.get(), nullptr);
    int eventBase = 0, errorBase = 0;
    ASSERT_TRUE(XFixesQueryExtension(x.get(), &eventBase, &errorBase));
    EXPECT_TRUE(within(5s, [&] { return cursorIsInvisible(x.get()); }))
        << "the X cursor still shows over the saver";
    EXPECT_TRUE(within(5s, [&] { return litPixels(x.get()) > 0; }))
        << "the animation never reached the screen";
#else
    std::printf("libX11/libXfixes development files missing: cursor and picture not checked\n");
#endif
    // The first movement only takes the baseline...
    xdotool({"mousemove", "300", "300"});
    EXPECT_FALSE(program_->waitFor(700ms)) << "closed on the first movement\n" << programOutput();
    // ...a movement of 4 or more pixels from it closes the saver.
    xdotool({"mousemove", "306", "300"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the saver did not close\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

TEST_F(OnXServer, KeyPressClosesTheSaver) {
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    std::this_thread::sleep_for(300ms);  // the keyboard grab is in place once the window shows
    xdotool({"key", "a"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the saver did not close\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

#ifdef TALMIR_HAVE_XFIXES

// The colours of the logo frames' shared table, read from the committed bitmap.
std::vector<uint32_t> frameColours() {
    const std::string bitmap = testing_support::readFile(TALMIR_SOURCE_DIR "/res/logo1001.bmp");
    std::vector<uint32_t> colours;
    for (size_t i = 0; i < 256 && 54 + 4 * i + 2 < bitmap.size(); ++i) {
        const auto* entry = reinterpret_cast<const uint8_t*>(bitmap.data() + 54 + 4 * i);
        colours.push_back((uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | entry[0]);
    }
    return colours;
}

// The distinct colours on the screen besides black; `foreign` counts pixels
// whose colour is not in `allowed`.
std::vector<uint32_t> screenColours(Display* display, const std::vector<uint32_t>& allowed,
                                    long& foreign) {
    std::vector<uint32_t> seen;
    foreign = 0;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (!image) return seen;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = XGetPixel(image, x, y) & 0xFFFFFF;
            if (p == 0) continue;
            if (std::find(allowed.begin(), allowed.end(), p) == allowed.end()) ++foreign;
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        }
    }
    XDestroyImage(image);
    return seen;
}

TEST_F(OnXServer, TheScreenShowsTheLogoFramesInTheirOwnColours) {
    const std::vector<uint32_t> table = frameColours();
    ASSERT_EQ(table.size(), 256u);
    ASSERT_NO_FATAL_FAILURE(startSaverAndWaitForItsWindow());
    XConnection x(display_);
    ASSERT_NE(x.get(), nullptr);
    long foreign = 0;
    std::vector<uint32_t> seen;
    const auto enoughColours = [&] {
        seen = screenColours(x.get(), table, foreign);
        return seen.size() > 50;
    };
    EXPECT_TRUE(within(5s, enoughColours)) << "only " << seen.size() << " colours on the screen";
    EXPECT_EQ(foreign, 0) << "pixels in colours that no frame has";
    xdotool({"key", "a"});
    const auto status = program_->waitFor(10s);
    ASSERT_TRUE(status) << "the saver did not close\n" << programOutput();
    EXPECT_EQ(*status, 0) << programOutput();
}

#endif

}  // namespace
