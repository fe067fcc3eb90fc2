#include "game/Win32ScenarioDocument.h"

#include "foundation/KSNamedObjectTable.h"
#include "mapview/Win32MapView.h"

namespace {
Win32ScenarioDocument* g_currentWin32Document = nullptr;
constexpr const char* kWin32DocumentName = "Win32ScenarioDocument";
} // namespace

Win32ScenarioDocument::Win32ScenarioDocument() : m_previous(g_currentWin32Document) {
    g_currentWin32Document = this;
}

Win32ScenarioDocument::~Win32ScenarioDocument() {
    if (g_currentWin32Document == this)
        g_currentWin32Document = m_previous;
}

Win32ScenarioDocument* Win32ScenarioDocument::GetCurrent() {
    return g_currentWin32Document;
}

void Win32ScenarioDocument::ExportCurrent() {
    KSNamedObjectTable::Set(kWin32DocumentName, g_currentWin32Document);
}

void Win32ScenarioDocument::ImportCurrent() {
    void* stored = nullptr;
    g_currentWin32Document = KSNamedObjectTable::Get(kWin32DocumentName, stored)
                                 ? static_cast<Win32ScenarioDocument*>(stored)
                                 : nullptr;
}

void Win32ScenarioDocument::InvalidateAllViews() const {
    for (Win32MapView* view : m_mapViews)
        view->Invalidate();
}
