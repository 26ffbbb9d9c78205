// The platform's help viewer: one top-level window showing one topic. It is
// written against the platform header alone, like a program of its own.
#pragma once

#include <string>

#include "platform.h"

namespace platform::user {

// Shows the topic (texts in code page 932) in the viewer, opening it when it
// is not open. The viewer does not take the activation: the program that
// asked keeps the keyboard. True when the viewer is on the screen.
bool showHelpTopic(const std::string& caption, const std::string& title, const std::string& text);
// Closes the viewer when it is open.
void closeHelpViewer();
// The viewer's window; 0 when it is closed.
HWND helpViewerWindow();
// Forgets the viewer without closing it: its window went with USER's reset.
void forgetHelpViewer();

}  // namespace platform::user
