/*
 * Starts the programs a test needs (an X server, a window manager, a Wayland compositor) as child
 * processes, and reads back what the server's screen shows. XServer comes first: the other two
 * take its display name and join it through their environment. Each start function waits until its
 * program is seen to work, and returns null with the reason in `why` otherwise. The output of each
 * program goes to a file in a directory of its object, which logs() reads. The Xlib helpers work
 * on a connection the caller owns, so that connection must outlive them.
 */
#include "x_host.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/scenario.h"

namespace x_host {

// A failed connection is kept as null instead of being reported here, so callers test get() before
// they use it.
XConnection::XConnection(const std::string& name) : display_(XOpenDisplay(name.c_str())) {}

// XCloseDisplay does not take null, which is what a failed open left behind.
XConnection::~XConnection() {
    if (display_) XCloseDisplay(display_);
}

long Picture::count(uint32_t colour) const {
    return std::count(pixels.begin(), pixels.end(), colour);
}

// The distinct colours other than black, in the order they are first met. One bit for each 24-bit
// value keeps this linear in the pixels, however many colours there are. A pixel is used as an
// index, so its top byte must be zero, as capture() leaves it.
std::vector<uint32_t> Picture::colours() const {
    std::vector<bool> seen(1 << 24);
    std::vector<uint32_t> found;
    for (uint32_t p : pixels)
        if (p != 0 && !seen[p]) {
            seen[p] = true;
            found.push_back(p);
        }
    return found;
}

// Counts the pixels whose colour is neither black nor in `allowed`. Black always passes, so an
// empty list makes this the number of pixels that are not black.
long Picture::countOutside(const std::vector<uint32_t>& allowed) const {
    std::vector<bool> ok(1 << 24);
    for (uint32_t c : allowed) ok[c & 0xFFFFFF] = true;
    ok[0] = true;
    return std::count_if(pixels.begin(), pixels.end(), [&](uint32_t p) { return !ok[p]; });
}

// Reads a window, or the whole screen when `window` is 0, into rows from the top without padding.
// When a request fails, the picture comes back without pixels, so callers should check its size or
// expect some colour in it.
Picture capture(Display* display, Window window) {
    Picture picture;
    if (!window) window = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return picture;
    // The server refuses this request for a window that is not viewable or that reaches beyond the
    // screen, so the window must be mapped and wholly on the screen.
    XImage* image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    // XGetPixel hides the image's byte order and row padding. The mask drops the bits above the 24
    // of colour, on which the lookup tables of Picture rely.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return picture;
}

// The colours of the bitmap's palette, read once and kept for the whole run. The table stays empty
// if the file is too short to hold an entry, and showsSprites() is then false for every picture.
const std::vector<uint32_t>& frameColours() {
    static const std::vector<uint32_t> colours = [] {
        const std::string bitmap = testing_support::readFile(TALMIR_SOURCE_DIR "/res/logo1001.bmp");
        std::vector<uint32_t> table;
        // Entry i starts at byte 54 + 4 * i, so entry 2 starts at 62. The bound asks for its third
        // byte, 64, to exist, which also ends the loop early in a shorter file.
        for (size_t i = 0; i < 256 && 54 + 4 * i + 2 < bitmap.size(); ++i) {
            const auto* entry = reinterpret_cast<const uint8_t*>(bitmap.data() + 54 + 4 * i);
            // A bitmap stores blue, green, red; they are turned round to match the 0xRRGGBB of a
            // captured pixel.
            table.push_back((uint32_t(entry[2]) << 16) | (uint32_t(entry[1]) << 8) | entry[0]);
        }
        return table;
    }();
    return colours;
}

// Both halves are needed: a black screen has no foreign colour but too few colours, while a window
// of another colour beside the sprites fails the second test. The count must exceed `least`, not
// merely reach it.
bool showsSprites(const Picture& picture, size_t least) {
    return picture.colours().size() > least && picture.countOutside(frameColours()) == 0;
}

TestWindow::TestWindow(Display* display, int x, int y, int width, int height, uint32_t colour,
                       const char* name, Managed managed)
    : display_(display) {
    // The colour is the window's background, so the server paints it by itself and the test needs
    // no event loop to redraw it.
    window_ =
        XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height, 0, 0, colour);
    // This has to be set before the window is mapped, since the server looks at it then to decide
    // whether the request goes to the window manager.
    if (managed == Managed::NotAtAll) {
        XSetWindowAttributes attributes;
        attributes.override_redirect = True;
        XChangeWindowAttributes(display, window_, CWOverrideRedirect, &attributes);
    }
    XStoreName(display, window_, name);
}

TestWindow::~TestWindow() {
    XDestroyWindow(display_, window_);
    XFlush(display_);
}

// Only sends the request. Under a window manager the window appears when that program has handled
// it, so callers poll the screen or wait.
void TestWindow::map() {
    XMapRaised(display_, window_);
    XFlush(display_);
}

// The viewable direct children of the root, from the bottom of the stack to the top. Under a
// window manager that puts windows into frames, these are the frames and not the clients' own
// windows.
std::vector<Window> mappedTopLevels(Display* display) {
    std::vector<Window> found;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
            found.push_back(children[i]);
    }
    if (children) XFree(children);
    return found;
}

TopLevelWatch::TopLevelWatch(const std::string& display) : x_(display) {
    if (!x_.get()) return;
    XSelectInput(x_.get(), x_.root(), SubstructureNotifyMask);
    // Waits until the server has taken the selection, so that a window another client creates
    // after the constructor returns is not missed.
    XSync(x_.get(), False);
}

// Adds what happened since the last call to the running counts. A window that is unmapped and
// mapped again counts once as created and twice as mapped.
void TopLevelWatch::drain() {
    if (!x_.get()) return;
    // The round trip brings in every event the server had sent before its answer, so the loop
    // below sees all of them and need not wait.
    XSync(x_.get(), False);
    while (XPending(x_.get())) {
        XEvent e;
        XNextEvent(x_.get(), &e);
        if (e.type == CreateNotify && e.xcreatewindow.parent == x_.root()) ++created_;
        if (e.type == MapNotify && e.xmap.event == x_.root()) ++mapped_;
    }
}

namespace {

// Runs a tool to its end (at most 10 s) and returns what it printed.
std::string runWithDisplay(const std::vector<std::string>& argv, const std::string& display) {
    // Declared before the process, so the directory is removed only after the process object is
    // gone.
    testing_support::TempDir dir;
    const std::string out = dir.file("out.txt");
    Process tool(argv, {"DISPLAY=" + display}, out);
    tool.waitFor(10s);
    return testing_support::readFile(out);
}

// The process an X lock file names (-1 when there is none).
pid_t lockOwner(const std::string& lock) {
    std::istringstream text(testing_support::readFile(lock));
    // The number is padded with blanks, which the extraction skips. A lock with no number yet
    // fails to parse; since that sets pid to 0, the failure returns -1 explicitly, which matches
    // no process.
    long pid = -1;
    return text >> pid ? static_cast<pid_t>(pid) : -1;
}

bool hasRootProperty(const std::string& display, const char* name) {
    XConnection x(display);
    if (!x.get()) return false;
    // True asks for the atom only if it exists: a name no client has ever used cannot be on the
    // root window, and asking does not create it.
    const Atom atom = XInternAtom(x.get(), name, True);
    if (atom == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The request succeeds for a property that is not there too, with no items, so the item count
    // decides.
    const bool found = XGetWindowProperty(x.get(), x.root(), atom, 0, 1, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data) == Success &&
                       items > 0;
    if (data) XFree(data);
    return found;
}

}  // namespace

// One monitor is served by Xvfb, more by Xorg with its dummy driver. A missing program gives a
// reason that begins with "needs ", the prefix by which a test can tell a skip from a failure, as
// WindowManager::start() does too.
std::unique_ptr<XServer> XServer::start(const ServerOptions& options, std::string& why) {
    const bool dummy = options.monitors > 1;
    const auto server = findExecutable(dummy ? "Xorg" : "Xvfb");
    const auto tool = findExecutable("xdotool");
    if (!server || !tool || (dummy && !findExecutable("xrandr"))) {
        why = dummy ? "needs Xorg with its dummy driver, xrandr and xdotool (packages "
                      "xserver-xorg-core, xserver-xorg-video-dummy, x11-xserver-utils, xdotool)"
                    : "needs Xvfb and xdotool (packages xvfb, xdotool) on the PATH";
        return nullptr;
    }
    std::unique_ptr<XServer> x(new XServer);
    x->xdotool_ = *tool;
    std::string logs;
    // A display that is taken or fails leads to the next number, with the same object used again.
    // Once a server runs, a failure to arrange its monitors ends the search.
    for (int n = 90; n < 140; ++n) {
        if (x->tryDisplay(*server, n, options)) {
            if (!dummy || x->arrangeMonitors(options)) return x;
            why = "the monitors could not be arranged:\n" + x->logs();
            return nullptr;
        }
        logs += ":" + std::to_string(n) + ": " + x->logs() + "\n";
    }
    why = "no X server could be started on :90 to :139\n" + logs;
    return nullptr;
}

std::vector<std::string> XServer::xvfbArguments(const ServerOptions& options) const {
    const std::string size =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    return {"-screen", "0", size};
}

// The dummy driver offers sixteen outputs; the screen is made large enough
// for the monitors side by side.
std::vector<std::string> XServer::dummyArguments(const ServerOptions& options) const {
    // Three monitors of 800 x 600 give "2400 600", room for all of them in one row.
    const std::string virtualSize =
        std::to_string(options.width * options.monitors) + " " + std::to_string(options.height);
    testing_support::writeFile(dir_.file("xorg.conf"),
                               "Section \"Device\"\n"
                               "  Identifier \"dummy\"\n"
                               "  Driver \"dummy\"\n"
                               "  VideoRam 131072\n"
                               "EndSection\n"
                               "Section \"Screen\"\n"
                               "  Identifier \"screen\"\n"
                               "  Device \"dummy\"\n"
                               "  DefaultDepth 24\n"
                               "  SubSection \"Display\"\n"
                               "    Depth 24\n"
                               "    Virtual " +
                                   virtualSize +
                                   "\n"
                                   "  EndSubSection\n"
                                   "EndSection\n");
    // An empty directory given as -configdir keeps the machine's own configuration snippets out of
    // the test's server.
    std::filesystem::create_directories(dir_.file("xorg.conf.d"));
    return {"-config",  dir_.file("xorg.conf"), "-configdir", dir_.file("xorg.conf.d"),
            "-logfile", dir_.file("xorg.log")};
}

// Relies on start() having found xrandr. For two monitors of 800 x 600 the final command reads:
// --output DUMMY0 --mode 800x600 --output DUMMY1 --mode 800x600 --right-of DUMMY0.
bool XServer::arrangeMonitors(const ServerOptions& options) const {
    const std::string mode = std::to_string(options.width) + "x" + std::to_string(options.height);
    const std::string xrandr = *findExecutable("xrandr");
    std::vector<std::string> arrange{xrandr};
    for (int i = 0; i < options.monitors; ++i) {
        const std::string output = "DUMMY" + std::to_string(i);
        // An output accepts only modes on its own list, so the mode is added before the command
        // that selects it.
        if (i > 0) runTool({xrandr, "--addmode", output, mode});
        arrange.insert(arrange.end(), {"--output", output, "--mode", mode});
        if (i > 0) arrange.insert(arrange.end(), {"--right-of", "DUMMY" + std::to_string(i - 1)});
    }
    runTool(arrange);
    // runTool() returns text and no exit status, so success is judged by what the server reports
    // afterwards.
    const std::string monitors = runTool({xrandr, "--listmonitors"});
    return monitors.rfind("Monitors: " + std::to_string(options.monitors), 0) == 0;
}

// An X server claims a display through its lock file, /tmp/.X<n>-lock, which names
// the server's process; it ends at once when another server holds the
// display. The display is ours once the lock names our server and the
// display answers with our screen. Lock files rather than sockets decide,
// because they work even where sockets of other servers are out of sight.
// The server never resets, so every client of the test meets the same state.
bool XServer::tryDisplay(const std::string& server, int number, const ServerOptions& options) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    if (access(lock.c_str(), F_OK) == 0) {
        // Another server's, unless that process is gone.
        const pid_t owner = lockOwner(lock);
        // Signal 0 sends nothing and only asks whether the process exists; EPERM means that it
        // does, under another user. A lock without a readable owner, or with a dead one, does not
        // stop the attempt.
        if (owner > 0 && (::kill(owner, 0) == 0 || errno == EPERM)) return false;
    }
    display_ = ":" + std::to_string(number);
    std::vector<std::string> argv{server, display_, "-noreset", "-nolisten", "tcp"};
    const auto specific = options.monitors > 1 ? dummyArguments(options) : xvfbArguments(options);
    argv.insert(argv.end(), specific.begin(), specific.end());
    // The caller's arguments come last so that they can override those above: "-listen tcp" undoes
    // the "-nolisten tcp".
    argv.insert(argv.end(), options.extraArguments.begin(), options.extraArguments.end());
    process_.emplace(argv, std::vector<std::string>{}, dir_.file("server.txt"));
    const auto end = Clock::now() + 10s;
    while (Clock::now() < end && process_->running()) {
        // The owner is checked before connecting, because a connection alone could reach another
        // server that won the same number. If ours loses that race it exits, and the loop ends
        // without using up its ten seconds.
        if (lockOwner(lock) == process_->pid()) {
            XConnection x(display_);
            if (x.get()) return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    process_.reset();
    return false;
}

XServer::~XServer() {
    // A server that ends on its own removes its lock file and socket.
    if (process_) process_->stop(2s);
}

std::string XServer::logs() const {
    return testing_support::readFile(dir_.file("server.txt")) +
           testing_support::readFile(dir_.file("xorg.log"));
}

std::string XServer::xdotool(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {xdotool_};
    argv.insert(argv.end(), words.begin(), words.end());
    return runWithDisplay(argv, display_);
}

std::string XServer::runTool(const std::vector<std::string>& argv) const {
    return runWithDisplay(argv, display_);
}

std::unique_ptr<WindowManager> WindowManager::start(const XServer& server, std::string& why) {
    const auto openbox = findExecutable("openbox");
    if (!openbox) {
        why = "needs openbox (package openbox) on the PATH";
        return nullptr;
    }
    std::unique_ptr<WindowManager> wm(new WindowManager);
    // A configuration directory of its own: no user's settings reach the test.
    wm->process_.emplace(std::vector<std::string>{*openbox, "--sm-disable"},
                         std::vector<std::string>{"DISPLAY=" + server.display(),
                                                  "XDG_CONFIG_HOME=" + wm->dir_.file("config"),
                                                  "HOME=" + wm->dir_.path().string()},
                         wm->dir_.file("openbox.txt"));
    // A window manager that has taken over names itself on the root window.
    if (!within(10s,
                [&] {
                    // A process that has died ends the wait as well, so a failed start is reported
                    // at once; the check after the wait tells the two outcomes apart.
                    return !wm->process_->running() ||
                           hasRootProperty(server.display(), "_NET_SUPPORTING_WM_CHECK");
                }) ||
        !wm->process_->running()) {
        // The log is copied into `why` before the return destroys the object and its directory.
        why = "the window manager did not start: " + wm->logs();
        return nullptr;
    }
    // It names itself before its start-up is over, and a window mapped in
    // that time may wait for the next event to be managed.
    std::this_thread::sleep_for(500ms);
    return wm;
}

WindowManager::~WindowManager() {
    if (process_) process_->stop(2s);
}

std::string WindowManager::logs() const {
    return testing_support::readFile(dir_.file("openbox.txt"));
}

// The settings are kept in the object so that restart() can launch the same compositor again under
// the same socket name.
std::unique_ptr<Compositor> Compositor::start(const XServer& server, int width, int height,
                                              std::string& why) {
    const auto weston = findExecutable("weston");
    if (!weston) {
        why = "needs weston (package weston) on the PATH";
        return nullptr;
    }
    std::unique_ptr<Compositor> c(new Compositor);
    c->weston_ = *weston;
    c->display_ = server.display();
    c->width_ = width;
    c->height_ = height;
    c->socket_ = "talmir-test";
    // The runtime directory is the test's own, so its socket name is free.
    chmod(c->runtime_.path().c_str(), 0700);
    if (!c->launch(why)) return nullptr;
    return c;
}

// Shared by start() and restart(). No socket of an earlier run may be left at this path, or the
// wait below would end before the new process is listening.
bool Compositor::launch(std::string& why) {
    process_.emplace(
        std::vector<std::string>{weston_, "--backend=x11-backend.so", "--use-pixman",
                                 "--socket=" + socket_, "--width=" + std::to_string(width_),
                                 "--height=" + std::to_string(height_), "--idle-time=0",
                                 "--no-config"},
        std::vector<std::string>{"DISPLAY=" + display_,
                                 "XDG_RUNTIME_DIR=" + runtime_.path().string(),
                                 "HOME=" + dir_.path().string()},
        dir_.file("weston.txt"));
    const std::string socket = runtime_.file(socket_);
    if (!within(10s, [&] { return !process_->running() || access(socket.c_str(), F_OK) == 0; }) ||
        !process_->running()) {
        why = "the compositor did not start: " + logs();
        return false;
    }
    // Its output window is up once the server shows something of it.
    XConnection x(display_);
    // The result is not used: a compositor whose socket is there counts as started even if no
    // window shows within ten seconds.
    within(10s, [&] { return x.get() && mappedTopLevels(x.get()).size() > 0; });
    return true;
}

void Compositor::kill() {
    if (process_) process_->kill();
}

// Clients keep the environment they were given, since the socket name and directory stay the same.
// The old process is killed first, so that the file removed is its own and not the new one's.
bool Compositor::restart(std::string& why) {
    kill();
    // A killed compositor leaves its socket behind; its lock went with it.
    unlink(runtime_.file(socket_).c_str());
    return launch(why);
}

Compositor::~Compositor() {
    if (process_) process_->stop(2s);
}

// A client finds the compositor by joining the directory and the socket name, so it needs both
// variables.
std::vector<std::string> Compositor::clientEnvironment() const {
    return {"WAYLAND_DISPLAY=" + socket_, "XDG_RUNTIME_DIR=" + runtime_.path().string()};
}

std::string Compositor::logs() const {
    return testing_support::readFile(dir_.file("weston.txt"));
}

}  // namespace x_host
