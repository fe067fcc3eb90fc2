#include "mapview/MapPatternFill.h"

#include "mapview/image/SelectedBitmapDC.h"
#include "platform/framework/CDC.h"

#include <optional>

namespace {
// Every pattern and mask picture the map's area kinds name.
constexpr int kFirstPatternResource = 6003;
constexpr int kLastPatternResource = 6041;

// Pattern AND NOT mask: the picture goes black where the mask lets the ground show.
constexpr DWORD kPatternAndNotMask = 0x00220326;

// Copies the top-left 32 x 32 of a work tile over the whole 128 x 128 by doubling it to the right
// twice and then downwards twice.
void DoubleAcrossTile(CDC& tile) {
    for (int width = MapPatternFill::kPatternSize; width < MapPatternFill::kTileSize; width *= 2)
        tile.BitBlt(width, 0, width, MapPatternFill::kPatternSize, &tile, 0, 0, SRCCOPY);
    for (int height = MapPatternFill::kPatternSize; height < MapPatternFill::kTileSize; height *= 2)
        tile.BitBlt(0, height, MapPatternFill::kTileSize, height, &tile, 0, 0, SRCCOPY);
}

} // namespace

MapPatternFill& MapPatternFill::Instance() {
    static MapPatternFill fill;
    return fill;
}

int MapPatternFill::AnchorOf(int value) {
    return value >= 0 ? value / kTileSize * kTileSize : -((-value + kTileSize - 1) / kTileSize * kTileSize);
}

// Tried again while none has loaded: patterns not reachable at the first draw (the art not yet
// registered, another working folder) must not stay missing for the rest of the program.
void MapPatternFill::LoadPatterns() {
    if (!m_bitmaps.empty())
        return;
    for (int resource = kFirstPatternResource; resource <= kLastPatternResource; ++resource) {
        CBitmap bitmap;
        if (bitmap.LoadBitmap(static_cast<UINT>(resource)))
            m_bitmaps[resource].Attach(bitmap.Detach());
    }
}

CBitmap* MapPatternFill::Find(int resource) {
    const auto found = m_bitmaps.find(resource);
    return found == m_bitmaps.end() ? nullptr : &found->second;
}

bool MapPatternFill::PrepareTiles(CDC& dc, int pattern, int mask) {
    CBitmap* picture = Find(pattern);
    if (!picture)
        return false;
    if (!m_patternTile.GetSafeHandle()) {
        m_patternTile.CreateCompatibleBitmap(&dc, kTileSize, kTileSize);
        m_maskTile.CreateBitmap(kTileSize, kTileSize, 1, 1, nullptr);
    }
    if (pattern == m_lastPattern && mask == m_lastMask)
        return true;
    SelectedBitmapDC source(&dc, *picture);
    if (CBitmap* maskPicture = mask ? Find(mask) : nullptr) {
        SelectedBitmapDC maskSource(&dc, *maskPicture);
        SelectedBitmapDC maskTile(&dc, m_maskTile);
        maskTile.BitBlt(0, 0, kPatternSize, kPatternSize, &maskSource, 0, 0, SRCCOPY);
        DoubleAcrossTile(maskTile);
        source.SetTextColor(RGB(0, 0, 0));
        source.SetBkColor(RGB(255, 255, 255));
        source.BitBlt(0, 0, kPatternSize, kPatternSize, &maskTile, 0, 0, kPatternAndNotMask);
    } else {
        mask = 0;
    }
    SelectedBitmapDC patternTile(&dc, m_patternTile);
    patternTile.BitBlt(0, 0, kPatternSize, kPatternSize, &source, 0, 0, SRCCOPY);
    DoubleAcrossTile(patternTile);
    m_lastPattern = pattern;
    m_lastMask = mask;
    return true;
}

void MapPatternFill::Fill(CDC& dc, const RECT& rect, int pattern, int mask) {
    if (!PrepareTiles(dc, pattern, mask))
        return;
    SelectedBitmapDC patternTile(&dc, m_patternTile);
    std::optional<SelectedBitmapDC> maskTile;
    if (m_lastMask != 0)
        maskTile.emplace(&dc, m_maskTile);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    const COLORREF oldBack = dc.SetBkColor(RGB(255, 255, 255));
    for (int y = AnchorOf(rect.top); y < rect.bottom; y += kTileSize)
        for (int x = AnchorOf(rect.left); x < rect.right; x += kTileSize) {
            if (maskTile) {
                dc.BitBlt(x, y, kTileSize, kTileSize, &*maskTile, 0, 0, SRCAND);
                dc.BitBlt(x, y, kTileSize, kTileSize, &patternTile, 0, 0, SRCPAINT);
            } else {
                dc.BitBlt(x, y, kTileSize, kTileSize, &patternTile, 0, 0, SRCCOPY);
            }
        }
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBack);
}
