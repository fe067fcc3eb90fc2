/*
 * Rasterises map vectors into a one-bit memory bitmap and reads single cells back from its bits.
 * The constructor makes the bitmap, then the device context, and sets m_bits near the end, so a
 * non-null m_bits marks a usable tester; drawing and IsCellSet both check it first. DrawArea and
 * DrawLine scale the vertices to cells through DrawVector and differ just in the platform call
 * they pass it.
 */
#include "mapview/Win32MapLayerTester.h"

#include "data/map/MapTerrainTable.h"
#include "data/map/MapVector.h"
#include "platform/graphics/Gdi.h"

#include <vector>

namespace {
constexpr RGBQUAD kMaskBlack{0, 0, 0, 0};
constexpr RGBQUAD kMaskWhite{255, 255, 255, 0};

// A top-down 1-bpp DIB header with its colour table, so that white pixels are 1 bits.
struct MonochromeBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2] = {kMaskBlack, kMaskWhite};

    // The negative height puts row 0 first in memory, which the offset in IsCellSet relies on.
    MonochromeBitmapInfo(int32_t width, int32_t height)
        : header{sizeof(BITMAPINFOHEADER), width, -height, 1, 1, BI_RGB, 0, 0, 0, 0, 0} {}

    const BITMAPINFO* Get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};
} // namespace

Win32MapLayerTester::Win32MapLayerTester(const MapTerrainTable& table)
    : m_cellSize(table.GetCellSize()), m_columns(table.GetColumns()), m_rows(table.GetRows()) {
    if (m_cellSize <= 0 || m_columns <= 0 || m_rows <= 0)
        return;
    const MonochromeBitmapInfo info(m_columns, m_rows);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &bits, nullptr, 0);
    m_dc = m_bitmap ? CreateCompatibleDC(nullptr) : nullptr;
    BITMAP description{};
    if (!m_dc || !GetObject(m_bitmap, sizeof description, &description))
        return;
    m_previousBitmap = SelectObject(m_dc, m_bitmap);
    SelectObject(m_dc, GetStockObject(WHITE_PEN));
    SelectObject(m_dc, GetStockObject(WHITE_BRUSH));
    SetPolyFillMode(m_dc, ALTERNATE);
    m_bits = static_cast<const uint8_t*>(bits);
    // Rows are padded to a multiple of four bytes, so the stride is read from the bitmap: 33
    // columns take 8 bytes, not 5.
    m_stride = description.bmWidthBytes;
}

Win32MapLayerTester::~Win32MapLayerTester() {
    if (m_dc) {
        // The bitmap must leave the device context before it is deleted. It was never selected if
        // its description could not be read.
        if (m_previousBitmap)
            SelectObject(m_dc, m_previousBitmap);
        DeleteDC(m_dc);
    }
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

bool Win32MapLayerTester::IsCellSet(int32_t column, int32_t row) const {
    if (!m_bits || column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return false;
    // Column 10 of row 2 is in byte 2 * stride + 1, at bit 7 - 2 = 5.
    const uint8_t byte =
        m_bits[static_cast<size_t>(row) * static_cast<size_t>(m_stride) + static_cast<size_t>(column / 8)];
    return (byte >> (7 - column % 8)) & 1;
}

template <class Draw>
void Win32MapLayerTester::DrawVector(const MapVector& vector, Draw draw) {
    if (!m_bits)
        return;
    std::vector<POINT> pixels;
    pixels.reserve(static_cast<size_t>(vector.GetPointCount()));
    for (int32_t index = 0; index < vector.GetPointCount(); ++index) {
        const KSPoint<int32_t> point = vector.GetPoint(index);
        // The division drops the remainder: with cells of 64, x = 130 lands in column 2. A
        // non-null m_bits implies a cell size above zero.
        pixels.push_back(POINT{point.GetX() / m_cellSize, point.GetY() / m_cellSize});
    }
    // The platform refuses too few points; such a vector covers no cell.
    draw(pixels.data(), static_cast<int>(pixels.size()));
}

void Win32MapLayerTester::DrawArea(const MapVector& area) {
    DrawVector(area, [this](const POINT* points, int count) { Polygon(m_dc, points, count); });
}

void Win32MapLayerTester::DrawLine(const MapVector& line) {
    DrawVector(line, [this](const POINT* points, int count) { Polyline(m_dc, points, count); });
}
