#include "display/x11_errors.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "core/diagnostics.h"
#include "core/display_lost.h"
#include "core/trace.h"

namespace platform::display::x11 {

namespace {

// The resources the last errors named; 0 is no resource.
std::array<unsigned long, 8> named{};
size_t nextSlot = 0;
bool lost = false;

int noteError(Display*, XErrorEvent* e) {
    if (e->resourceid != 0 && std::find(named.begin(), named.end(), e->resourceid) == named.end()) {
        named[nextSlot] = e->resourceid;
        nextSlot = (nextSlot + 1) % named.size();
    }
    trace::Event("x-error")
        .num("code", e->error_code)
        .num("request", e->request_code)
        .hex("resource", e->resourceid);
    return 0;
}

// Xlib cannot go on after this returns: the run unwinds from here, through
// Xlib and SDL, to start-up. Already unwinding (a destructor asked the
// server), the process can only end here.
int endRun(Display* display) {
    lost = true;
    const char* name = DisplayString(display);
    const std::string why = std::string("lost the X display \"") + (name ? name : "") +
                            "\": its server ended or closed the connection";
    if (std::uncaught_exceptions() == 0) throw DisplayLost{why};
    reportError(why);
    _exit(kDisplayLostStatus);
}

}  // namespace

void trapErrors() {
    XSetErrorHandler(noteError);
    XSetIOErrorHandler(endRun);
}

bool takeErrorOn(unsigned long resource) {
    const auto it = std::find(named.begin(), named.end(), resource);
    if (resource == 0 || it == named.end()) return false;
    *it = 0;
    return true;
}

bool connectionLost() {
    return lost;
}

}  // namespace platform::display::x11
