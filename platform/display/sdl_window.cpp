#include "display/sdl_window.h"

#include <cstdlib>
#include <utility>

#include "display/host_scale.h"
#include "display/sdl_x11.h"

namespace platform::display {

bool isWayland() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "wayland";
}

// SDL would otherwise fall back to a display of its own that nobody can see.
std::string displayDrivers() {
    std::string drivers;
    for (const auto& [variable, driver] :
         {std::pair{"WAYLAND_DISPLAY", "wayland"}, std::pair{"DISPLAY", "x11"}}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += driver;
    }
    return drivers;
}

std::string displaySession() {
    if (isWayland()) {
        const char* socket = std::getenv("WAYLAND_DISPLAY");
        return std::string("wayland-") + (socket && *socket ? socket : "wayland-0");
    }
    return x11::sessionOf(std::getenv("DISPLAY"));
}

// Unless told otherwise, each platform pixel takes the host pixels the
// desktop's own scale says, so that the logo and the texts keep their size.
int chooseScale(std::optional<int> given, int hostRows) {
    return hostScale(given, hostRows, [] { return x11::resourceDatabase(); });
}

int desktopRows() {
    SDL_DisplayMode mode;
    return SDL_GetDesktopDisplayMode(0, &mode) == 0 ? mode.h : 0;
}

SDL_Rect coveredArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (isWayland()) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) area = {0, 0, mode.w, mode.h};
        return area;
    }
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (area.w == 0)
            area = bounds;
        else
            SDL_UnionRect(&area, &bounds, &area);
    }
    return area;
}

// The saver's window covers the screen at once: on X it is a borderless
// window at the monitors' size that no window manager handles, so none is
// waited for; on Wayland the compositor makes it full screen. Made hidden,
// shown with the platform's first window.
SDL_Window* openWindow(const SdlOptions& options, int scale, int* width, int* height) {
    if (options.windowed) {
        *width = options.width.value_or(640);
        *height = options.height.value_or(480);
        return SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, *width * scale, *height * scale,
                                SDL_WINDOW_HIDDEN);
    }
    const SDL_Rect area = coveredArea();
    if (area.w < scale || area.h < scale) return nullptr;
    *width = options.width.value_or(area.w / scale);
    *height = options.height.value_or(area.h / scale);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (isWayland())
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    else
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    SDL_SetHint(SDL_HINT_X11_FORCE_OVERRIDE_REDIRECT, "1");
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), area.x, area.y, area.w, area.h, flags);
    if (!window) return nullptr;
    SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    x11::prepareSaverWindow(window);
    return window;
}

}  // namespace platform::display
