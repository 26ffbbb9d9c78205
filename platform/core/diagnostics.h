// What the program says on standard error: one line a message, safe to show
// on a terminal whatever outside text (a file name, an option, a script
// line) it quotes.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` (UTF-8) with what a terminal would act on or cannot show written
// out: NUL, the other control characters, DEL and the C1 controls as \0,
// \t, \n, \r, \xNN or \u00NN, and bytes that are not UTF-8 as \xNN.
std::string printable(std::string_view text);

// "talmir: <message>" and a line end on standard error, through printable.
void reportError(std::string_view message);

// An output the run was asked for (a snapshot, the trace) that could not be
// written: reported as above and remembered, so that the exit status shows
// it once the run is over.
void reportOutputFailure(std::string_view message);
bool anyOutputFailed();
void forgetOutputFailures();

}  // namespace platform
