// The sdl backend as the program reaches it: SDL and the many libraries it
// brings cost every run milliseconds at start and megabytes of memory, so the
// backend (sdl*.cpp) is a shared library of its own, talmir-sdl.so, loaded
// only when a run chooses it. It is looked for where the program's own file
// lies (the kernel's /proc/self/exe, never argv[0]): in <prefix>/lib/talmir
// when installed beside <prefix>/bin, else beside the program (the build
// tree). Neither the environment, the working directory nor the library
// search path has a say, and a library that anyone but the program's owner
// or the superuser could have put there is refused.
// The library calls back into the program (the clock, the trace, the screen,
// the X presenter...): the program exports what it needs and nothing more.
#pragma once

#include "display/sdl.h"

namespace platform::display {

// Where an installed program's library lies: this folder of the prefix whose
// bin (or other folder of programs) holds the program.
inline constexpr char kSdlLibraryFolder[] = "lib/talmir";
inline constexpr char kSdlLibraryName[] = "talmir-sdl.so";

// The backend's start, from the library loaded the first time (a program that
// links the backend in, as tests do, uses its own). A library that is missing,
// refused, cannot be loaded or is of another version: one line on standard
// error says so, and the SdlStart holds no backend.
SdlStart startSdlFromLibrary(const SdlOptions& options);

}  // namespace platform::display
