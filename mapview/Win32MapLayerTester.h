#pragma once

#include "data/map/MapFactory.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

class MapTerrainTable;
class MapVector;

// The terrain table's rasteriser on the platform: a monochrome bitmap with one pixel per cell,
// drawn with a one-pixel white pen and a white brush, so that the platform's own rules decide
// which cells a polygon or a line covers. A vertex falls in pixel (x / cell size, y / cell size).
//
// Should the bitmap not be had (the memory is gone), no cell is set.
class Win32MapLayerTester : public MapLayerTester {
public:
    ~Win32MapLayerTester() override;
    Win32MapLayerTester(const Win32MapLayerTester&) = delete;
    Win32MapLayerTester& operator=(const Win32MapLayerTester&) = delete;

    bool IsCellSet(int32_t column, int32_t row) const override;

protected:
    explicit Win32MapLayerTester(const MapTerrainTable& table);

    // Fills the polygon by the even-odd rule and draws its outline over the fill.
    void DrawArea(const MapVector& area);
    // Each segment covers its start pixel and not its end pixel.
    void DrawLine(const MapVector& line);

private:
    // The vertices of a vector as pixels; nothing is drawn when the bitmap is missing.
    template <class Draw>
    void DrawVector(const MapVector& vector, Draw draw);

    int32_t m_cellSize;
    int32_t m_columns;
    int32_t m_rows;
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
    // Top-down rows of the bitmap, each m_stride bytes, the leftmost pixel in a byte's top bit.
    const uint8_t* m_bits = nullptr;
    int32_t m_stride = 0;
};
