/*
 * Supplies zoomed map tiles from three sources in turn: bitmaps in memory, the tile file beside
 * the map database, and a fresh drawing of the map. Draw and PrepareTiles each open a new request,
 * which marks the entries it uses so that they are not recycled while still needed. Tiles missing
 * from memory and file are drawn together in one visit of the map, cut into entries and stored in
 * the file if it is writable. The entry list is kept in order of use, with the latest at the
 * front. The grid is drawn over the finished tiles and never becomes part of them.
 */
#include "mapview/MapOffscreenCache.h"

#include "data/map/Map.h"
#include "mapview/MapCacheFile.h"
#include "mapview/Win32MapDraw.h"
#include "mapview/Win32MapDrawConfig.h"
#include "mapview/image/SelectedBitmapDC.h"
#include "persistence/CKepDatabase.h"
#include "platform/framework/CDC.h"
#include "platform/graphics/GdiFlush.h"

#include <algorithm>

namespace {

constexpr COLORREF kFineGridColour = RGB(160, 160, 160);
constexpr int32_t kFineGridStep = 1000;
constexpr int32_t kCoarseGridStep = 10000;
// The fine grid shows at every shift below this one.
constexpr int16_t kFineGridShiftLimit = 7;

// The tiles [first, last) along one axis that the pixels [low, high) touch.
int32_t FirstTile(int32_t low) {
    return low / MapOffscreenCache::kTileSize;
}
int32_t EndTile(int32_t high) {
    // Rounds up, so a high edge exactly on a tile border does not touch the next tile: kTileSize
    // gives 1, kTileSize + 1 gives 2.
    return (high + MapOffscreenCache::kTileSize - 1) / MapOffscreenCache::kTileSize;
}

// Grid lines at the multiples of step in [low, high) map units that pass the test, at their pixel.
template <class Test, class DrawAt>
void ForEachGridLine(int64_t low, int64_t high, int32_t step, int16_t shift, Test test, DrawAt draw) {
    // Starts at the first multiple not below low: for low 1500 and step 1000, 2499 / 1000 * 1000
    // is 2000, which at shift 3 is drawn at pixel 250.
    for (int64_t value = (low + step - 1) / step * step; value < high; value += step)
        if (test(value))
            draw(static_cast<int>(value >> shift));
}

} // namespace

MapOffscreenCache::MapOffscreenCache() {
    SetDrawConfig(std::make_unique<Win32MapDrawConfig>());
}

MapOffscreenCache::~MapOffscreenCache() {
    m_cacheFile.reset();
    m_entries.clear();
    // The transfer bitmap is a plain GDI handle with no owning object, so it is deleted by hand.
    if (m_transferBitmap)
        ::DeleteObject(m_transferBitmap);
}

// Takes ownership of the config, which must not be null. The returned pointer lasts until the next
// call replaces the config.
Win32MapDrawConfig* MapOffscreenCache::SetDrawConfig(std::unique_ptr<Win32MapDrawConfig> config) {
    m_drawConfig = std::move(config);
    m_drawConfig->SetCache(this);
    return m_drawConfig.get();
}

void MapOffscreenCache::SetMap(Map* map, int32_t mode) {
    // Setting the same map again keeps its tiles and file, even when the mode differs.
    if (map == m_map)
        return;
    m_map = map;
    m_entries.clear();
    m_cacheFile.reset();
    if (!map || mode <= kNoFile || !map->GetDatabase() || map->GetDatabase()->GetFileName().empty())
        return;
    const std::string path = map->GetDatabase()->GetFileName() + ".cache";
    auto file = std::make_unique<MapCacheFile>();
    // If the file cannot be opened for writing, it is tried for reading only; if that fails too,
    // tiles are kept in memory alone.
    if ((mode == kWriteFile && file->Open(path, kTileBytes, true)) || file->Open(path, kTileBytes, false))
        m_cacheFile = std::move(file);
}

// Each shift step halves the scale: at shift 3, a map 10000 units wide covers 1250 pixels.
CRect MapOffscreenCache::MapPixelRect(int16_t shift) const {
    if (!m_map)
        return CRect(0, 0, 0, 0);
    return CRect(0, 0, m_map->GetSize().GetCX() >> shift, m_map->GetSize().GetCY() >> shift);
}

BitmapCacheEntry* MapOffscreenCache::FindEntry(int32_t column, int32_t row, int16_t shift) {
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        BitmapCacheEntry& found = **entry;
        if (found.column == column && found.row == row && found.shift == shift) {
            // Moves the entry to the front as the latest used. Splicing relinks the list node
            // without moving the entry, so pointers already handed out stay good.
            m_entries.splice(m_entries.begin(), m_entries, entry);
            return &found;
        }
    }
    return nullptr;
}

// Returns an entry for the tile in any case; one that is new or recycled is marked invalid and
// must be filled by the caller. When all entries belong to the current request, the list grows
// past kMaxEntries until DropEntriesBeyondLimit runs.
BitmapCacheEntry* MapOffscreenCache::GetEntry(CDC* dc, int32_t column, int32_t row, int16_t shift) {
    BitmapCacheEntry* entry = FindEntry(column, row, shift);
    if (!entry) {
        // The least recently used entry that the current request does not use.
        auto reusable = std::find_if(m_entries.rbegin(), m_entries.rend(), [this](const auto& candidate) {
            return candidate->request != m_request;
        });
        if (static_cast<int32_t>(m_entries.size()) >= kMaxEntries && reusable != m_entries.rend()) {
            // A reverse iterator's base lies one element further on, so stepping once before
            // taking it yields the very entry that was found. Its bitmap is kept and reused.
            m_entries.splice(m_entries.begin(), m_entries, std::next(reusable).base());
        } else {
            m_entries.push_front(std::make_unique<BitmapCacheEntry>());
        }
        entry = m_entries.front().get();
        entry->column = column;
        entry->row = row;
        entry->shift = shift;
        entry->valid = false;
        if (!entry->bitmap) {
            entry->bitmap = std::make_unique<CBitmap>();
            entry->bitmap->CreateCompatibleBitmap(dc, kTileSize, kTileSize);
        }
    }
    entry->request = m_request;
    return entry;
}

// Destroys the least recently used entries with their bitmaps, so it may run only when the request
// no longer needs pointers to them.
void MapOffscreenCache::DropEntriesBeyondLimit() {
    while (static_cast<int32_t>(m_entries.size()) > kMaxEntries)
        m_entries.pop_back();
}

void MapOffscreenCache::PrepareTiles(CDC* dc, const RECT& r, int16_t shift) {
    // A new number makes the entries of earlier requests available for recycling.
    ++m_request;
    PrepareRequestTiles(dc, r, shift);
    DropEntriesBeyondLimit();
}

void MapOffscreenCache::PrepareRequestTiles(CDC* dc, const RECT& r, int16_t shift) {
    if (!m_map || !dc)
        return;
    CRect area;
    // Clipping to the map keeps tiles that lie wholly outside it from being created.
    if (!area.IntersectRect(&r, MapPixelRect(shift)))
        return;
    std::vector<BitmapCacheEntry*> missing;
    CRect missingArea(0, 0, 0, 0);
    for (int32_t column = FirstTile(area.left); column < EndTile(area.right); ++column)
        for (int32_t row = FirstTile(area.top); row < EndTile(area.bottom); ++row) {
            BitmapCacheEntry* entry = GetEntry(dc, column, row, shift);
            if (entry->valid || LoadTile(*entry))
                continue;
            const CRect tile(column * kTileSize, row * kTileSize, (column + 1) * kTileSize,
                             (row + 1) * kTileSize);
            // One rectangle around all missing tiles lets a single map visit serve them. If
            // columns 0 and 2 of a row are missing, the area is three tiles wide, but only those
            // two are copied out.
            if (missing.empty())
                missingArea = tile;
            else
                missingArea.UnionRect(missingArea, tile);
            missing.push_back(entry);
        }
    if (!missing.empty())
        DrawTiles(dc, missing, missingArea, shift);
}

void MapOffscreenCache::DrawTiles(CDC* dc, const std::vector<BitmapCacheEntry*>& tiles, const CRect& area,
                                  int16_t shift) {
    CBitmap drawn;
    // On failure the entries stay invalid; Draw skips them, and a later request tries again.
    if (!drawn.CreateCompatibleBitmap(dc, area.Width(), area.Height()))
        return;
    {
        // The inner block ends the canvas before the bitmap is selected as a source, since GDI
        // allows a bitmap in only one device context at a time.
        SelectedBitmapDC canvas(dc, drawn);
        // Lets the map be drawn in its own zoomed pixels: the area's top left corner lands at 0, 0
        // of the bitmap.
        canvas.SetViewportOrg(-area.left, -area.top);
        MapDrawTarget target{nullptr, &canvas, area};
        Win32MapDraw* draw = m_drawConfig->CreateMapDraw();
        draw->SetTargets(&target);
        draw->SetZoomShift(shift);
        m_map->Accept(*draw);
        ++m_mapVisits;
        m_drawConfig->DeleteMapDraw(draw);
    }
    SelectedBitmapDC source(dc, drawn);
    for (BitmapCacheEntry* entry : tiles) {
        SelectedBitmapDC tile(dc, *entry->bitmap);
        tile.BitBlt(0, 0, kTileSize, kTileSize, &source, entry->column * kTileSize - area.left,
                    entry->row * kTileSize - area.top, SRCCOPY);
        entry->valid = true;
        ++m_tilesDrawn;
        StoreTile(*entry);
    }
    // Flushed once after the whole batch, as each flush writes the complete index.
    if (m_cacheFile && m_cacheFile->IsWritable())
        m_cacheFile->Flush();
}

// Made on first use and then shared by LoadTile and StoreTile. Its 16-bit pixels lie in memory at
// m_transferBits, which has to span the kTileBytes that the file reads and writes per tile.
bool MapOffscreenCache::MakeTransferBitmap() {
    if (m_transferBitmap)
        return true;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kTileSize, kTileSize, 1, 16, BI_RGB, 0, 0, 0, 0, 0};
    m_transferBitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_transferBits, nullptr, 0);
    return m_transferBitmap != nullptr;
}

// The file fills the transfer bitmap's memory directly, and GDI then copies it into the entry.
// GdiFlush completes that copy before the memory can be overwritten by the next tile. On failure
// the entry stays invalid, and the caller has it drawn.
bool MapOffscreenCache::LoadTile(BitmapCacheEntry& entry) {
    if (!m_cacheFile || !m_cacheFile->IsOpen() || !MakeTransferBitmap())
        return false;
    if (!m_cacheFile->ReadTile(entry.shift, entry.row, entry.column, m_transferBits))
        return false;
    {
        SelectedBitmapDC tile(nullptr, *entry.bitmap);
        SelectedBitmapDC transfer(nullptr, m_transferBitmap);
        tile.BitBlt(0, 0, kTileSize, kTileSize, &transfer, 0, 0, SRCCOPY);
    }
    ::GdiFlush();
    entry.valid = true;
    ++m_tilesRead;
    return true;
}

// Here GdiFlush has to come before WriteTile, because GDI may batch the copy and the file reads
// the bitmap's memory directly.
void MapOffscreenCache::StoreTile(BitmapCacheEntry& entry) {
    if (!m_cacheFile || !m_cacheFile->IsWritable() || !MakeTransferBitmap())
        return;
    {
        SelectedBitmapDC tile(nullptr, *entry.bitmap);
        SelectedBitmapDC transfer(nullptr, m_transferBitmap);
        transfer.BitBlt(0, 0, kTileSize, kTileSize, &tile, 0, 0, SRCCOPY);
    }
    ::GdiFlush();
    m_cacheFile->WriteTile(entry.shift, entry.row, entry.column, m_transferBits);
}

// The rectangle r is in zoomed map pixels, and its top left corner lands at x, y of the target.
void MapOffscreenCache::Draw(CDC* dc, int x, int y, const RECT& r, int16_t shift) {
    if (!dc)
        return;
    ++m_request;
    PrepareRequestTiles(dc, r, shift);
    for (int32_t column = r.left / kTileSize; column <= r.right / kTileSize; ++column) {
        // The last column is only as wide as r reaches into it: if r.right is two and a half
        // tiles, column 2 gets half a tile. If it is exactly two tiles, the width is 0 and the
        // column is skipped.
        const int width = column == r.right / kTileSize ? r.right % kTileSize : kTileSize;
        for (int32_t row = r.top / kTileSize; row <= r.bottom / kTileSize; ++row) {
            const int height = row == r.bottom / kTileSize ? r.bottom % kTileSize : kTileSize;
            if (width <= 0 || height <= 0)
                continue;
            BitmapCacheEntry* entry = FindEntry(column, row, shift);
            if (!entry || !entry->valid)
                continue;
            SelectedBitmapDC tile(dc, *entry->bitmap);
            dc->BitBlt(x + column * kTileSize - r.left, y + row * kTileSize - r.top, width, height, &tile, 0,
                       0, SRCCOPY);
        }
    }
    // Only now, because a large request may hold more than kMaxEntries tiles, all needed for the
    // copying above.
    DropEntriesBeyondLimit();
    if (m_grid) {
        // Shifts the origin so that DrawGrid can work in map pixels, with r.left falling on x and
        // r.top on y.
        const CPoint old = dc->OffsetViewportOrg(x - r.left, y - r.top);
        DrawGrid(dc, r, shift);
        dc->SetViewportOrg(old);
    }
}

void MapOffscreenCache::DrawGrid(CDC* dc, const RECT& r, int16_t shift) {
    const auto drawLines = [&](COLORREF colour, int32_t step, auto test) {
        CPen pen(PS_SOLID, 1, colour);
        CPen* old = dc->SelectObject(&pen);
        // The bounds go back to map units in 64 bits, where the shift cannot overflow; lines are
        // chosen there and then scaled to pixels.
        ForEachGridLine(int64_t{r.left} << shift, int64_t{r.right} << shift, step, shift, test, [&](int x) {
            dc->MoveTo(x, r.top);
            dc->LineTo(x, r.bottom);
        });
        ForEachGridLine(int64_t{r.top} << shift, int64_t{r.bottom} << shift, step, shift, test, [&](int y) {
            dc->MoveTo(r.left, y);
            dc->LineTo(r.right, y);
        });
        // The pen must leave the device context before it is destroyed at the end of the lambda.
        if (old)
            dc->SelectObject(old);
    };
    // Multiples of the coarse step are left to the black lines: 9000 and 11000 are grey, 10000 is
    // not.
    if (shift < kFineGridShiftLimit)
        drawLines(kFineGridColour, kFineGridStep, [](int64_t value) { return value % kCoarseGridStep != 0; });
    // No line is drawn at 0, the map's own left and top edge.
    drawLines(RGB(0, 0, 0), kCoarseGridStep, [](int64_t value) { return value != 0; });
}
