// The interface a screen backend implements. The platform calls it when the
// program has nothing left to do (its queue is empty): the backend shows what
// changed on the screen it is handed, then waits for input or for the
// deadline it is handed. Input goes into the sink the backend was built
// with; a backend never reaches into the window manager or the drawing code.
//   headless: virtual time, input from a script, frames dumped as PNG
//   sdl:      a real host window, real time, host keyboard and mouse
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform.h"

namespace platform::gdi {
class Screen;
}

namespace platform::display {

enum class MouseButton { Left, Right, Middle };

// Host input in the platform's terms: virtual-key codes, screen coordinates.
struct InputEvent {
    enum class Kind {
        KeyDown,      // vk; shift/ctrl/alt say which modifiers are held
        KeyUp,        // vk
        Char,         // ch: a code page 932 character (double-byte: lead << 8 | trail)
        MouseMove,    // x, y: the new absolute cursor position on the screen
        ButtonDown,   // button; shift/ctrl
        ButtonUp,     // button
        FocusLost,    // the host took the keyboard away from the program
        FocusGained,  // ... and gave it back
        SysCommand,   // command: a system command for the active window (e.g. SC_SCREENSAVE)
        Quit,         // the host asks the program to end (WM_QUIT is posted)
    };
    Kind kind = Kind::KeyDown;
    uint16_t vk = 0;
    uint16_t ch = 0;
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::Left;
    uint16_t command = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // Char: made by the host from the key pressed just before it, so it goes
    // where that key went, as a character TranslateMessage makes would.
    bool fromKey = false;
};

// Where a backend's input goes, and where it reads the cursor from (for
// relative moves and to drop host motion that only echoes the program's own
// cursor moves). Start-up connects it to the window manager; tests record.
struct InputSink {
    std::function<void(const InputEvent&)> deliver;
    std::function<POINT()> cursor;
};

enum class WaitOutcome {
    Ready,  // input was delivered, or the deadline passed: the program runs on
    Stop,   // the run is over (script used up, --run-for reached, nothing can wake it)
};

class Backend {
public:
    virtual ~Backend() = default;

    // Shows the screen's dirty areas (and takes them). The screen stays the
    // one to show until the next call.
    virtual void present(gdi::Screen& screen) = 0;

    // Waits until input arrives (handed to the sink) or the tick `deadline`
    // is reached; no deadline means no timer is pending. The headless
    // backend advances the virtual clock here.
    virtual WaitOutcome wait(std::optional<uint32_t> deadline) = 0;

    // What the program did to the host's view of it.
    virtual void cursorVisibilityChanged(bool visible) = 0;
    virtual void cursorMovedByProgram(int x, int y) = 0;  // SetCursorPos
    virtual void textInputChanged(bool enabled) = 0;      // WINNLSEnableIME
    // A top-level window of the platform became visible.
    virtual void windowShown() {}
};

// The backend of this run, as start-up (or a test) installed it. Before one
// is installed, and after it is removed, an inert one stands in: it shows
// nothing and, having no input, stops the run when waited on.
Backend& backend();
void installBackend(std::unique_ptr<Backend> backend);

}  // namespace platform::display
