#pragma once

class MapOffscreenCache;
class MapSettings;
class MapCode;
class Win32MapDraw;

// How the off-screen cache draws its map: the drawing visitor it makes for each batch of tiles.
class Win32MapDrawConfig {
public:
    virtual ~Win32MapDrawConfig() = default;

    // A new visitor for one drawing pass; the caller hands it back to DeleteMapDraw.
    virtual Win32MapDraw* CreateMapDraw();
    // Nothing for null.
    virtual void DeleteMapDraw(MapCode* draw);

    MapOffscreenCache* GetCache() const { return m_cache; }
    void SetCache(MapOffscreenCache* cache) { m_cache = cache; }

private:
    MapOffscreenCache* m_cache = nullptr;
};

// A drawing configuration filled from a map's settings (which layers show at which level).
class Win32MapSettingsMapDrawConfig : public Win32MapDrawConfig {
public:
    MapSettings* GetSettings() const { return m_settings; }
    void SetSettings(MapSettings* settings) { m_settings = settings; }

private:
    MapSettings* m_settings = nullptr;
};
