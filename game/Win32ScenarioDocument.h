#pragma once

#include "foundation/KSInstallList.h"

#include <cstdint>
#include <vector>

class Win32MapView;

// The platform side of a document as far as it needs no game: the map views that show it and the
// process-wide current one. The game document joins it with the game.
class Win32ScenarioDocument {
public:
    Win32ScenarioDocument();
    virtual ~Win32ScenarioDocument();
    Win32ScenarioDocument(const Win32ScenarioDocument&) = delete;
    Win32ScenarioDocument& operator=(const Win32ScenarioDocument&) = delete;

    // The last one made that still exists, or the one imported last; null without one.
    static Win32ScenarioDocument* GetCurrent();
    // Park the current one in the named-object table while another game loads, and make the parked
    // one current again (null when none was parked).
    static void ExportCurrent();
    static void ImportCurrent();

    // The first view; null without one.
    Win32MapView* GetMapView() const { return m_mapViews.empty() ? nullptr : m_mapViews.front(); }
    int32_t GetMapViewCount() const { return static_cast<int32_t>(m_mapViews.size()); }
    // Every view draws itself again.
    void InvalidateAllViews() const;

protected:
    // Not owned, in the order added.
    std::vector<Win32MapView*> m_mapViews;

private:
    KSInstallList<Win32ScenarioDocument>::Entry m_installed;
};
