#pragma once

#include "data/map/MapCode.h"
#include "platform/base/CRect.h"

#include <cstdint>

class CDC;
class CRgn;
class MapContainer;
class MapVector;
class Win32MapVectorDraw;

// One device the map is drawn into, with the rectangle of map pixels (at the drawing's zoom shift)
// that it covers in its logical units. Targets form a chain.
struct MapDrawTarget {
    MapDrawTarget* next = nullptr;
    CDC* dc = nullptr;
    CRect rect;
};

// Draws the map model onto device contexts as the map visits it: terrain areas with their patterns
// clipped to their outlines, roads, railways, bridges, rivers and dikes with their pens, and the
// place names. Layers and objects are drawn in the order the map stores them.
class Win32MapDraw : public MapCode {
public:
    // Texts taller than this are damaged data and not drawn.
    static constexpr int32_t kMaxTextHeight = 512;

    Win32MapDraw() = default;

    void SetTargets(MapDrawTarget* first) { m_targets = first; }
    void SetZoomShift(int16_t shift) { m_shift = shift; }
    int16_t GetZoomShift() const { return m_shift; }

    void VisitMap(Map& map) override;
    void VisitArea(MapArea& area) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLine(MapLine& line) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitText(MapText& text) override;
    void VisitTextLayer(MapTextLayer& layer) override;

    virtual void FillBackground();
    virtual void BeginDrawing();

protected:
    void StoreLayerKind(const MapContainer& layer);
    void FillTargets(COLORREF colour);
    MapDrawTarget* GetTargets() const { return m_targets; }
    Map* GetMap() const { return m_map; }

private:
    // The vector's box in pixels at the drawing's shift.
    CRect PixelBounds(const MapVector& vector) const;
    // Records the area's outline on the device and makes it a region in device units.
    bool MakeOutlineRegion(CDC& dc, Win32MapVectorDraw& curve, CRgn& region);
    void MarkFortCorners(CDC& dc, const MapArea& area) const;
    void DrawLineOnTargets(Win32MapVectorDraw& curve, const CRect& box, int width, COLORREF colour);

    MapDrawTarget* m_targets = nullptr;
    Map* m_map = nullptr;
    int32_t m_layerKind = 0;
    int16_t m_shift = 0;
};

// Map drawing that can leave layers out: a subclass answers which layer kinds show.
class Win32LayeredMapDraw : public Win32MapDraw {
public:
    void VisitLayer(MapLayer& layer) override;
    void VisitRegionLayer(MapRegionLayer& layer) override;
    void VisitAreaLayer(MapAreaLayer& layer) override;
    void VisitAltitudeLayer(MapAltitudeLayer& layer) override;
    void VisitLineLayer(MapLineLayer& layer) override;
    void VisitTextLayer(MapTextLayer& layer) override;
    void VisitArea(MapArea& area) override;
    void VisitLine(MapLine& line) override;
    void VisitText(MapText& text) override;
    // White in place of the map's cream when the first altitude band is left out.
    void FillBackground() override;

    virtual bool IsLayerShown(int32_t kind) const;

private:
    // Whether the layer last visited shows.
    bool Shows(const MapContainer& layer);

    bool m_layerShown = true;
};
