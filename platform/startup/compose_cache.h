// Where X's input method keeps its compose table between runs.
#pragma once

#include <string>

namespace platform::startup {

// The directory for the table: $XDG_CACHE_HOME/talmir/compose, else
// $HOME/.cache/talmir/compose; empty when neither is an absolute path.
std::string composeCacheDirectory(const char* xdgCacheHome, const char* home);

// Before the display opens: unless XCOMPOSECACHE is set already, points it at
// composeCacheDirectory(), made private to the user if it is not there. The
// library then reads the compose table it saved on an earlier run (a mapped
// file) instead of parsing the locale's compose file of half a megabyte,
// which is a quarter of the start-up on X. A directory that cannot be made
// changes nothing: the table is parsed as before.
void useComposeCache();

}  // namespace platform::startup
