#pragma once

#include <cstdint>
#include <memory>

class Map;
class Win32MapDrawConfig;

// The drawn map of a document, kept off screen so that the views never draw the map model directly.
// The tiles and their cache file come with the map drawing; until then the cache holds the map and
// the drawing configuration the views draw with.
class MapOffscreenCache {
public:
    // No map, grid off, a plain drawing configuration.
    MapOffscreenCache();
    virtual ~MapOffscreenCache();
    MapOffscreenCache(const MapOffscreenCache&) = delete;
    MapOffscreenCache& operator=(const MapOffscreenCache&) = delete;

    // Takes the configuration in place of the current one; returns it.
    Win32MapDrawConfig* SetDrawConfig(std::unique_ptr<Win32MapDrawConfig> config);
    Win32MapDrawConfig* GetDrawConfig() const { return m_drawConfig.get(); }
    // Nothing when the map is the one held. A mode above 0 asks for the map's tile file beside it.
    void SetMap(Map* map, int32_t mode);
    Map* GetMap() const { return m_map; }
    bool GetGrid() const { return m_grid; }
    void SetGrid(bool grid) { m_grid = grid; }

private:
    Map* m_map = nullptr;
    bool m_grid = false;
    std::unique_ptr<Win32MapDrawConfig> m_drawConfig;
};
