#include "display/sdl_session_bus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform::display {

namespace {

constexpr const char* kAddress = "DBUS_SESSION_BUS_ADDRESS";

// The user's bus socket in the runtime directory, as libdbus itself looks
// for it; empty when there is none.
std::string runtimeBus() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    const std::string path = std::string(runtime) + "/bus";
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != getuid())
        return "";
    return path;
}

// A value in a D-Bus address: bytes other than these few go as %XX.
std::string addressValue(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : text) {
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                           (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '/' || c == '.' ||
                           c == '\\' || c == '*';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

void startNoSessionBus() {
    // An empty address starts a bus as an unset one does.
    if (const char* named = std::getenv(kAddress); named && *named) return;
    const std::string bus = runtimeBus();
    // "disabled:" is no transport libdbus knows: every connection to the
    // session bus fails at once, and nothing is launched.
    const std::string address = bus.empty() ? "disabled:" : "unix:path=" + addressValue(bus);
    setenv(kAddress, address.c_str(), 1);
}

}  // namespace platform::display
