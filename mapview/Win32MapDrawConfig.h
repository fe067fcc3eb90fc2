#pragma once

class MapOffscreenCache;
class MapSettings;

// How the off-screen cache draws its map. The drawing visitors it makes come with the map drawing;
// until then it is the cache's link to its configuration.
class Win32MapDrawConfig {
public:
    virtual ~Win32MapDrawConfig() = default;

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
