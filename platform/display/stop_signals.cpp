/*
 * Turns termination signals into a flag plus a byte in a pipe: the handler sets both, a poll wakes
 * on the byte, and takeStop clears them.
 */
#include "display/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform::display {

namespace {

volatile sig_atomic_t stopAsked = 0;
int pipeEnds[2] = {-1, -1};

void noteStop(int) {
    // A failing write would otherwise change errno under the code the signal interrupted.
    const int saved = errno;
    stopAsked = 1;
    if (pipeEnds[1] >= 0 && write(pipeEnds[1], "", 1) < 0) {
        // Full of signals nobody has taken yet: the wait wakes anyway.
    }
    errno = saved;
}

}  // namespace

int watchStopSignals() {
    // Later calls keep the pipe. Being non-blocking, it cannot stall the handler when full, and
    // takeStop's read loop ends once it is empty.
    if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        pipeEnds[0] = pipeEnds[1] = -1;
    struct sigaction action {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    for (int number : {SIGTERM, SIGINT}) sigaction(number, &action, nullptr);
    return pipeEnds[0];
}

bool takeStop() {
    if (!stopAsked) return false;
    stopAsked = 0;
    char drained[64];
    if (pipeEnds[0] >= 0)
        while (read(pipeEnds[0], drained, sizeof drained) > 0) {
        }
    return true;
}

}  // namespace platform::display
