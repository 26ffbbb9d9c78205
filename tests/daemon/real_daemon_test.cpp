// The screen-saver daemon of the distribution with Talmir as its one
// program, run as a user runs it: as a user of the test's own (the daemon
// refuses root), with a private session bus on which the daemon's helper
// answers for the desktop's screen saver, and a private system bus with a
// stand-in for the login manager that the helper needs to stay up. The
// user's passwd, group and shadow entries exist only in the test's mount
// namespaces: the machine is left as it was.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "x_host.h"

namespace {

using namespace x_host;
using testing_support::readFile;
using testing_support::writeFile;

constexpr const char* kUser = "talmirtest";
constexpr const char* kPassword = "talmir-unlock";
// kPassword in SHA-512 crypt with a fixed salt, for the user's shadow entry.
constexpr const char* kPasswordHash =
    "$6$talmirsalt$uvAMU/dJOSI/mPUYDCTMpdFq08IJSuHEATvQ.BiTR40XKyyC6DNcD23QJcKSVLb2EF5YqmEfWX."
    "f0UpfSC6Qd0";

// A user id that no user of the machine has.
uid_t freeUserId() {
    for (uid_t id = 61000; id < 65000; ++id)
        if (!getpwuid(id) && !getgrgid(id)) return id;
    return 0;
}

// The daemon's windows come and go at its own pace: a picture of one that
// has gone is an empty one, not the end of the test program.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// One run of Talmir as the wrapper recorded it.
struct SaverRun {
    Window window = 0;  // the window it was given to draw into
    std::string arguments;
    std::optional<int> status;  // once it has ended
};

class RealDaemon : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a user of the test's own";
        for (const char* tool : {"xscreensaver", "xscreensaver-command", "xscreensaver-settings",
                                 "dbus-daemon", "dbus-monitor", "unshare", "setpriv", "mount"}) {
            const auto path = findExecutable(tool);
            if (!path) GTEST_SKIP() << "needs " << tool;
            tools_[tool] = *path;
        }
        std::string why;
        server_ = XServer::start({1280, 1024, {}}, why);
        if (!server_ && why.rfind("needs ", 0) == 0) GTEST_SKIP() << why;
        ASSERT_TRUE(server_) << why;
        XSetErrorHandler(ignoreXError);
        x_.emplace(server_->display());
        ASSERT_NO_FATAL_FAILURE(makeUser());
        writeWrapperAndSettings();
        // The build's folders must be open to other users.
        for (const char* program : {TALMIR_EXE, LOGIN_MANAGER_STAND_IN}) {
            const auto status = asUser({"/usr/bin/test", "-x", program}, "/dev/null")->waitFor(10s);
            ASSERT_EQ(status, 0) << "the test's user cannot run " << program;
        }
        // ... and so must the library the program loads for its window.
        const auto status =
            asUser({"/usr/bin/test", "-r", TALMIR_SDL_LIBRARY}, "/dev/null")->waitFor(10s);
        ASSERT_EQ(status, 0) << "the test's user cannot read " << TALMIR_SDL_LIBRARY;
        ASSERT_NO_FATAL_FAILURE(startBuses());
        daemon_ =
            asUser({tools_["xscreensaver"], "-no-splash", "-verbose"}, dir_.file("daemon.txt"));
        // The helper answers for the desktop's screen saver on the session bus.
        ASSERT_TRUE(within(15s, [&] {
            return contains(daemonLog(), "registered as \"org.freedesktop.ScreenSaver\"");
        })) << daemonLog();
    }

    void TearDown() override {
        if (daemon_ && daemon_->running()) {
            command("-exit");
            daemon_->waitFor(5s);
        }
        settings_.reset();
        daemon_.reset();
        monitor_.reset();
        loginManager_.reset();
        sessionBus_.reset();
        systemBus_.reset();
        x_.reset();
        server_.reset();
    }

    // Copies of the machine's user files with the test's user added, and its
    // home directory.
    void makeUser() {
        uid_ = freeUserId();
        ASSERT_NE(uid_, 0u) << "no free user id";
        ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);
        home_ = dir_.file("home");
        std::filesystem::create_directory(home_);
        ASSERT_EQ(chown(home_.c_str(), uid_, uid_), 0);
        const std::string id = std::to_string(uid_);
        writeFile(dir_.file("passwd"), readFile("/etc/passwd") + kUser + ":x:" + id + ":" + id +
                                           ":Talmir test:" + home_ + ":/bin/sh\n");
        writeFile(dir_.file("group"), readFile("/etc/group") + kUser + ":x:" + id + ":\n");
        writeFile(dir_.file("shadow"),
                  readFile("/etc/shadow") + kUser + ":" + kPasswordHash + ":19000:0:99999:7:::\n");
        // As the machine's own: readable by the password checker's group alone.
        const group* shadow = getgrnam("shadow");
        ASSERT_EQ(chown(dir_.file("shadow").c_str(), 0, shadow ? shadow->gr_gid : 0), 0);
        ASSERT_EQ(chmod(dir_.file("shadow").c_str(), 0640), 0);
    }

    // The daemon's program line runs Talmir through a wrapper that records
    // the window and arguments of each run, its standard error, and how it
    // ended; the daemon's SIGTERM is passed on to Talmir.
    void writeWrapperAndSettings() {
        runs_ = home_ + "/runs.txt";
        errors_ = home_ + "/talmir-stderr.txt";
        const std::string wrapper = dir_.file("talmir-run");
        writeFile(wrapper,
                  "#!/bin/sh\n"
                  "echo \"start ${XSCREENSAVER_WINDOW:-0} $*\" >> " +
                      runs_ +
                      "\n"
                      "'" TALMIR_EXE "' \"$@\" 2>> " +
                      errors_ +
                      " &\n"
                      "child=$!\n"
                      "trap 'kill -TERM $child; again=1' TERM\n"
                      "wait $child; status=$?\n"
                      "while [ -n \"$again\" ]; do again=; wait $child; status=$?; done\n"
                      "echo \"status $status\" >> " +
                      runs_ + "\n");
        chmod(wrapper.c_str(), 0755);
        // The per-user settings file the settings dialog writes once a
        // setting is changed; here written for it, choosing Talmir alone.
        const std::string settings = home_ + "/.xscreensaver";
        writeFile(settings,
                  "mode: one\n"
                  "selected: 0\n"
                  "timeout: 1:00:00\n"
                  "lock: False\n"
                  "fade: False\n"
                  "unfade: False\n"
                  "splash: False\n"
                  "dpmsEnabled: False\n"
                  "programs: \"Talmir\" " +
                      wrapper + " --root \\n\\\n\n");
        chown(settings.c_str(), uid_, uid_);
    }

    void startBuses() {
        sessionAddress_ = "unix:path=" + home_ + "/session-bus";
        systemAddress_ = "unix:path=" + home_ + "/system-bus";
        for (auto [bus, address] :
             {std::pair{&sessionBus_, sessionAddress_}, std::pair{&systemBus_, systemAddress_}}) {
            *bus = asUser({tools_["dbus-daemon"], "--session", "--nofork", "--nopidfile",
                           "--address=" + address},
                          dir_.file("bus.txt"));
        }
        ASSERT_TRUE(within(10s, [&] {
            return std::filesystem::exists(home_ + "/session-bus") &&
                   std::filesystem::exists(home_ + "/system-bus");
        })) << readFile(dir_.file("bus.txt"));
        loginManager_ =
            asUser({LOGIN_MANAGER_STAND_IN, systemAddress_}, dir_.file("login-manager.txt"));
        monitor_ = asUser({tools_["dbus-monitor"], "--address", sessionAddress_},
                          dir_.file("monitor.txt"));
        // It prints its own arrival on the bus once it watches.
        ASSERT_TRUE(within(10s, [&] { return contains(monitorLog(), "NameAcquired"); }))
            << monitorLog() << readFile(dir_.file("login-manager.txt"));
    }

    // Runs `argv` as the test's user in a mount namespace that sees the
    // user's files, with the user's environment and nothing else of ours.
    std::unique_ptr<Process> asUser(const std::vector<std::string>& argv,
                                    const std::string& output) {
        const std::string id = std::to_string(uid_);
        std::vector<std::string> command{
            tools_["unshare"],
            "-m",
            "--propagation",
            "private",
            "/bin/sh",
            "-c",
            "mount --bind \"$1\" /etc/passwd && mount --bind \"$2\" /etc/group && "
            "mount --bind \"$3\" /etc/shadow && shift 3 && exec \"$@\"",
            "sh",
            dir_.file("passwd"),
            dir_.file("group"),
            dir_.file("shadow"),
            tools_["setpriv"],
            "--reuid=" + id,
            "--regid=" + id,
            "--clear-groups",
            "--",
            // Ended with the test, even when the test program itself dies:
            // set once the user is changed, since that change clears it.
            tools_["setpriv"],
            "--pdeathsig",
            "KILL",
            "--",
            "/usr/bin/env",
            "-i",
            "HOME=" + home_,
            std::string("USER=") + kUser,
            std::string("LOGNAME=") + kUser,
            "PATH=/usr/bin:/bin",
            "LANG=C.UTF-8",
            "DISPLAY=" + server_->display(),
            "DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_,
            "DBUS_SYSTEM_BUS_ADDRESS=" + systemAddress_,
        };
        // A sanitized build's settings reach Talmir too.
        for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(name))
                command.push_back(name + ("=" + std::string(value)));
        command.insert(command.end(), argv.begin(), argv.end());
        return std::make_unique<Process>(command, std::vector<std::string>{}, output);
    }

    std::string command(const std::string& word) const {
        return server_->runTool({tools_.at("xscreensaver-command"), word});
    }
    std::string daemonLog() const { return readFile(dir_.file("daemon.txt")); }
    std::string monitorLog() const { return readFile(dir_.file("monitor.txt")); }

    std::vector<SaverRun> runs() const {
        std::vector<SaverRun> out;
        for (const std::string& line : lines(readFile(runs_))) {
            if (line.rfind("start ", 0) == 0) {
                SaverRun run;
                std::istringstream words(line.substr(6));
                std::string window;
                words >> window;
                std::getline(words, run.arguments);
                // The settings dialog's preview names its window on the command line.
                const size_t given = run.arguments.find("--window-id ");
                if (given != std::string::npos) window = run.arguments.substr(given + 12);
                run.window = std::strtoul(window.c_str(), nullptr, 0);
                out.push_back(run);
            } else if (line.rfind("status ", 0) == 0) {
                for (SaverRun& run : out)
                    if (!run.status) {
                        run.status = std::stoi(line.substr(7));
                        break;
                    }
            }
        }
        return out;
    }
    bool allEnded() const {
        for (const SaverRun& run : runs())
            if (!run.status) return false;
        return true;
    }
    std::string explain() const {
        return "runs:\n" + readFile(runs_) + "Talmir's standard error:\n" + readFile(errors_) +
               "daemon:\n" +
               daemonLog().substr(daemonLog().size() > 4000 ? daemonLog().size() - 4000 : 0);
    }

    // Waits for run number `count` to start; the window it draws into.
    Window waitForRun(size_t count) {
        EXPECT_TRUE(within(15s, [&] { return runs().size() >= count; })) << explain();
        const std::vector<SaverRun> all = runs();
        return all.size() >= count ? all[count - 1].window : 0;
    }

    void expectSprites(Window window) {
        ASSERT_NE(window, 0u) << explain();
        Picture picture;
        EXPECT_TRUE(within(10s,
                           [&] {
                               picture = capture(x_->get(), window);
                               return showsSprites(picture, 10);
                           }))
            << picture.colours().size() << " colours, " << picture.countOutside(frameColours())
            << " outside the frames'\n"
            << explain();
    }

    // Every run has ended, each with 0 and nothing on standard error.
    void expectEveryRunEndedQuietly() {
        EXPECT_TRUE(within(15s, [&] { return allEnded(); })) << explain();
        for (const SaverRun& run : runs())
            EXPECT_EQ(run.status, 0) << run.arguments << "\n" << explain();
        EXPECT_EQ(readFile(errors_), "");
    }

    // Talmir never told the desktop to hold the screen saver off.
    void expectNoInhibitionOnTheBus() {
        for (const std::string& line : lines(monitorLog())) {
            if (line.rfind("method call", 0) != 0) continue;
            EXPECT_FALSE(line.ends_with("member=Inhibit")) << line;
            EXPECT_FALSE(line.ends_with("member=SimulateUserActivity")) << line;
        }
        EXPECT_FALSE(contains(daemonLog(), "xscreensaver-systemd exited"))
            << "the daemon's helper did not stay\n"
            << explain();
    }

    testing_support::TempDir dir_;
    std::map<std::string, std::string> tools_;
    std::unique_ptr<XServer> server_;
    std::optional<XConnection> x_;
    uid_t uid_ = 0;
    std::string home_, runs_, errors_, sessionAddress_, systemAddress_;
    std::unique_ptr<Process> systemBus_, sessionBus_, loginManager_, monitor_, daemon_, settings_;
};

TEST_F(RealDaemon, TalmirBlanksUntilDeactivatedAndEndsQuietly) {
    command("-activate");
    const Window window = waitForRun(1);
    expectSprites(window);
    // Told of an Inhibit, the daemon's helper un-blanks at once; faked user
    // activity would come every 30 s. A minute with neither:
    EXPECT_FALSE(within(60s, [&] { return allEnded() || contains(daemonLog(), "unblanking"); }))
        << explain();
    EXPECT_TRUE(contains(command("-time"), "screen blanked since")) << explain();
    expectSprites(window);
    command("-deactivate");
    expectEveryRunEndedQuietly();
    EXPECT_EQ(runs().size(), 1u) << explain();
    expectNoInhibitionOnTheBus();
}

TEST_F(RealDaemon, TalmirDrawsUnderTheLockAndUnlockingEndsItQuietly) {
    command("-activate");
    expectSprites(waitForRun(1));
    command("-lock");
    ASSERT_TRUE(within(10s, [&] { return contains(command("-time"), "locked since"); }))
        << command("-time") << explain();
    // The daemon may start the program anew for the lock.
    expectSprites(runs().back().window);
    // A key brings up the password dialog over the animation (the daemon
    // lets input pass for a moment after it locks: pressed until it shows).
    auto dialogShows = [&] { return capture(x_->get()).countOutside(frameColours()) > 20000; };
    ASSERT_TRUE(within(20s, [&] {
        if (dialogShows()) return true;
        server_->xdotool({"key", "shift"});
        return within(1s, dialogShows);
    })) << explain();
    server_->xdotool({"type", "--delay", "20", kPassword});
    server_->xdotool({"key", "Return"});
    EXPECT_TRUE(within(15s, [&] { return contains(command("-time"), "non-blanked since"); }))
        << explain();
    expectEveryRunEndedQuietly();
    expectNoInhibitionOnTheBus();
}

TEST_F(RealDaemon, TheSettingsDialogsPreviewDrawsIntoItsPane) {
    settings_ = asUser({tools_["xscreensaver-settings"]}, dir_.file("settings.txt"));
    const Window pane = waitForRun(1);
    EXPECT_TRUE(contains(runs().front().arguments, "--window-id ")) << explain();
    expectSprites(pane);
    // Closing the dialog ends the preview.
    settings_->stop(5s);
    expectEveryRunEndedQuietly();
    expectNoInhibitionOnTheBus();
}

}  // namespace
