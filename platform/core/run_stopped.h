// A run stopped from outside the program: the backend said there is nothing
// more to come (the script is used up, the time limit is reached, nothing
// can wake the program). Thrown from the wait of the message loop, however
// deeply nested, and caught by start-up, which ends the run with status 3.
// Not a std::exception, so that no handler for ordinary failures takes it.
#pragma once

namespace platform {

struct RunStopped {};

}  // namespace platform
