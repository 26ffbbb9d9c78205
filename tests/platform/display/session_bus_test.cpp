// Which D-Bus session bus the program leaves libdbus to reach: never one
// that libdbus would launch for it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "display/sdl_session_bus.h"
#include "support/environment.h"
#include "support/temp_dir.h"

namespace {

using testing_support::ScopedVariable;
using testing_support::TempDir;

// A listening socket at `path`, closed with the object.
class Socket {
public:
    // bind() itself creates the socket's file, so the directory must already exist and hold no
    // file of that name.
    explicit Socket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying one byte less than the array holds keeps the zero that `address{}` put at its
        // end, so the path stays terminated whatever its length.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    }
    ~Socket() { close(fd_); }

private:
    int fd_;
};

TEST(SessionBus, OnlyANamedBusOrTheUsersOwnIsLeftReachable) {
    TempDir dir;
    const std::string runtime = dir.file("run time");  // a blank to escape
    const std::string plain = dir.file("plain");
    std::filesystem::create_directories(runtime);
    std::filesystem::create_directories(plain);
    Socket bus(runtime + "/bus");
    // An ordinary file with the right name: existing is not enough, the entry must be a socket to
    // count as the user's bus.
    testing_support::writeFile(plain + "/bus", "not a socket");
    // Only the blank is expected in escaped form (`run time` becomes `run%20time`); the
    // directory's own path is put in as it stands.
    const std::string runtimeAddress = "unix:path=" + dir.path().string() + "/run%20time/bus";
    struct Case {
        std::optional<std::string> address;  // DBUS_SESSION_BUS_ADDRESS before
        std::optional<std::string> runtime;  // XDG_RUNTIME_DIR
        std::string after;
    };
    // A named address wins even when the runtime directory has a bus. An unset or empty one gives
    // way to the runtime directory's socket, and without such a socket the result is `disabled:`.
    const Case cases[] = {
        {"unix:path=/somewhere", runtime, "unix:path=/somewhere"},
        {std::nullopt, std::nullopt, "disabled:"},
        {"", std::nullopt, "disabled:"},  // empty would launch a bus too
        {std::nullopt, runtime, runtimeAddress},
        {"", runtime, runtimeAddress},
        {std::nullopt, plain, "disabled:"},
        {std::nullopt, dir.file("none"), "disabled:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.value_or("(unset)") + " with " + c.runtime.value_or("(unset)"));
        const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedVariable runtimeDirectory("XDG_RUNTIME_DIR", c.runtime);
        platform::display::startNoSessionBus();
        const char* after = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // getenv() gives null for an unset variable; the substitute text matches no expected
        // value, so that case fails the comparison instead of reading through null.
        EXPECT_EQ(after ? after : "(unset)", c.after);
    }
}

}  // namespace
