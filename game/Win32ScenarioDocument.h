#pragma once

#include "foundation/KSInstallList.h"

#include <cstdint>
#include <memory>
#include <vector>

class MapOffscreenCache;
class MapSettings;
class Win32MapView;

// The platform side of a document as far as it needs no game: the map views that show it, the
// off-screen cache they draw the map from, and the process-wide current one. The game document joins
// it with the game.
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
    // Closes each view with its frame until none is left, then lets the off-screen cache go: nothing
    // draws the document's map any more.
    void CloseAllViews();

    // The off-screen cache of the document's map, made on first use.
    MapOffscreenCache& GetOffscreenCache();
    // A drawing configuration filled from map settings takes the settings and every view redraws;
    // any other configuration ignores them.
    void SetMapSettings(MapSettings* settings);

protected:
    // Not owned, in the order added.
    std::vector<Win32MapView*> m_mapViews;

private:
    std::unique_ptr<MapOffscreenCache> m_offscreenCache;
    // Expires with the document: a view's frame that closes may end the game and the document
    // with it.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
    KSInstallList<Win32ScenarioDocument>::Entry m_installed;
};
