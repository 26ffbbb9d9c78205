// Failures on purpose, so that tests can reach every failure path the saver
// handles. Each kind counts down: failAfter(kind, n) lets n more operations
// of that kind succeed, then every later one fails until cleared.
//
// Whole-program tests set the environment variable TALMIR_FAULTS, read once
// at the first use of any of these functions:
//   TALMIR_FAULTS="kind:n,kind:n"      e.g. "globalalloc:3,timer:0"
// Each entry is failAfter(kind, n). Kinds are the names below in lower case:
// globalalloc, localalloc, procinstance, timer, createwindow, registerclass,
// resource, createpalette, profilereplace, winhelp. Unknown kinds and malformed
// entries are ignored.
#pragma once

#include <string_view>

namespace platform::faults {

enum class Kind {
    GlobalAlloc,
    LocalAlloc,
    ProcInstance,
    Timer,
    CreateWindow,
    RegisterClass,
    Resource,  // FindResource / LoadResource, as the program calls them
    CreatePalette,
    ProfileReplace,  // a profile write dies between writing its new file and the rename
    WinHelp,         // the help viewer cannot be started
};

void failAfter(Kind kind, int successes);
void clear(Kind kind);
void clearAll();
// Called by the operation: true when this call must fail.
bool shouldFail(Kind kind);

// Applies a TALMIR_FAULTS-style text; what the environment variable does.
void applyFaultList(std::string_view list);

}  // namespace platform::faults
