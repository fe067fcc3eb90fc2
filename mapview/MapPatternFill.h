#pragma once

#include "platform/base/WinTypes.h"
#include "platform/framework/CBitmap.h"

#include <map>

class CDC;

// The map's terrain patterns: 32 x 32 colour pictures, some with a monochrome mask (white shows the
// ground beneath), loaded once per process from the program's bitmap resources. A fill tiles the
// pattern into 128 x 128 work tiles once per change of pattern and anchors it at multiples of 128
// pixels, so that fills of neighbouring areas and cache tiles join without seams.
class MapPatternFill {
public:
    static constexpr int kPatternSize = 32;
    static constexpr int kTileSize = 128;

    static MapPatternFill& Instance();

    // Loads every pattern and mask the map uses that the resources hold; a missing one stays empty.
    void LoadPatterns();
    // Fills the rectangle (logical units of dc) with the pattern through the mask (0 for none).
    // An empty pattern fills nothing.
    void Fill(CDC& dc, const RECT& rect, int pattern, int mask);

    // The first multiple of 128 at or below the value, also below 0.
    static int AnchorOf(int value);

private:
    MapPatternFill() = default;
    CBitmap* Find(int resource);
    bool PrepareTiles(CDC& dc, int pattern, int mask);

    std::map<int, CBitmap> m_bitmaps;
    CBitmap m_patternTile;
    CBitmap m_maskTile;
    int m_lastPattern = 0;
    int m_lastMask = 0;
};
