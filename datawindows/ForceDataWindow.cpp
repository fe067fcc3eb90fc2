/*
 * Opens, refreshes and closes the data windows, one for each force. A window enters the shared
 * list before its dialog is made and leaves it in PostNcDestroy, where it also deletes itself, so
 * it must be allocated with new and no member may be used once DestroyWindow has run. Refresh
 * reloads the record before it updates the active page. It takes no lock itself, so its callers
 * hold ToolModelLock or run while the game thread waits.
 */
#include "datawindows/ForceDataWindow.h"

#include "datawindows/DataWindowList.h"
#include "datawindows/DataWindowTemplates.h"
#include "datawindows/ForceDataPage.h"
#include "game/GameEventThread.h"
#include "game/ScenarioDocument.h"
#include "interface/ToolModelLock.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/forces/ScenBaseForce.h"

#include <algorithm>

namespace {

std::vector<ForceDataWindow*>& OpenWindows() {
    return OpenWindowList<ForceDataWindow>();
}

void ForgetWindow(ForceDataWindow* window) {
    std::erase(OpenWindows(), window);
}

} // namespace

const std::vector<ForceDataWindow*>& ForceDataWindow::GetOpenWindows() {
    return OpenWindows();
}

void ForceDataWindow::ShowForForce(ScenBaseForce* force, CWnd* owner) {
    RegisterCloseAllOnce<&ForceDataWindow::CloseAll>();
    if (!force)
        return;
    for (ForceDataWindow* open : OpenWindows())
        if (&open->GetForce() == force) {
            open->ShowWindow(SW_SHOW);
            ::SetActiveWindow(open->m_hWnd);
            return;
        }
    auto* window = new ForceDataViewWindow(force, owner);
    // Listed before Create, so that after a failure its presence in the list tells whether the
    // object still exists.
    OpenWindows().push_back(window);
    if (!window->Create(DataWindowTemplates::kForceData, owner)) {
        // Never made: nothing would ever take it off the list or delete it. A dialog destroyed while
        // it was being made has gone from the list and deleted itself already.
        if (std::ranges::find(OpenWindows(), window) != OpenWindows().end()) {
            ForgetWindow(window);
            delete window;
        }
        return;
    }
    window->ShowWindow(SW_SHOW);
    ::SetActiveWindow(window->m_hWnd);
    ::SetWindowPos(window->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ForceDataWindow::CloseAll() {
    // Each pass must take the front window off the list or the loop would not end: DestroyWindow
    // does so through PostNcDestroy, the other branch directly.
    while (!OpenWindows().empty()) {
        ForceDataWindow* first = OpenWindows().front();
        if (first->m_hWnd) {
            first->DestroyWindow();
        } else {
            ForgetWindow(first);
            delete first;
        }
    }
}

ForceDataWindow::ForceDataWindow(ScenBaseForce* force, CWnd* owner) : m_force(force), m_owner(owner) {
    m_force->Attach(this);
}

ForceDataWindow::~ForceDataWindow() = default;

void ForceDataWindow::ReloadRecord() {
    m_record.LoadFromForce(*m_force);
}

BOOL ForceDataWindow::OnInitDialog() {
    KSPropertySheet::OnInitDialog();
    m_toolBar.Create(this, kToolBarAnchorId, kButtonWidth, kButtonHeight);
    m_toolBar.AddButton(IDCANCEL, "_CANCEL_");
    m_toolBar.AddButton(IDOK, "_OK_");
    if (CurrentDocumentIsGame())
        if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
            document->Attach(this);
    // Covers the page update as well as the reload, because pages also read the live force.
    ToolModelLock lock;
    Refresh();
    return TRUE;
}

void ForceDataWindow::Refresh() {
    const std::string caption =
        m_force->GetFullName() + (m_force->IsRealForce() ? " - Friendly Unit" : " - Enemy Unit");
    SetWindowText(caption.c_str());
    ReloadRecord();
    UpdateCurrentPage();
}

void ForceDataWindow::UpdateCurrentPage() {
    if (auto* page = dynamic_cast<ForceDataPage*>(GetActivePage()))
        page->Update();
}

void ForceDataWindow::OnPageChanged(KSPropertyPage* previous) {
    // Display-only windows never save; an editable one would keep the previous page's values here.
    (void)previous;
    ToolModelLock lock;
    UpdateCurrentPage();
}

void ForceDataWindow::ReceiveNotification(std::int32_t code, void*) {
    switch (code) {
    case GameEventThread::kAfterMinute:
        // The game thread waits while this runs, so the force holds still without the lock.
        Refresh();
        break;
    case ScenBaseForce::kForceDeleted:
        DestroyWindow();
        break;
    case ScenBaseForce::kMapStatusChanged: {
        ToolModelLock lock;
        // Only the status is taken over; the record's other fields stay as of the last refresh.
        m_record.mapStatus = m_force->GetMapStatus();
        UpdateCurrentPage();
        break;
    }
    default:
        break;
    }
}

BOOL ForceDataWindow::DestroyWindow() {
    CWnd* activate = m_owner ? m_owner : GetParent();
    // Activation moves while this window still exists; otherwise Windows would itself choose which
    // window to activate next.
    if (activate && activate->m_hWnd)
        ::SetActiveWindow(activate->m_hWnd);
    return KSPropertySheet::DestroyWindow();
}

// OK and Cancel both just close. A modeless dialog has to be destroyed, not ended as a modal one
// is.
void ForceDataWindow::OnOK() {
    DestroyWindow();
}

void ForceDataWindow::OnCancel() {
    DestroyWindow();
}

void ForceDataWindow::PostNcDestroy() {
    ForgetWindow(this);
    delete this;
}

ForceDataViewWindow::ForceDataViewWindow(ScenBaseForce* force, CWnd* owner) : ForceDataWindow(force, owner) {
    {
        // The record is filled before any page exists, and the inner block releases the lock
        // before the pages are made.
        ToolModelLock lock;
        GetRecord().LoadFromForce(*force);
    }
    AddPage(new ForceDataPageSummary);
    AddPage(new ForceDataPageStrength);
    AddPage(new ForceDataPageCommander);
}
