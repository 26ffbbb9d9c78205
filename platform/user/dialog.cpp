// The dialog manager: dialogs made from templates, their modal loop, the
// default dialog handling and the dialog keyboard, and the operations on a
// dialog's controls.
#include "user/dialog.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "core/trace.h"
#include "kernel/resources.h"
#include "user/dialog_keys.h"
#include "user/dialog_units.h"
#include "user/icons.h"
#include "user/internal.h"
#include "user/modal_loop.h"
#include "user/state.h"

namespace platform::user {

namespace {

namespace keys = dialog_keys;

struct DialogState : ClassData {
    DLGPROC procedure = nullptr;
    std::string templateName;
    bool ended = false;
    int16_t result = 0;
    std::optional<WORD> defaultId;  // DM_SETDEFID, or the template's default push button
    HWND savedFocus{};              // given back when the dialog is activated again
    HWND lookDefault{};             // the push button drawn as the default one
    HWND lastFocus{};
    bool afterLeadByte = false;  // the next WM_CHAR is a trail byte
    ModalLoop* loop = nullptr;
};

DialogState* dialogOf(HWND window) {
    const Window* w = find(window);
    return w ? dynamic_cast<DialogState*>(w->classData.get()) : nullptr;
}

// The modal loop a dialog runs in, for as long as it runs. A stopped run
// unwinds through here and leaves the dialog on the screen, as it was when
// the run ended; the loop it pointed to is gone.
class LoopScope {
public:
    LoopScope(HWND dialog, ModalLoop& loop) : dialog_(dialog) {
        if (DialogState* d = dialogOf(dialog_)) d->loop = &loop;
    }
    ~LoopScope() {
        if (DialogState* d = dialogOf(dialog_)) d->loop = nullptr;
    }
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

private:
    HWND dialog_;
};

bool isPushButton(UINT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

UINT dialogCode(HWND control, const MSG* msg = nullptr) {
    return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

std::vector<HWND> controlsOf(HWND dialog) {
    const Window* w = find(dialog);
    return w ? w->children : std::vector<HWND>{};
}

std::optional<size_t> indexOf(const std::vector<HWND>& controls, HWND control) {
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control) return i;
    return std::nullopt;
}

// What the keyboard rules see of the controls. Edit fields never carry a
// mnemonic, so their text (a password, maybe) is not read.
keys::Controls describe(const std::vector<HWND>& controls) {
    keys::Controls model;
    model.reserve(controls.size());
    for (HWND control : controls) {
        keys::Control c;
        c.style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
        c.dlgCode = dialogCode(control);
        if (!(c.dlgCode & DLGC_WANTCHARS)) {
            char text[256];
            const int16_t length = GetWindowText(control, text, sizeof text);
            c.text.assign(text, static_cast<size_t>(std::max<int16_t>(length, 0)));
        }
        model.push_back(std::move(c));
    }
    return model;
}

// The push button that should look like the default one: the focused push
// button, or else the default id's button.
HWND wantedLookDefault(HWND dialog, const DialogState& d, HWND focus) {
    if (find(focus) && GetParent(focus) == dialog && isPushButton(dialogCode(focus))) return focus;
    if (!d.defaultId) return HWND{};
    const HWND button = GetDlgItem(dialog, static_cast<int16_t>(*d.defaultId));
    return find(button) && isPushButton(dialogCode(button)) ? button : HWND{};
}

void updateDefaultLook(HWND dialog) {
    DialogState* d = dialogOf(dialog);
    if (!d) return;
    const HWND focus = GetFocus();
    d->lastFocus = focus;
    const HWND wanted = wantedLookDefault(dialog, *d, focus);
    if (wanted == d->lookDefault) return;
    const HWND previous = d->lookDefault;
    d->lookDefault = wanted;
    if (find(previous)) SendMessage(previous, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (find(wanted)) SendMessage(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// Moves the focus to a control as the keyboard does: an edit field's text
// is then selected whole.
void focusControl(HWND dialog, HWND control) {
    if (!find(control)) return;
    // An inactive dialog is activated first, and its activation gives the
    // focus to the saved control: let that be this one, so it is focused
    // once.
    DialogState* d = dialogOf(dialog);
    if (d && GetActiveWindow() != dialog && topLevelOf(control) == dialog) {
        d->savedFocus = control;
        SetActiveWindow(dialog);
        if (GetFocus() == control) return;
    }
    SetFocus(control);
    if (GetFocus() == control && (dialogCode(control) & DLGC_HASSETSEL))
        SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
    updateDefaultLook(dialog);
}

// The WM_COMMAND a button would send, unless that button is disabled.
void sendButtonCommand(HWND dialog, WORD id) {
    const HWND button = GetDlgItem(dialog, static_cast<int16_t>(id));
    if (find(button) && !IsWindowEnabled(button)) return;
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(static_cast<WORD>(button), BN_CLICKED));
}

void pressDefaultButton(HWND dialog, HWND focus, UINT focusCode) {
    if (isPushButton(focusCode)) {
        sendButtonCommand(dialog, static_cast<WORD>(GetDlgCtrlID(focus)));
        return;
    }
    const auto defId = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
    sendButtonCommand(dialog, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : WORD{IDOK});
}

// A button's mnemonic presses it the way the Space bar does, so that each
// kind of button (push, check box) reacts as it does to Space.
void pressWithSpace(HWND button) {
    SendMessage(button, WM_KEYDOWN, VK_SPACE, 1);
    if (find(button)) SendMessage(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0000001u));
}

bool useMnemonic(HWND dialog, const std::vector<HWND>& controls, std::optional<size_t> focusAt,
                 uint8_t typed) {
    const keys::Controls model = describe(controls);
    const auto found = keys::findMnemonic(model, focusAt, typed);
    if (!found) return false;
    const auto target = keys::mnemonicTarget(model, *found);
    if (!target) return true;
    const HWND control = controls[*target];
    focusControl(dialog, control);
    if ((model[*target].dlgCode & DLGC_BUTTON) && find(control)) pressWithSpace(control);
    return true;
}

bool belongsTo(HWND window, HWND dialog) {
    for (Window* w = find(window); w; w = w->isChild() ? find(w->parent) : nullptr)
        if (w->handle == dialog) return true;
    return false;
}

// The dialog keyboard: true when the message was used here.
bool handleDialogKey(HWND dialog, MSG& msg) {
    DialogState* d = dialogOf(dialog);
    if (!d || !belongsTo(msg.hwnd, dialog)) return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    if (msg.message == WM_CHAR) {
        // The two bytes of a double-byte character go to the control as they
        // are; a trail byte is never taken for a mnemonic letter.
        if (d->afterLeadByte) {
            d->afterLeadByte = false;
            return false;
        }
        if (IsDBCSLeadByte(static_cast<BYTE>(msg.wParam))) {
            d->afterLeadByte = true;
            return false;
        }
    }
    const HWND focus = GetFocus();
    const bool focusInside = find(focus) && focus != dialog && belongsTo(focus, dialog);
    const UINT focusCode = focusInside ? dialogCode(focus, &msg) : 0;
    const auto action = keys::classifyKey(msg.message, msg.wParam, shiftKeyDown(), focusCode);
    const std::vector<HWND> controls = controlsOf(dialog);
    const auto focusAt = focusInside ? indexOf(controls, focus) : std::nullopt;
    using Action = keys::KeyAction;
    switch (action) {
        case Action::PassOn:
            return false;
        case Action::NextTabStop:
        case Action::PrevTabStop: {
            const auto next =
                keys::nextTabStop(describe(controls), focusAt, action == Action::PrevTabStop);
            if (next) focusControl(dialog, controls[*next]);
            return true;
        }
        case Action::NextInGroup:
        case Action::PrevInGroup: {
            if (!focusAt) return false;
            const auto next =
                keys::nextInGroup(describe(controls), *focusAt, action == Action::PrevInGroup);
            if (next && controls[*next] != focus) focusControl(dialog, controls[*next]);
            return true;
        }
        case Action::DefaultButton:
            pressDefaultButton(dialog, focus, focusCode);
            return true;
        case Action::Cancel:
            sendButtonCommand(dialog, IDCANCEL);
            return true;
        case Action::Mnemonic:
            return useMnemonic(dialog, controls, focusAt, static_cast<uint8_t>(msg.wParam));
    }
    return false;
}

HWND firstTabStop(HWND dialog) {
    return GetNextDlgTabItem(dialog, HWND{}, FALSE);
}

// The focus goes back where it was when the dialog lost it, or else to the
// first tab stop.
void restoreFocus(HWND dialog, DialogState& d) {
    HWND target = d.savedFocus;
    if (!find(target) || !belongsTo(target, dialog) || !IsWindowEnabled(target) ||
        !IsWindowVisible(target))
        target = firstTabStop(dialog);
    if (find(target)) focusControl(dialog, target);
}

void onActivate(HWND dialog, WPARAM state) {
    DialogState* d = dialogOf(dialog);
    if (!d) return;
    if (state == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (find(focus) && focus != dialog && belongsTo(focus, dialog)) d->savedFocus = focus;
        return;
    }
    restoreFocus(dialog, *d);
}

// WM_CLOSE asks the dialog to cancel, as Escape does; a disabled Cancel
// button refuses it.
void onClose(HWND dialog) {
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (find(cancel) && !IsWindowEnabled(cancel)) return;
    PostMessage(dialog, WM_COMMAND, static_cast<WPARAM>(IDCANCEL),
                MAKELPARAM(static_cast<WORD>(cancel), BN_CLICKED));
}

void onNextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target{};
    if (LOWORD(static_cast<DWORD>(lParam)))
        target = static_cast<HWND>(wParam);
    else
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
    if (find(target) && belongsTo(target, dialog)) focusControl(dialog, target);
}

LRESULT defaultDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case DM_GETDEFID: {
            const DialogState* d = dialogOf(dialog);
            if (!d || d->ended || !d->defaultId) return 0;
            return MAKELONG(*d->defaultId, DC_HASDEFID);
        }
        case DM_SETDEFID:
            if (DialogState* d = dialogOf(dialog)) {
                d->defaultId = wParam;
                updateDefaultLook(dialog);
            }
            return TRUE;
        case WM_NEXTDLGCTL:
            onNextDialogControl(dialog, wParam, lParam);
            return 0;
        case WM_CLOSE:
            onClose(dialog);
            return 0;
        case WM_ACTIVATE:
            onActivate(dialog, wParam);
            return 0;
        case WM_SETFOCUS:
            if (DialogState* d = dialogOf(dialog)) restoreFocus(dialog, *d);
            return 0;
        default:
            return DefWindowProc(dialog, message, wParam, lParam);
    }
}

// The whole window's size for a client area, and how far the client area
// lies inside it, from USER's own frame and caption measures.
Rect windowRectForClient(DWORD style, int width, int height) {
    Window probe;
    probe.style = style;
    probe.rect = {0, 0, 1000, 1000};
    const Rect client = clientAreaOf(probe);
    return {-client.left, -client.top, width + (1000 - client.right),
            height + (1000 - client.bottom)};
}

std::string itemText(const DialogItemTemplate& item) {
    // A resource id in place of a text (an icon's) reaches the control as
    // the name "#id", which the resource look-ups understand.
    return item.textOrdinal ? "#" + std::to_string(*item.textOrdinal) : item.text;
}

bool createControls(HWND dialog, HINSTANCE instance, const DialogTemplate& tmpl, HFONT font) {
    for (const DialogItemTemplate& item : tmpl.items) {
        const std::string text = itemText(item);
        const HWND control = CreateWindowEx(
            item.exStyle, item.className.c_str(), text.c_str(), item.style | WS_CHILD,
            toCoordinate(dialogUnitsToPixelsX(item.x)), toCoordinate(dialogUnitsToPixelsY(item.y)),
            toCoordinate(dialogUnitsToPixelsX(item.cx)),
            toCoordinate(dialogUnitsToPixelsY(item.cy)), dialog, static_cast<HMENU>(item.id),
            instance, nullptr);
        if (!find(control) || !find(dialog)) return false;
        if (tmpl.style & DS_SETFONT) SendMessage(control, WM_SETFONT, static_cast<WORD>(font), 0);
    }
    return true;
}

// The template's default push button, which DM_GETDEFID names until
// DM_SETDEFID changes it.
std::optional<WORD> templateDefaultId(HWND dialog) {
    for (HWND control : controlsOf(dialog))
        if (dialogCode(control) & DLGC_DEFPUSHBUTTON)
            return static_cast<WORD>(GetDlgCtrlID(control));
    return std::nullopt;
}

}  // namespace

LRESULT dialogWindowProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(dialog, message, wParam, lParam);
}

bool isDialog(HWND window) {
    return dialogOf(window) != nullptr;
}

void traceDialogShown(HWND dialog) {
    const DialogState* d = dialogOf(dialog);
    const Window* w = find(dialog);
    if (!d || !w || d->templateName.empty()) return;
    trace::Event event("dialog-show");
    event.num("hwnd", static_cast<uint16_t>(dialog));
    const bool numbered = std::all_of(d->templateName.begin(), d->templateName.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
    if (numbered)
        event.raw("template", d->templateName);
    else
        event.text("template", d->templateName);
    event.text("caption", w->text).num("owner", static_cast<uint16_t>(w->owner));
}

HWND createDialog(HINSTANCE instance, const DialogTemplate& tmpl, HWND owner, DLGPROC procedure,
                  std::string templateName, LPARAM initParam) {
    const std::string className = tmpl.className.empty() ? kDialogClassName : tmpl.className;
    const DWORD style = tmpl.style & ~WS_VISIBLE;
    const Rect frame =
        windowRectForClient(style, dialogUnitsToPixelsX(tmpl.cx), dialogUnitsToPixelsY(tmpl.cy));
    // The template places the dialog in its owner's client area (the screen
    // without owner).
    int x = dialogUnitsToPixelsX(tmpl.x), y = dialogUnitsToPixelsY(tmpl.y);
    if (const Window* o = find(owner); o && !(style & WS_CHILD)) {
        const Rect origin = clientAreaOf(*o);
        x += origin.left;
        y += origin.top;
    }
    // The dialog's state goes with its window, handed over at WM_NCCREATE by
    // DefDlgProc: a class whose procedure leaves DefDlgProc out makes no dialog.
    auto state = std::make_unique<DialogState>();
    state->templateName = std::move(templateName);
    const HWND dialog =
        createWindowWith(std::move(state), tmpl.exStyle, className.c_str(), tmpl.caption.c_str(),
                         style, toCoordinate(x), toCoordinate(y), toCoordinate(frame.width()),
                         toCoordinate(frame.height()), owner, HMENU{}, instance, nullptr);
    DialogState* d = dialogOf(dialog);
    if (!d) {
        if (find(dialog)) DestroyWindow(dialog);
        return HWND{};
    }
    const HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    d->procedure = procedure;
    if (tmpl.style & DS_SETFONT) SendMessage(dialog, WM_SETFONT, static_cast<WORD>(font), 0);
    if (!find(dialog) || !createControls(dialog, instance, tmpl, font)) {
        DestroyWindow(dialog);
        return HWND{};
    }
    d->defaultId = templateDefaultId(dialog);
    d->lookDefault =
        d->defaultId ? GetDlgItem(dialog, static_cast<int16_t>(*d->defaultId)) : HWND{};
    const LRESULT focusHere =
        SendMessage(dialog, WM_INITDIALOG, static_cast<WPARAM>(firstTabStop(dialog)), initParam);
    if (!(d = dialogOf(dialog))) return HWND{};
    if (focusHere && !d->ended && find(firstTabStop(dialog)))
        focusControl(dialog, firstTabStop(dialog));
    if ((tmpl.style & WS_VISIBLE) && !d->ended) ShowWindow(dialog, SW_SHOWNORMAL);
    return find(dialog) ? dialog : HWND{};
}

int16_t runModalDialog(HWND dialog, HWND owner) {
    DialogState* d = dialogOf(dialog);
    if (!d) return -1;
    ModalLoop loop(dialog, MSGF_DIALOGBOX);
    std::optional<LoopScope> scope;
    if (!d->ended) {
        scope.emplace(dialog, loop);
        loop.disableOwner(topLevelOf(owner));
        if (!IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
        updateDefaultLook(dialog);
        ModalLoop::Steps steps;
        steps.finished = [dialog] {
            const DialogState* s = dialogOf(dialog);
            return !s || s->ended;
        };
        steps.preprocess = [dialog](MSG& msg) { return handleDialogKey(dialog, msg); };
        steps.afterDispatch = [dialog] {
            const DialogState* s = dialogOf(dialog);
            if (s && GetFocus() != s->lastFocus) updateDefaultLook(dialog);
        };
        loop.run(steps);
    }
    loop.restoreOwner();
    d = dialogOf(dialog);
    const int16_t result = d && d->ended ? d->result : int16_t{-1};
    if (find(dialog)) DestroyWindow(dialog);
    return result;
}

}  // namespace platform::user

using namespace platform;
using namespace platform::user;

int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, FARPROC dialogProcedure) {
    const auto bytes = kernel::findProgramResource(RT_DIALOG, templateName);
    if (!bytes) return -1;
    const auto parsed = parseDialogTemplate(*bytes);
    if (!parsed.dialog) return -1;
    const std::string name = IS_INTRESOURCE(templateName)
                                 ? std::to_string(reinterpret_cast<uintptr_t>(templateName))
                                 : std::string(templateName);
    const HWND dialog =
        createDialog(instance, *parsed.dialog, owner, FromFarProc<DLGPROC>(dialogProcedure), name);
    if (dialog == HWND{}) return -1;
    return runModalDialog(dialog, owner);
}

void EndDialog(HWND dialog, int16_t result) {
    DialogState* d = dialogOf(dialog);
    if (!d) return;
    d->ended = true;
    d->result = result;
    // The owner is enabled before the dialog goes, so the activation can
    // pass back to it.
    if (d->loop) d->loop->restoreOwner();
    ShowWindow(dialog, SW_HIDE);
}

// Dialog procedures: nonzero means handled, and the window's result is then
// 0 (the dialog's message result), except for WM_INITDIALOG, whose answer
// says whether the dialog manager places the focus. So a procedure that
// returns 1 to WM_NCACTIVATE(FALSE) refuses the deactivation.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        if (Window* w = find(dialog); w && dynamic_cast<DialogState*>(w->creationData.get()))
            w->classData = std::move(w->creationData);
    if (DialogState* d = dialogOf(dialog); d && d->procedure) {
        const BOOL handled = d->procedure(dialog, message, wParam, lParam);
        if (handled) return message == WM_INITDIALOG ? handled : 0;
        if (!find(dialog)) return 0;
    }
    return defaultDialogMessage(dialog, message, wParam, lParam);
}

HWND GetDlgItem(HWND dialog, int16_t id) {
    for (HWND control : controlsOf(dialog))
        if (const Window* w = find(control); w && w->id == static_cast<uint16_t>(id))
            return control;
    return HWND{};
}

int16_t GetDlgCtrlID(HWND control) {
    const Window* w = find(control);
    return w && w->isChild() ? static_cast<int16_t>(w->id) : int16_t{0};
}

void SetDlgItemText(HWND dialog, int16_t id, LPCSTR text) {
    if (const HWND control = GetDlgItem(dialog, id); find(control)) SetWindowText(control, text);
}

int16_t GetDlgItemText(HWND dialog, int16_t id, LPSTR buffer, int16_t bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    buffer[0] = '\0';
    const HWND control = GetDlgItem(dialog, id);
    return find(control) ? GetWindowText(control, buffer, bufferMax) : int16_t{0};
}

LRESULT SendDlgItemMessage(HWND dialog, int16_t id, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND control = GetDlgItem(dialog, id);
    return find(control) ? SendMessage(control, message, wParam, lParam) : 0;
}

void CheckDlgButton(HWND dialog, int16_t id, UINT check) {
    SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int16_t id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = controlsOf(dialog);
    const auto next =
        dialog_keys::nextTabStop(describe(controls), indexOf(controls, control), previous != 0);
    return next ? controls[*next] : HWND{};
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = controlsOf(dialog);
    const auto at = indexOf(controls, control);
    if (!at) return HWND{};
    const auto next = dialog_keys::nextInGroup(describe(controls), *at, previous != 0);
    return next ? controls[*next] : control;
}
