// The dialog manager as USER's other parts use it: dialogs made from a
// parsed template (DialogBox reads them from the resources, MessageBox
// builds its own), run modally inside the caller.
#pragma once

#include <string>

#include "platform.h"
#include "user/dialog_template.h"

namespace platform::user {

// The class of dialogs whose template names none (a system class, see
// controls/system_classes.h), and its procedure.
constexpr const char* kDialogClassName = "#32770";
LRESULT dialogWindowProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the dialog and its controls, sends WM_INITDIALOG and places the
// focus; null when the dialog or any of its controls cannot be made.
// `templateName` is how the trace names the template; `initParam` is
// WM_INITDIALOG's lParam.
HWND createDialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC procedure,
                  std::string templateName, LPARAM initParam = 0);

// Runs a dialog made by createDialog until EndDialog, destroys it and
// returns EndDialog's result; -1 when the dialog is gone without it.
int16_t runModalDialog(HWND dialog, HWND owner);

// Whether a window is a dialog the manager made.
bool isDialog(HWND window);

// A dialog becoming visible, for the trace: dialog-show with its template,
// caption and owner. A message box has no template and says messagebox
// when it opens instead.
void traceDialogShown(HWND dialog);

}  // namespace platform::user
