#pragma once

// The map of a small fixture drawn by a map-drawing visitor into a 32-bit picture of map pixels, so
// that a test can read what the visitor drew where.

#include "data/map/Map.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "mapview/Win32MapDraw.h"
#include "mapview/icons/GameArtFiles.h"
#include "platform/framework/CDC.h"
#include "platform/window/ResourceTable.h"

#include <memory>

// The program's pictures, as the map drawing finds them: registered resources read from the
// program's folder.
inline void UseGameArt() {
    GameArtFiles::RegisterResources();
}

class MapDrawPicture {
public:
    // A picture of the map pixels [left, right) x [top, bottom).
    explicit MapDrawPicture(const CRect& area) : m_area(area) {
        BITMAPINFO info{};
        info.bmiHeader = {
            sizeof(BITMAPINFOHEADER), area.Width(), -area.Height(), 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        m_bitmap.Attach(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_dc.CreateCompatibleDC(nullptr);
        m_dc.SelectObject(&m_bitmap);
        m_dc.SetViewportOrg(-area.left, -area.top);
    }

    // The whole map through the visitor at the shift, in the program's folder where the patterns are.
    void Draw(Map& map, Win32MapDraw& draw, int16_t shift) {
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        MapDrawTarget target{nullptr, &m_dc, m_area};
        draw.SetTargets(&target);
        draw.SetZoomShift(shift);
        map.Accept(draw);
    }
    void Draw(Map& map, int16_t shift) {
        Win32MapDraw draw;
        Draw(map, draw, shift);
    }

    // The colour at a map pixel, without the palette flag.
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y) & 0xFFFFFF; }
    CDC& Dc() { return m_dc; }
    CBitmap& Bitmap() { return m_bitmap; }

private:
    CRect m_area;
    CBitmap m_bitmap;
    CDC m_dc;
};
