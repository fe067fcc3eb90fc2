/*
 * Drives a modeless window that sets a target time and hands it to the current game through
 * SetRunFastUntil. ShowRunUntilDialog finds the dialog through g_runUntilDialog or makes it, and
 * attaches a new one to the current document so that processed minutes reach ReceiveNotification.
 * Typing, the step buttons and the clock all change m_target, while m_valid gates stepping and
 * running. m_editing keeps the clock from overwriting a text in progress, and m_writingField keeps
 * the dialog's own writes from being read as typing. Destroying the window deletes the object, so
 * no member may be touched afterwards.
 */
#include "interface/RunUntilDialog.h"

#include "datawindows/DataWindowList.h"
#include "foundation/KSApplication.h"
#include "game/GameDocument.h"
#include "platform/window/ResourceTable.h"
#include "platform/window/User.h"
#include "platform/window/WindowText.h"
#include "scenario/core/ScenScenario.h"

#include <string>

namespace {

// Set by the constructor and cleared by the destructor, so it follows the object's life, not the
// window's: it is also set while a dialog whose window could not be made waits to be deleted.
RunUntilDialog* g_runUntilDialog = nullptr;

constexpr int32_t kRunUntilHour = 60;

platform::DialogItemTemplate RunUntilButton(WORD id, const char* text, short x, short y) {
    return {.id = id,
            .className = "Button",
            .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
            .text = text,
            .x = x,
            .y = y,
            .cx = 56,
            .cy = 14};
}

// Null both when there is no current document and when the current one is not a GameDocument, so
// callers need a single test.
GameDocument* CurrentGame() {
    return dynamic_cast<GameDocument*>(ScenarioDocument::GetCurrent());
}

KSDateTime ScenarioTimeNow() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}

} // namespace

void ExchangeDateTimeField(CDataExchange* exchange, int id, KSDateTime& time, bool& valid) {
    HWND field = exchange->PrepareCtrl(id);
    const std::string text = platform::WindowText(field);
    if (exchange->m_bSaveAndValidate) {
        valid = KSDateTime::IsValidText(text);
        if (valid)
            time.SetFromText(text);
        return;
    }
    // While the text is not a time, nothing is written, so the player's unfinished entry stays in
    // the field.
    if (!valid)
        return;
    if (KSDateTime::IsValidText(text)) {
        KSDateTime shown;
        shown.SetFromText(text);
        if (shown == time)
            return;
    }
    SetWindowText(field, time.GetText().c_str());
}

void RunUntilDialog::RegisterTemplate() {
    platform::ResourceTable::Instance().AddDialog(
        platform::ProgramModule(), kDialogId,
        platform::DialogTemplate{
            .caption = "Run Until...",
            .cx = 200,
            .cy = 102,
            .fontName = "MS Sans Serif",
            .pointSize = 8,
            .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER,
            .items = {{.className = "Static",
                       .style = WS_CHILD | WS_VISIBLE,
                       .text = "Run until the following time",
                       .x = 8,
                       .y = 8,
                       .cx = 184,
                       .cy = 10},
                      {.id = kTimeField,
                       .className = "Edit",
                       .style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                       .x = 8,
                       .y = 20,
                       .cx = 120,
                       .cy = 14},
                      RunUntilButton(kRunNow, "Run Now", 136, 20),
                      RunUntilButton(kMinusMinute, "-1 Min", 8, 42),
                      RunUntilButton(kMinusTenMinutes, "-10 Mins", 72, 42),
                      RunUntilButton(kMinusHour, "-1 Hour", 136, 42),
                      RunUntilButton(kPlusMinute, "+1 Min", 8, 60),
                      RunUntilButton(kPlusTenMinutes, "+10 Mins", 72, 60),
                      RunUntilButton(kPlusHour, "+1 Hour", 136, 60),
                      RunUntilButton(IDOK, "OK", 72, 82),
                      RunUntilButton(IDCANCEL, "Cancel", 136, 82)}});
}

RunUntilDialog* RunUntilDialog::GetCurrent() {
    return g_runUntilDialog;
}

void RunUntilDialog::CloseCurrent() {
    // Destroying the window leads to PostNcDestroy, whose delete runs the destructor and so clears
    // g_runUntilDialog.
    if (g_runUntilDialog != nullptr && g_runUntilDialog->m_hWnd != nullptr)
        g_runUntilDialog->DestroyWindow();
}

RunUntilDialog::RunUntilDialog(CWnd* owner) : m_target(ScenarioTimeNow()) {
    g_runUntilDialog = this;
    RegisterCloseAllOnce<&RunUntilDialog::CloseCurrent>();
    // The template must be in the table before Create asks for it by id; the lookup keeps a later
    // dialog from adding it again.
    if (!platform::ResourceTable::Instance().FindDialog(platform::ProgramModule(), kDialogId))
        RegisterTemplate();
    Create(kDialogId, owner);
}

RunUntilDialog::~RunUntilDialog() {
    if (g_runUntilDialog == this)
        g_runUntilDialog = nullptr;
}

void RunUntilDialog::PostNcDestroy() {
    // The object must therefore come from new, as in ShowRunUntilDialog.
    delete this;
}

void RunUntilDialog::DoDataExchange(CDataExchange* exchange) {
    const bool loading = !exchange->m_bSaveAndValidate;
    if (!loading) {
        ExchangeDateTimeField(exchange, kTimeField, m_target, m_valid);
        return;
    }
    // The clock refreshes the field while the player may be about to type in it: the selection the
    // player has (the whole text, as the dialog gives it, or a caret) outlives the new text, so that
    // the first key replaces the time shown rather than landing in front of it.
    HWND field = exchange->PrepareCtrl(kTimeField);
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // With 16 characters in the field, a selection from 0 to 16 counts as whole and is restored
    // with -1, the end of the text, so it also covers a new text of another length. A caret at 4
    // goes back to 4.
    const bool wholeSelected = start == 0 && end == static_cast<DWORD>(::GetWindowTextLength(field));
    // Setting the text sends EN_UPDATE back to OnCmdMsg before the call returns. Without the flag
    // that would set m_editing, and the field would stop following the clock.
    m_writingField = true;
    ExchangeDateTimeField(exchange, kTimeField, m_target, m_valid);
    m_writingField = false;
    ::SendMessage(field, EM_SETSEL, start, wholeSelected ? -1 : static_cast<LPARAM>(end));
}

void RunUntilDialog::ShowTarget() {
    if (!m_editing && m_hWnd)
        UpdateData(FALSE);
}

void RunUntilDialog::ReadField() {
    UpdateData(TRUE);
}

void RunUntilDialog::EnableRunButtons() {
    for (int id : {IDOK, kRunNow})
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(m_valid ? TRUE : FALSE);
}

void RunUntilDialog::Step(int32_t minutes) {
    if (!m_valid)
        return;
    m_target += KSDuration(minutes);
    ShowTarget();
}

BOOL RunUntilDialog::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (static_cast<int>(id) == kTimeField && code == EN_UPDATE) {
        if (!m_writingField) {
            // Read at each change: a text that is not a time turns m_valid off and leaves m_target
            // at its last value.
            ReadField();
            m_editing = true;
            EnableRunButtons();
        }
        return TRUE;
    }
    // A clicked button takes the focus before it reports the click, so m_editing is already off
    // when Step calls ShowTarget, and the new time appears.
    if (static_cast<int>(id) == kTimeField && code == EN_KILLFOCUS) {
        ReadField();
        m_editing = false;
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
    switch (static_cast<int>(id)) {
    case kMinusMinute:
        Step(-1);
        return TRUE;
    case kPlusMinute:
        Step(1);
        return TRUE;
    case kMinusTenMinutes:
        Step(-10);
        return TRUE;
    case kPlusTenMinutes:
        Step(10);
        return TRUE;
    case kMinusHour:
        Step(-kRunUntilHour);
        return TRUE;
    case kPlusHour:
        Step(kRunUntilHour);
        return TRUE;
    case kRunNow:
        // Unlike OK, this leaves the dialog open, so the player can go on adjusting the target.
        if (GameDocument* game = CurrentGame(); game && m_valid)
            game->SetRunFastUntil(m_target);
        return TRUE;
    default:
        return CDialog::OnCmdMsg(id, code, extra, handlerInfo);
    }
}

void RunUntilDialog::OnOK() {
    if (!m_valid)
        return;
    const KSDateTime target = m_target;
    DestroyWindow();
    // This object is gone now: only the copy is used.
    if (GameDocument* game = CurrentGame())
        game->SetRunFastUntil(target);
}

void RunUntilDialog::OnCancel() {
    DestroyWindow();
}

void RunUntilDialog::ReceiveNotification(int32_t code, void*) {
    if (code != kMinuteProcessed)
        return;
    const KSDateTime now = ScenarioTimeNow();
    // A target of 10:00 is kept through the minute 10:00 and becomes 10:01 with the next one; a
    // target still ahead is not touched.
    if (now > m_target) {
        m_target = now;
        m_valid = true;
        ShowTarget();
    }
}

void ShowRunUntilDialog() {
    RunUntilDialog* dialog = RunUntilDialog::GetCurrent();
    if (!dialog) {
        dialog = new RunUntilDialog(GetMainWindow());
        // Attached only when newly made, so bringing up an open dialog does not attach it a second
        // time.
        if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
            document->Attach(dialog);
    }
    // Without a window there is no PostNcDestroy to delete the object, so it is done here; that
    // also clears g_runUntilDialog for the next try.
    if (!dialog->m_hWnd) {
        delete dialog;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
    SetActiveWindow(dialog->m_hWnd);
}
