/*
 * Both endings write the requested snapshot first, then the last trace event, and close the trace
 * last, because an event made after the close finds no file and is dropped.
 */
#include "core/run.h"

#include <cstdlib>

#include "core/config.h"
#include "core/trace.h"
#include "gdi/screen.h"

namespace platform {

namespace {

void writeRequestedSnapshot() {
    if (!config().snapshotPath.empty())
        gdi::writeSnapshot(gdi::screen(), config().snapshotPath.c_str());
}

}  // namespace

void finishRun(int exitCode) {
    writeRequestedSnapshot();
    trace::Event("exit").num("code", exitCode);
    trace::close();
}

void stopRun() {
    writeRequestedSnapshot();
    trace::Event("stopped");
    trace::close();
    std::exit(3);
}

}  // namespace platform
