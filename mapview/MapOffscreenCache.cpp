#include "mapview/MapOffscreenCache.h"

#include "mapview/Win32MapDrawConfig.h"

MapOffscreenCache::MapOffscreenCache() {
    SetDrawConfig(std::make_unique<Win32MapDrawConfig>());
}

MapOffscreenCache::~MapOffscreenCache() = default;

Win32MapDrawConfig* MapOffscreenCache::SetDrawConfig(std::unique_ptr<Win32MapDrawConfig> config) {
    m_drawConfig = std::move(config);
    m_drawConfig->SetCache(this);
    return m_drawConfig.get();
}

void MapOffscreenCache::SetMap(Map* map, int32_t) {
    m_map = map;
}
