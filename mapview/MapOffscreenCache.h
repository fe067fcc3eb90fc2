#pragma once

#include "platform/base/CRect.h"
#include "platform/framework/CBitmap.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CDC;
class Map;
class MapCacheFile;
class Win32MapDrawConfig;

// One drawn tile of the map: 256 x 256 pixels at one zoom shift. The bitmap is kept when the entry
// is reused for another tile.
struct BitmapCacheEntry {
    virtual ~BitmapCacheEntry() = default;

    int32_t column = 0;
    int32_t row = 0;
    int16_t shift = 0;
    std::unique_ptr<CBitmap> bitmap;
    bool valid = false;
    // The draw request that last asked for the tile; such an entry is not reused within it.
    uint64_t request = 0;
};

// The drawn map of a document, kept off screen as square tiles per zoom shift so that the views
// never draw the map model directly. Missing tiles are drawn in one visit of the map over their
// union; at most 64 tiles stay in memory, least recently used going first. Tiles can come from a
// ".cache" file beside the map database and, in the writable mode, be stored there.
class MapOffscreenCache {
public:
    static constexpr int32_t kTileSize = 256;
    static constexpr int32_t kTileBytes = kTileSize * kTileSize * 2;
    static constexpr int32_t kMaxEntries = 64;
    // The file modes of SetMap.
    static constexpr int32_t kNoFile = 0;
    static constexpr int32_t kReadFile = 1;
    static constexpr int32_t kWriteFile = 2;

    // No map, grid off, a plain drawing configuration.
    MapOffscreenCache();
    virtual ~MapOffscreenCache();
    MapOffscreenCache(const MapOffscreenCache&) = delete;
    MapOffscreenCache& operator=(const MapOffscreenCache&) = delete;

    // Takes the configuration in place of the current one; returns it.
    Win32MapDrawConfig* SetDrawConfig(std::unique_ptr<Win32MapDrawConfig> config);
    Win32MapDrawConfig* GetDrawConfig() const { return m_drawConfig.get(); }
    // Nothing when the map is the one held. Otherwise every tile is dropped; a mode above 0 opens the
    // map's tile file beside it: 2 writable (read-only when that fails), 1 read-only.
    void SetMap(Map* map, int32_t mode);
    Map* GetMap() const { return m_map; }
    bool GetGrid() const { return m_grid; }
    void SetGrid(bool grid) { m_grid = grid; }
    MapCacheFile* GetCacheFile() const { return m_cacheFile.get(); }

    // Draws the map pixels r at the zoom shift so that (r.left, r.top) lands on (x, y), with the
    // grid over them when it is on.
    void Draw(CDC* dc, int x, int y, const RECT& r, int16_t shift);
    // Makes sure every tile touching r is drawn.
    void PrepareTiles(CDC* dc, const RECT& r, int16_t shift);

    // What the cache did since it was made: tiles drawn from the map and tiles read from the file.
    int32_t GetTilesDrawn() const { return m_tilesDrawn; }
    int32_t GetTilesRead() const { return m_tilesRead; }
    int32_t GetMapVisits() const { return m_mapVisits; }
    int32_t GetEntryCount() const { return static_cast<int32_t>(m_entries.size()); }

private:
    // The tiles of the current request, which keeps them from being reused for one another.
    void PrepareRequestTiles(CDC* dc, const RECT& r, int16_t shift);
    BitmapCacheEntry* GetEntry(CDC* dc, int32_t column, int32_t row, int16_t shift);
    BitmapCacheEntry* FindEntry(int32_t column, int32_t row, int16_t shift);
    void DropEntriesBeyondLimit();
    void DrawTiles(CDC* dc, const std::vector<BitmapCacheEntry*>& tiles, const CRect& area, int16_t shift);
    bool LoadTile(BitmapCacheEntry& entry);
    void StoreTile(BitmapCacheEntry& entry);
    bool MakeTransferBitmap();
    void DrawGrid(CDC* dc, const RECT& r, int16_t shift);
    CRect MapPixelRect(int16_t shift) const;

    Map* m_map = nullptr;
    bool m_grid = false;
    // Most recently used first.
    std::list<std::unique_ptr<BitmapCacheEntry>> m_entries;
    std::unique_ptr<Win32MapDrawConfig> m_drawConfig;
    // The file's tile format: 16-bit 5-5-5 pixels, bottom row first.
    HBITMAP m_transferBitmap = nullptr;
    void* m_transferBits = nullptr;
    std::unique_ptr<MapCacheFile> m_cacheFile;
    uint64_t m_request = 0;
    int32_t m_tilesDrawn = 0;
    int32_t m_tilesRead = 0;
    int32_t m_mapVisits = 0;
};
