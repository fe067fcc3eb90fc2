#include "game/Win32ScenarioDocument.h"

#include "foundation/KSNamedObjectTable.h"
#include "mapview/Win32MapView.h"

namespace {
constinit KSInstallList<Win32ScenarioDocument> g_currentWin32Document;
// Stands at the top of the list after a hand-over in which no document was parked.
constinit KSInstallList<Win32ScenarioDocument>::Entry g_noWin32Document;
constexpr const char* kWin32DocumentName = "Win32ScenarioDocument";
} // namespace

// Documents come and go in any order; the list keeps the newest that still exists current.
Win32ScenarioDocument::Win32ScenarioDocument() {
    g_currentWin32Document.Install(m_installed, this);
}

Win32ScenarioDocument::~Win32ScenarioDocument() {
    g_currentWin32Document.Withdraw(m_installed);
}

Win32ScenarioDocument* Win32ScenarioDocument::GetCurrent() {
    return g_currentWin32Document.GetCurrent();
}

void Win32ScenarioDocument::ExportCurrent() {
    KSNamedObjectTable::Set(kWin32DocumentName, GetCurrent());
}

void Win32ScenarioDocument::ImportCurrent() {
    void* stored = nullptr;
    auto* document = KSNamedObjectTable::Get(kWin32DocumentName, stored)
                         ? static_cast<Win32ScenarioDocument*>(stored)
                         : nullptr;
    g_currentWin32Document.Reinstate(g_noWin32Document, document ? &document->m_installed : nullptr);
}

void Win32ScenarioDocument::InvalidateAllViews() const {
    for (Win32MapView* view : m_mapViews)
        view->InvalidateAll();
}
