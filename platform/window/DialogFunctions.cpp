/*
 * Builds dialogs from templates, gives their messages default handling and runs them modally. A
 * heap-allocated DialogState, kept in a slot of the window's extra bytes, ties these parts
 * together: DefDlgProc attaches it at WM_NCCREATE, before the dialog procedure sees that message,
 * and frees it after the default handling of WM_NCDESTROY. CreateDialogIndirectParam measures the
 * font, creates the hidden window, fills in the state, adds the controls, sends WM_INITDIALOG and
 * then shows the window if the template asks for it. RunModalDialog pumps messages until EndDialog
 * marks the state as ended, and destroys the window itself.
 */
#include "platform/base/Rects.h"
#include "platform/graphics/GdiShapes.h"
#include "platform/graphics/GdiText.h"
#include "platform/window/DialogState.h"
#include "platform/window/ResourceTable.h"

#include <string>

namespace user {

namespace {

// The dialog's own slot after the platform's DWLP_* values.
constexpr int kStateIndex = DWLP_USER + static_cast<int>(sizeof(LONG_PTR));

// Handed to the dialog's WM_NCCREATE so that the dialog procedure sees the messages of creation.
struct DialogCreation {
    // May be null; the dialog's messages then go straight to the default handling.
    DLGPROC procedure;
};

constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;

// Null means that the template names no usable font; the dialog units are then measured with the
// system font.
HFONT CreateTemplateFont(const platform::DialogTemplate& dialog) {
    if (!(dialog.style & DS_SETFONT) || dialog.fontName.empty() || dialog.pointSize == 0)
        return nullptr;
    // A negative height asks for the character height instead of the cell height. Half the divisor
    // is added for rounding: 8 points give -(768 + 36) / 72 = -11, for an exact 10.67 pixels.
    const int height = -(dialog.pointSize * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                      dialog.fontName.c_str());
}

// Rounded as the platform's MulDiv rounds.
int ScaleUnits(int units, int base, int divisor) {
    const int product = units * base;
    // Half the divisor is added away from zero, because integer division cuts towards zero. With
    // base 6 and divisor 4, 7 units make 42, then 44 / 4 = 11, and -7 units make -11.
    return (product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor;
}

RECT DialogUnitsToPixels(SIZE baseUnits, int x, int y, int cx, int cy) {
    const int left = ScaleUnits(x, baseUnits.cx, 4);
    const int top = ScaleUnits(y, baseUnits.cy, 8);
    // The size is scaled by itself and then added, so controls of equal template width get equal
    // pixel widths wherever they stand. With a base width of 7, x 2 and cx 1 give the edges 4 and
    // 6; scaling 3 directly would give 5.
    return RECT{left, top, left + ScaleUnits(cx, baseUnits.cx, 4), top + ScaleUnits(cy, baseUnits.cy, 8)};
}

// The window rectangle: the template's client size with the frame around it, at the template's
// position relative to the owner's client area (the parent's for a child dialog), or centred on the
// screen under DS_CENTER.
RECT DialogWindowRect(const platform::DialogTemplate& dialog, SIZE baseUnits, HWND parent) {
    const RECT placed = DialogUnitsToPixels(baseUnits, dialog.x, dialog.y, dialog.cx, dialog.cy);
    RECT rect{0, 0, placed.right - placed.left, placed.bottom - placed.top};
    // The rectangle grows outwards from a client area at 0, 0, so its left and top may turn
    // negative; it is used for its width and height alone.
    AdjustWindowRectEx(&rect, dialog.style, FALSE, dialog.exStyle);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    POINT origin{placed.left, placed.top};
    // Centring ignores both the template position and the owner. On a screen 1024 wide, a dialog
    // 300 wide starts at 362.
    if (dialog.style & DS_CENTER) {
        origin =
            POINT{(GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
    } else if (parent && !(dialog.style & WS_CHILD)) {
        // A child dialog skips this step, since child windows are placed in their parent's client
        // coordinates already. Without a parent the position is taken as a screen position.
        ClientToScreen(parent, &origin);
    }
    return RECT{origin.x, origin.y, origin.x + width, origin.y + height};
}

HWND CreateItem(HWND dialog, const platform::DialogItemTemplate& item, SIZE baseUnits, HINSTANCE instance) {
    const RECT rect = DialogUnitsToPixels(baseUnits, item.x, item.y, item.cx, item.cy);
    // WS_CHILD is forced whatever the template says, and for a child window the menu argument
    // carries the control id. The extended style keeps the control from sending WM_PARENTNOTIFY to
    // the dialog.
    return CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                          item.style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, dialog,
                          reinterpret_cast<HMENU>(static_cast<LONG_PTR>(item.id)), instance, nullptr);
}

HWND FirstTabStop(HWND dialog) {
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

void InitializeDialog(HWND dialog, const platform::DialogTemplate& dialogTemplate, HINSTANCE instance,
                      LPARAM parameter) {
    // The caller has checked that the state exists and has filled in the font and base units,
    // which the loop below needs.
    const DialogState& state = *DialogStateOf(dialog);
    for (const platform::DialogItemTemplate& item : dialogTemplate.items)
        // A control of an unknown class is left out, so that the rest of the dialog still works.
        if (HWND control = CreateItem(dialog, item, state.baseUnits, instance))
            SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    HWND focus = FirstTabStop(dialog);
    // A non-zero answer asks for the default focus; with zero the procedure has placed the focus
    // itself. The message comes after the loop so that the procedure finds its controls in place.
    if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), parameter) && focus) {
        SetFocus(focus);
        // An edit field says that it has a selection; 0 to -1 selects all of its text, so typing
        // replaces it.
        if (SendMessage(focus, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessage(focus, EM_SETSEL, 0, -1);
    }
    // The state is looked up again because WM_INITDIALOG may have destroyed the dialog. The
    // remembered control is where RestoreFocus returns to.
    if (DialogState* initialized = DialogStateOf(dialog); initialized && IsChild(dialog, GetFocus()))
        initialized->focus = GetFocus();
}

// Where the focus goes when the dialog gets it: back to the control that had it, else the first tab
// stop; a dialog without one keeps the focus itself, so that its keys come as key messages.
void RestoreFocus(HWND dialog, const DialogState& state) {
    // The remembered control may have been destroyed or moved out of the dialog since, hence both
    // checks.
    HWND target = IsWindow(state.focus) && IsChild(dialog, state.focus) ? state.focus : FirstTabStop(dialog);
    SetFocus(target ? target : dialog);
}

LRESULT DialogProcedureAnswer(HWND dialog, UINT message, INT_PTR answer) {
    // For these messages the procedure's return value is the result itself, such as a brush for
    // the colour messages. For others it just means "handled", and the result is what the
    // procedure stored in DWLP_MSGRESULT.
    const bool direct =
        message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
    return direct ? answer : GetWindowLongPtr(dialog, DWLP_MSGRESULT);
}

// The default button: DM_SETDEFID's, else the first BS_DEFPUSHBUTTON, else IDOK.
int DefaultButtonId(HWND dialog, const DialogState& state) {
    // 0 means that no id has been set.
    if (state.defaultId)
        return state.defaultId;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return GetDlgCtrlID(child);
    return IDOK;
}

LRESULT DefaultDialogMessage(HWND dialog, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(dialog, &client);
        // The dialog asks itself for the brush, which gives its procedure the chance to supply
        // one; null falls back to the button face colour.
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(dialog, WM_CTLCOLORDLG, wParam, lParam));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case WM_SETFOCUS:
        RestoreFocus(dialog, state);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            // Focus outside the dialog is not recorded, so an earlier remembered control stays in
            // place.
            if (IsChild(dialog, GetFocus()))
                state.focus = GetFocus();
        } else if (!IsIconic(dialog)) {
            RestoreFocus(dialog, state);
        }
        return 0;
    case WM_CLOSE:
        // Closing counts as pressing Cancel: nothing is destroyed here, and the dialog procedure
        // decides what to do with the command. lParam is null if there is no such button.
        PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        // The id goes into the low word, and the flag in the high word tells the caller that it is
        // valid.
        return MAKELONG(static_cast<WORD>(DefaultButtonId(dialog, state)), DC_HASDEFID);
    case DM_SETDEFID:
        state.defaultId = static_cast<int>(wParam);
        return TRUE;
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

void AttachState(HWND dialog, LPARAM createStruct) {
    // The creation data lives on the stack of CreateDialogIndirectParam, so the procedure is
    // copied out of it and the pointer is not kept.
    const auto* creation = static_cast<const DialogCreation*>(
        reinterpret_cast<const CREATESTRUCT*>(createStruct)->lpCreateParams);
    auto* state = new DialogState();
    state->procedure = creation ? creation->procedure : nullptr;
    SetWindowLongPtr(dialog, kStateIndex, reinterpret_cast<LONG_PTR>(state));
    SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(state->procedure));
}

void DetachState(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    if (!state)
        return;
    if (state->ownsFont)
        DeleteObject(state->font);
    // Cleared before the delete, so that a later lookup finds null and not a freed state.
    SetWindowLongPtr(dialog, kStateIndex, 0);
    delete state;
}

} // namespace

DialogState* DialogStateOf(HWND dialog) {
    char className[16];
    // The slot has this meaning in the dialog class alone, so other windows must be turned away
    // before it is read. A longer class name is cut to fit the buffer and still cannot match the
    // six characters.
    if (!GetClassName(dialog, className, sizeof className) || std::string(className) != "#32770")
        return nullptr;
    return reinterpret_cast<DialogState*>(GetWindowLongPtr(dialog, kStateIndex));
}

SIZE DialogBaseUnitsOf(HFONT font) {
    const HDC dc = CreateCompatibleDC(nullptr);
    // A null font stands for the system font.
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{0, 0};
    GetTextExtentPoint32(dc, kLetters, 52, &extent);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    // The font must leave the device context before that is deleted, as the caller goes on using
    // it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The average width of the 52 letters, rounded: an extent of 338 gives 338 / 26 = 13, then (13
    // + 1) / 2 = 7, for an exact 6.5.
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

} // namespace user

using user::DialogState;
using user::DialogStateOf;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        user::AttachState(dialog, lParam);
    DialogState* state = DialogStateOf(dialog);
    if (!state)
        return DefWindowProc(dialog, message, wParam, lParam);
    INT_PTR handled = FALSE;
    if (const DLGPROC procedure = state->procedure) {
        // Cleared so that a result left by an earlier message is not returned for this one.
        // Messages the procedure sends to its own dialog clear it as well, so it should store its
        // result after them.
        SetWindowLongPtr(dialog, DWLP_MSGRESULT, 0);
        handled = procedure(dialog, message, wParam, lParam);
        // The procedure may have destroyed the dialog.
        state = DialogStateOf(dialog);
    }
    if (handled || !state)
        return handled ? user::DialogProcedureAnswer(dialog, message, handled) : 0;
    const LRESULT answer = user::DefaultDialogMessage(dialog, *state, message, wParam, lParam);
    // The default handling above still needs the state, so it is freed afterwards.
    if (message == WM_NCDESTROY)
        user::DetachState(dialog);
    return answer;
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const platform::DialogTemplate* dialog, HWND parent,
                               DLGPROC procedure, LPARAM parameter) {
    if (!dialog)
        return nullptr;
    // The font comes first because the base units are measured with it, and the window's size
    // depends on those.
    const HFONT font = user::CreateTemplateFont(*dialog);
    const SIZE baseUnits = user::DialogBaseUnitsOf(font);
    const RECT rect = user::DialogWindowRect(*dialog, baseUnits, parent);
    user::DialogCreation creation{procedure};
    const std::string className = dialog->className.empty() ? std::string("#32770") : dialog->className;
    // Created without WS_VISIBLE so that the dialog does not appear before its controls exist and
    // WM_INITDIALOG has run.
    HWND window = CreateWindowEx(dialog->exStyle, className.c_str(), dialog->caption.c_str(),
                                 dialog->style & ~WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                 rect.bottom - rect.top, parent, nullptr, instance, &creation);
    DialogState* state = window ? DialogStateOf(window) : nullptr;
    // Up to this point the font belongs to this function, so a failure deletes it here; setting
    // ownsFont below hands it to the state.
    if (!state) {
        if (window)
            DestroyWindow(window);
        if (font)
            DeleteObject(font);
        return nullptr;
    }
    state->font = font;
    state->ownsFont = font != nullptr;
    state->baseUnits = baseUnits;
    // As the platform does for DS_SETFONT, so that a dialog procedure or a subclass learns its font.
    if (font)
        SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    user::InitializeDialog(window, *dialog, instance, parameter);
    // The dialog procedure may have destroyed the window during WM_INITDIALOG; the caller then
    // gets null.
    if (IsWindow(window) && (dialog->style & WS_VISIBLE))
        ShowWindow(window, SW_SHOW);
    return IsWindow(window) ? window : nullptr;
}

namespace {

std::shared_ptr<const platform::DialogTemplate> FindTemplate(HINSTANCE instance, LPCTSTR name) {
    const platform::ResourceName resourceName(name);
    // Without an instance, the module is searched for by the name of the dialog resource.
    HINSTANCE module =
        instance ? instance : platform::ResourceTable::Instance().FindModule(resourceName, RT_DIALOG);
    return module ? platform::ResourceTable::Instance().FindDialog(module, resourceName) : nullptr;
}

} // namespace

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM parameter) {
    // The shared pointer keeps the template alive for the whole call; a null template ends in a
    // null window.
    const auto dialog = FindTemplate(instance, templateName);
    return CreateDialogIndirectParam(instance, dialog.get(), parent, procedure, parameter);
}

INT_PTR user::RunModalDialog(HWND parent, const std::function<HWND(HWND owner)>& create,
                             const std::function<bool(HWND dialog, MSG& message)>& preTranslate) {
    // A child window cannot stand in for its window, so its top-level ancestor is taken and
    // disabled.
    HWND owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
    // An owner that was disabled already, for instance by an outer modal dialog, must stay so when
    // this one ends.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    HWND window = create(owner);
    INT_PTR result = -1;
    if (window) {
        DialogState* state = DialogStateOf(window);
        // The procedure may have called EndDialog during WM_INITDIALOG; the window is then not
        // shown and the loop below does not run.
        if (!state->ended)
            ShowWindow(window, SW_SHOW);
        MSG message{};
        // The state is freed along with the window, so IsWindow has to be tested before the state
        // is read.
        while (IsWindow(window) && !state->ended && GetMessage(&message, nullptr, 0, 0) > 0) {
            if (!preTranslate(window, message)) {
                TranslateMessage(&message);
                DispatchMessage(&message);
            }
        }
        // This loop has taken WM_QUIT out of the queue, so it is posted again for the loop
        // outside, with the same exit code.
        if (message.message == WM_QUIT && !state->ended)
            PostQuitMessage(static_cast<int>(message.wParam));
        // A dialog that was destroyed has no state left to read and gives -1, as does a failed
        // creation.
        result = IsWindow(window) ? state->result : -1;
    }
    // The owner is enabled while the dialog still exists, because a disabled window cannot be
    // activated when the dialog goes.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (window && IsWindow(window)) {
        if (owner)
            SetActiveWindow(owner);
        DestroyWindow(window);
    }
    return result;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const platform::DialogTemplate* dialog, HWND parent,
                               DLGPROC procedure, LPARAM parameter) {
    // The lambda may capture by reference because RunModalDialog returns after the dialog has
    // ended. Messages that IsDialogMessage has used, such as Tab moving the focus, are not
    // dispatched again.
    return user::RunModalDialog(
        parent,
        [&](HWND owner) { return CreateDialogIndirectParam(instance, dialog, owner, procedure, parameter); },
        [](HWND window, MSG& message) { return IsDialogMessage(window, &message) != FALSE; });
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC procedure,
                       LPARAM parameter) {
    const auto dialog = FindTemplate(instance, templateName);
    return DialogBoxIndirectParam(instance, dialog.get(), parent, procedure, parameter);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = DialogStateOf(dialog);
    if (!state)
        return FALSE;
    // The window is just marked and hidden, so the dialog procedure that made this call can
    // finish; RunModalDialog destroys it after leaving its loop.
    state->ended = true;
    state->result = result;
    ShowWindow(dialog, SW_HIDE);
    // Wakes a modal loop waiting for a message.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    const DialogState* state = DialogStateOf(dialog);
    if (!state || !rect)
        return FALSE;
    // The units were measured from the dialog's own font at creation. With units of 6 by 13, a
    // right edge of 100 becomes 602 / 4 = 150 and a bottom of 50 becomes 654 / 8 = 81.
    const SIZE units = state->baseUnits;
    *rect = RECT{user::ScaleUnits(rect->left, units.cx, 4), user::ScaleUnits(rect->top, units.cy, 8),
                 user::ScaleUnits(rect->right, units.cx, 4), user::ScaleUnits(rect->bottom, units.cy, 8)};
    return TRUE;
}

LONG GetDialogBaseUnits() {
    // These are the system font's units, which need not match those of a dialog with its own font;
    // the width goes into the low word and the height into the high word.
    const SIZE units = user::DialogBaseUnitsOf(nullptr);
    return MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy));
}
