// The sdl backend itself: presents through the presenter chosen for its
// window, waits on SDL's events (and in module mode on the stop signals),
// hands input to SdlInput and holds its window against other clients.
// Start-up (sdl.cpp) makes it.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "display/backend.h"
#include "display/presenter.h"
#include "display/sdl.h"
#include "display/sdl_input.h"

namespace platform::display {

class SdlBackend : public Backend {
public:
    // Where the screen is shown: a normal window, the full screen, or (module
    // mode) a window of a screen-saver daemon's, which owns input and the
    // pointer; the program gets none of them there.
    enum class Place { Window, FullScreen, HostWindow };

    // Each platform pixel shows as `scale` x `scale` host pixels.
    SdlBackend(SDL_Window* window, Place place, int scale, InputSink sink,
               std::unique_ptr<Presenter> presenter);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void readKeysWith(std::unique_ptr<KeymapSource> keymap) {
        input_.readKeysWith(std::move(keymap));
    }
    // What a new window, should another client destroy this one, is made
    // from: the options and the platform screen's size.
    void remakeFrom(const SdlOptions& options, int width, int height);
    // Module mode: signals that end the run wake the wait through `fd`.
    void stopThrough(int fd) { stopSignals_ = fd; }

    void present(gdi::Screen& screen) override;
    WaitOutcome wait(std::optional<uint32_t> deadline) override;
    void cursorVisibilityChanged(bool visible) override;
    void cursorMovedByProgram(int x, int y) override;
    void textInputChanged(bool enabled) override;
    void windowShown() override;

private:
    bool handle(const SDL_Event& e);  // true when it gave the program input
    void noteWindowChange(const SDL_WindowEvent& e);
    void handleInHostWindow(const SDL_Event& e);
    WaitOutcome waitInHostWindow(std::optional<uint32_t> deadline);
    bool hostWindowGone();
    void sleepOnHostWindow(int timeout);
    bool lost() const;
    void checkConnection();
    void remakeWindow();

    SDL_Window* window_;
    Place place_;
    int scale_;
    SdlInput input_;
    std::unique_ptr<Presenter> presenter_;
    SdlOptions options_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool windowDestroyed_ = false;  // by another client: a new one is made
    bool hostWindowGone_ = false;   // module mode: the daemon took its window away
    bool lost_ = false;             // the display went away
    const bool onWayland_;
    int stopSignals_ = -1;
    bool mapped_ = false;             // the host window shows (from the platform's first window on)
    gdi::Screen* shown_ = nullptr;    // shown again when the host uncovers the window
    bool wholeScreenPending_ = true;  // the window was (re)made or uncovered: show everything
    std::vector<Rect> dirty_;         // reused every frame: presenting allocates nothing
};

}  // namespace platform::display
