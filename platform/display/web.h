// The web backend: the program built to WebAssembly, shown in a page's
// canvas, real time, the page's keyboard and mouse. It waits for input by
// suspending the program (Asyncify) so that the browser runs on meanwhile.
// The only part of the platform that talks to the page (through
// web_library.js).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/backend.h"

namespace platform::display {

struct WebStart {
    std::unique_ptr<Backend> backend;  // null when there is no page (node)
    int width = 0;                     // the screen: the page's viewport, in CSS pixels
    int height = 0;
};

struct WebScreen {
    int width;
    int height;
};

// The screen is `size`, else the page's (its viewport, or what it asked for).
WebStart startWebBackend(std::optional<WebScreen> size, InputSink sink);

// The program's words: the page's argument text, or node's command line.
std::vector<std::string> webArguments();

// The program runs in a page, not in node.
bool webPageShown();

}  // namespace platform::display
