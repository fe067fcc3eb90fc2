#include "game/Win32ScenarioDocument.h"

#include "foundation/KSNamedObjectTable.h"
#include "mapview/MapOffscreenCache.h"
#include "mapview/Win32MapDrawConfig.h"
#include "mapview/Win32MapView.h"

#include <algorithm>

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

void Win32ScenarioDocument::CloseAllViews() {
    const std::weak_ptr<int> alive = m_lifetime;
    while (!m_mapViews.empty()) {
        Win32MapView* view = m_mapViews.front();
        view->CloseFrame();
        if (alive.expired()) {
            return;
        }
        // A view that does not take itself off the list as its frame closes is taken off here, so
        // that closing ends.
        std::erase(m_mapViews, view);
    }
    m_offscreenCache.reset();
}

MapOffscreenCache& Win32ScenarioDocument::GetOffscreenCache() {
    if (!m_offscreenCache) {
        m_offscreenCache = std::make_unique<MapOffscreenCache>();
    }
    return *m_offscreenCache;
}

void Win32ScenarioDocument::SetMapSettings(MapSettings* settings) {
    auto* config = m_offscreenCache
                       ? dynamic_cast<Win32MapSettingsMapDrawConfig*>(m_offscreenCache->GetDrawConfig())
                       : nullptr;
    if (config == nullptr) {
        return;
    }
    config->SetSettings(settings);
    InvalidateAllViews();
}
