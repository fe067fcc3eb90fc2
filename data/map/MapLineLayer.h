#pragma once

#include "data/map/MapRegionLayer.h"

#include <cstdint>

// A layer of polylines of one line terrain kind (a road class, rail, a river class, dikes or a
// crossing kind). Its style and two values are kept for the map's editors; no rule reads them.
class MapLineLayer : public MapRegionLayer {
    KEP_DECLARE_PERSISTENT(MapLineLayer)

public:
    static constexpr int32_t kClassID = 35;

    MapLineLayer() = default;

    void Serialize(CKepArchive& archive) override;
    // Visited as a line layer, then as a region layer, then its lines.
    void Accept(MapCode& visitor) override;
    // Every line needs two points, none negative.
    MapObj* Validate() override;

    uint8_t GetLineStyle() const { return m_lineStyle; }
    int32_t GetLineValueA() const { return m_lineValueA; }
    int32_t GetLineValueB() const { return m_lineValueB; }
    void SetLineValues(uint8_t style, int32_t valueA, int32_t valueB);

private:
    uint8_t m_lineStyle = 0;
    int32_t m_lineValueA = 0;
    int32_t m_lineValueB = 0;
};
