// The sdl backend's start-up: SDL's hints, its video subsystem, the host
// window and the way the screen reaches it; the backend itself is
// sdl_backend.cpp.
#include "display/sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "display/sdl_backend.h"
#include "display/sdl_keymap.h"
#include "display/sdl_present.h"
#include "display/sdl_session_bus.h"
#include "display/sdl_surface.h"
#include "display/sdl_window.h"
#include "display/sdl_x11.h"
#include "display/stop_signals.h"
#include "display/x11_errors.h"

namespace platform::display {

namespace {

// Module mode: the daemon's window, at its size, on the X display alone.
SdlStart startInHostWindow(const SdlOptions& options) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr,
                     "talmir: --window-id and --root need an X display: DISPLAY is not set\n");
        return {};
    }
    std::string why;
    const std::optional<unsigned long> host = x11::findHostWindow(*options.hostWindow, why);
    if (!host) {
        std::fprintf(stderr, "talmir: %s\n", why.c_str());
        return {};
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "talmir: no display can be opened: %s\n", SDL_GetError());
        return {};
    }
    x11::trapErrors();
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(*host));
    int width = 0;
    int height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
    std::unique_ptr<Presenter> presenter;
    int scale = 1;
    if (width > 0 && height > 0) {
        scale = std::min({chooseScale(options.scale, height), width, height});
        presenter =
            x11::makePresenter(window, width / scale, height / scale, scale, options.display);
    }
    if (!presenter) {
        // SDL's own window surface, which tells the window's size as it is now.
        SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
        if (surface) {
            width = surface->w;
            height = surface->h;
            scale = std::min({chooseScale(options.scale, height), width, height});
            presenter = makeSurfacePresenter(window, scale);
        }
        if (!presenter) {
            std::fprintf(stderr, "talmir: cannot draw into the window 0x%lx: %s\n", *host,
                         SDL_GetError());
            if (window) SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return {};
        }
    }
    x11::watchHostWindow(window);
    auto backend = std::make_unique<SdlBackend>(window, SdlBackend::Place::HostWindow, scale,
                                                options.sink, std::move(presenter));
    backend->stopThrough(watchStopSignals());
    return {std::move(backend), width / scale, height / scale, ""};
}

}  // namespace

SdlStart startSdlBackend(const SdlOptions& options) {
    // A screen saver never holds the screen saver off, in any mode: by
    // default SDL would tell the desktop over D-Bus to inhibit it, fake user
    // activity every 30 s and suspend the X server's own screen-saver timer.
    // Above the environment, which could ask for that default back.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_OVERRIDE);
    startNoSessionBus();
    // Ending the process by a signal must stay possible: SDL would turn
    // SIGINT and SIGTERM into a quit request, which the saver refuses.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A full-screen window has no frame to draw; the library for frames on
    // Wayland would only add its own complaints to standard error.
    if (!options.windowed) SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    if (options.hostWindow) return startInHostWindow(options);
    if (!options.windowed) SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    const std::string drivers = displayDrivers();
    if (drivers.empty()) {
        std::fprintf(stderr,
                     "talmir: no display can be opened: neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set\n");
        return {};
    }
    // An explicit SDL_VIDEODRIVER in the environment still has the last word.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "talmir: no display can be opened: %s\n", SDL_GetError());
        return {};
    }
    x11::trapErrors();
    int width = 0;
    int height = 0;
    const int scale =
        chooseScale(options.scale, options.windowed ? desktopRows() : std::max(coveredArea().h, 0));
    SDL_Window* window = openWindow(options, scale, &width, &height);
    if (window) x11::setWindowName(window, options.title);
    if (!window) {
        std::fprintf(stderr, "talmir: no window can be opened: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {};
    }
    std::unique_ptr<Presenter> presenter =
        choosePresenter(window, width, height, scale, options.display);
    // A window whose pixels cannot be had would leave the saver running
    // unseen and beyond closing.
    if (!presenter) {
        std::fprintf(stderr, "talmir: the screen cannot be shown on this display: %s\n",
                     SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return {};
    }
    SDL_StartTextInput();
    const auto place = options.windowed ? SdlBackend::Place::Window : SdlBackend::Place::FullScreen;
    auto backend =
        std::make_unique<SdlBackend>(window, place, scale, options.sink, std::move(presenter));
    backend->remakeFrom(options, width, height);
    if (!isWayland()) x11::watchSystemEvents();  // a window destroyed under the program
    backend->readKeysWith(keymapSourceOf(window));
    return {std::move(backend), width, height, displaySession()};
}

}  // namespace platform::display

// The one symbol the shared library shows the program (its build hides the
// rest); a program that links the backend in finds it the same way.
extern "C" [[gnu::visibility("default")]] const platform::display::SdlLibrary talmir_sdl_library{
    TALMIR_VERSION, platform::display::startSdlBackend};
