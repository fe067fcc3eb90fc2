#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <string>
#include <vector>

class CKepDatabase;
class Map;
class MapArea;
class MapContainer;
class MapLine;
class MapText;

// Draws features into a built map (see MapBuilder): each polygon, polyline or label is added to
// the map's database and to the layer of its kind.
class MapSketch {
public:
    MapSketch(CKepDatabase& database, Map& map) : m_database(database), m_map(map) {}

    MapArea* AddArea(int32_t layerID, const std::vector<KSPoint<int32_t>>& points);
    MapArea* AddRectangle(int32_t layerID, int32_t left, int32_t top, int32_t right, int32_t bottom);
    MapLine* AddLine(int32_t layerID, const std::vector<KSPoint<int32_t>>& points);
    // A label of the "Text" layer at the left end of its baseline, with a character height at every
    // zoom level.
    MapText* AddText(const std::string& text, const KSPoint<int32_t>& position, int32_t height);

private:
    // Throws std::invalid_argument when the map has no such layer.
    MapContainer& GetLayer(int32_t layerID) const;
    template <class Vector>
    Vector* AddVector(int32_t layerID, const std::vector<KSPoint<int32_t>>& points);

    CKepDatabase& m_database;
    Map& m_map;
};
