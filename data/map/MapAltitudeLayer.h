#pragma once

#include "data/map/MapContainer.h"

#include <cstdint>

// One contour level: the ground inside its polygons (MapArea children) stands at its altitude.
class MapAltitudeLayer : public MapContainer {
    KEP_DECLARE_PERSISTENT(MapAltitudeLayer)

public:
    static constexpr int32_t kClassID = 33;

    MapAltitudeLayer() = default;

    void Serialize(CKepArchive& archive) override;
    void Accept(MapCode& visitor) override;
    // Every contour polygon needs three points, none negative.
    MapObj* Validate() override;

    // Metres.
    int32_t GetAltitude() const { return m_altitude; }
    void SetAltitude(int32_t altitude);

private:
    int32_t m_altitude = 0;
};
