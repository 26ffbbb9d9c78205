// Registration of the program's exported procedures by name.
#pragma once

#include "win16/types.h"

// ---------------------------------------------------------------------------
// Exported procedures. A procedure that the program's module definition
// exports is registered under its name so that GetProcAddress can find it:
//   TALMIR_EXPORT(SCREENSAVERPROC);
// at namespace scope in the file that defines it.
// ---------------------------------------------------------------------------

namespace platform_exports {
struct Registration {
    Registration(const char* name, FARPROC procedure);
};
}  // namespace platform_exports

#define TALMIR_EXPORT_CONCAT2(a, b) a##b
#define TALMIR_EXPORT_CONCAT(a, b) TALMIR_EXPORT_CONCAT2(a, b)
#define TALMIR_EXPORT(procedure)                                                              \
    static const ::platform_exports::Registration TALMIR_EXPORT_CONCAT(exportOf_, procedure)( \
        #procedure, ::AsFarProc(&procedure))
