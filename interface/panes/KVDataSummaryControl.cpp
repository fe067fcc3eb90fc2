#include "interface/panes/KVDataSummaryControl.h"

#include "game/GameEventThread.h"
#include "game/ScenarioDocument.h"
#include "interface/ToolModelLock.h"
#include "interface/ToolSelections.h"
#include "interface/panes/KVDataSummaryPane.h"
#include "interface/panes/KVForceSummaryPane.h"
#include "interface/panes/KVPaneTemplates.h"
#include "interface/panes/KVSummaryPane.h"
#include "interface/panes/KVTaskEditPane.h"
#include "interface/panes/KVTaskViewPane.h"

#include <algorithm>

KVDataSummaryControl::KVDataSummaryControl() = default;

// The observer base detaches from the selection and the document; the panes go with the
// container's children.
KVDataSummaryControl::~KVDataSummaryControl() {
    m_panes.clear();
    m_shownPane = nullptr;
}

void KVDataSummaryControl::Create(int x, int y, WGContainerControl* parent) {
    WGContainerControl::Create(CRect(x, y, x + kWidth, y + kInitialHeight), parent, "", UINT(-1));
    CreatePanes();
    ResizeToFit();
    ToolSelections::Instance().Attach(this);
    if (ScenarioDocument* document = ScenarioDocument::GetCurrent())
        document->GetSubject().Attach(this);
    ToolModelLock lock;
    ChoosePane();
}

// In the side bar's order: each new pane is asked before those made before it.
void KVDataSummaryControl::CreatePanes() {
    KVPaneTemplates::Register();
    (new KVSummaryPane)->Create(this);
    (new KVForceSummaryPane)->Create(this);
    (new KVTaskViewPane)->Create(this);
    (new KVTaskEditPane)->Create(this);
}

void KVDataSummaryControl::ReceiveNotification(int32_t code, void*) {
    if (code == ToolSelections::kSelectionChanged) {
        // The game runs on meanwhile: the panes read the scenario under the step lock.
        ToolModelLock lock;
        ChoosePane();
    } else if (code == GameEventThread::kAfterMinute && m_shownPane) {
        // The game thread holds the step lock and waits until this is handled: no lock here.
        m_shownPane->Refresh();
    }
}

void KVDataSummaryControl::AddPane(KVDataSummaryPane* pane) {
    m_panes.push_front(pane);
    ++m_paneCount;
}

void KVDataSummaryControl::ChoosePane() {
    const auto chosen =
        std::ranges::find_if(m_panes, [](KVDataSummaryPane* pane) { return pane->ShowIfApplicable(); });
    if (chosen == m_panes.end())
        return;
    if (m_shownPane && m_shownPane != *chosen)
        m_shownPane->Show(false);
    m_shownPane = *chosen;
    m_shownPane->Show(true);
}
