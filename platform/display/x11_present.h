// Presenting the screen on an X server through one shared-memory image.
//
// A palette screen keeps its own pixels, and the image is only where a
// frame's areas are translated on their way to the server: they are packed
// one after another into its first `stagingBytes` (times scale x scale
// above scale 1, where each pixel is written as scale x scale window pixels
// and put as it is: a plain copy of those rows costs the server far less
// than its own scaling of the screen's pixels), and what does not fit goes
// in bands, each waiting until the server has read the ones before. The
// rest of the segment is never touched, so it costs neither process memory.
// When all of the screen is to be shown (a new window, a new palette) the
// window is first filled with one colour and only what differs from it is
// sent as pixels.
//
// A true-colour screen draws into the image or is compared with it, and
// uses it whole: at scale 1 its areas go straight from it to the window;
// above, to a server pixmap of the screen's size, which the server draws
// into the window enlarged (RENDER, nearest pixel).
//
// Nothing waits for the server frame by frame: the last request that reads
// the image asks for a completion event, and only a frame that finds that
// event still missing waits (one round trip) before it writes the image again.
// The requests go on a connection of the presenter's own, so that the
// completion does not wake the caller's event loop: it waits until the next
// frame looks for it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/config.h"
#include "core/geometry.h"

// Xlib's own types, declared so that this header brings none of Xlib's
// macros along.
struct _XDisplay;

namespace platform::gdi {
class Screen;
}

namespace platform::display::x11 {

class Presenter {
public:
    // `display` is the caller's connection, which knows the window. Null,
    // and nothing left behind on the server, when the way cannot be had: no
    // second connection to the display, no shared memory with its server
    // (missing, or refused as for a client on another machine), a window
    // not of 24-bit true colour, or, for a true-colour screen (`kind`) above
    // scale 1, no RENDER 0.6 or later or a window so wide for its scale that
    // the server's fixed point would misplace its pixels (scale 6 from 8192
    // host pixels on, 7 from 16384, 3 and 5 past 32000). A palette screen
    // is enlarged here and needs neither. A screen of another kind or size
    // than it was made for is not shown.
    // About a frame of the saver's moving sprites at 1080p, with room to
    // spare: frames then fit in one go and wait for nothing. At a scale
    // above 1 the staging holds scale x scale times this.
    static constexpr size_t kStagingBytes = size_t{2} << 20;
    static std::unique_ptr<Presenter> create(_XDisplay* display, unsigned long window,
                                             int screenWidth, int screenHeight, int scale,
                                             DisplayKind kind, size_t stagingBytes = kStagingBytes);
    virtual ~Presenter() = default;

    // Shows `areas` of the screen (clipped to it). `whole`: the window may
    // hold anything (new, exposed, resized to windowWidth x windowHeight):
    // everything is shown, and black beyond the enlarged screen.
    virtual void present(gdi::Screen& screen, const std::vector<Rect>& areas, bool whole,
                         int windowWidth, int windowHeight) = 0;
    // The image may be written without waiting: the server is known to have
    // done every request that reads it. Reads what has come, never waits.
    virtual bool idle() = 0;
};

}  // namespace platform::display::x11
