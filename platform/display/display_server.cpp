/*
 * Picks the display server from environment variables, read anew on each call.
 */
#include "display/display_server.h"

#include <strings.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace platform::display {

namespace {

const char* setValue(const char* variable) {
    // An empty variable counts as unset, so it falls through to the next choice.
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

}  // namespace

DisplayServer chosenDisplayServer() {
    if (const char* drivers = setValue("SDL_VIDEODRIVER")) {
        const std::string_view list = drivers;
        // Without a comma, find gives npos and the whole list is taken; strcasecmp needs the
        // terminated copy.
        const std::string first(list.substr(0, list.find(',')));
        if (strcasecmp(first.c_str(), "x11") == 0) return DisplayServer::X;
        if (strcasecmp(first.c_str(), "wayland") == 0) return DisplayServer::Wayland;
        return DisplayServer::Other;
    }
    if (setValue("WAYLAND_DISPLAY")) return DisplayServer::Wayland;
    if (setValue("DISPLAY")) return DisplayServer::X;
    return DisplayServer::None;
}

}  // namespace platform::display
