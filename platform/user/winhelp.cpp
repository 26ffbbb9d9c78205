// WinHelp: opens the help viewer on a topic of one of the platform's help
// files, or closes it. Every call is traced.
#include <string>

#include "core/cp932.h"
#include "core/faults.h"
#include "core/trace.h"
#include "user/help_file.h"
#include "user/help_viewer.h"

namespace platform::user {

namespace {

// FALSE comes back for an injected fault, an unknown file or a context number missing from that
// file's topics, so the viewer opens only once both lookups have succeeded.
BOOL showContext(LPCSTR helpFile, DWORD context) {
    if (faults::shouldFail(faults::Kind::WinHelp)) return FALSE;
    const HelpTopics* topics = findHelpFile(helpFile ? helpFile : "");
    if (!topics) return FALSE;
    const auto topic = topics->find(context);
    if (topic == topics->end()) return FALSE;
    // Converted on the first call that gets this far and kept for later ones; plain "Help" stands
    // in if the conversion yields nothing.
    static const std::string caption = utf8ToCp932("ヘルプ").value_or("Help");
    return showHelpTopic(caption, topic->second.title, topic->second.text) ? TRUE : FALSE;
}

}  // namespace

}  // namespace platform::user

using namespace platform;

BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data) {
    BOOL result = FALSE;
    switch (command) {
        case HELP_CONTEXT:
            result = user::showContext(helpFile, data);
            break;
        case HELP_QUIT:
            user::closeHelpViewer();
            // The result does not depend on whether a viewer was open.
            result = TRUE;
            break;
        default:
            break;
    }
    // Traced after the switch so that the event carries the result, including the FALSE that
    // unhandled commands keep.
    trace::Event("help")
        .text("file", helpFile ? helpFile : "")
        .num("command", command)
        .num("data", static_cast<long long>(data))
        .num("result", result)
        .num("hwnd", static_cast<uint16_t>(window));
    return result;
}
