/*
 * Builds map features from plain coordinates and attaches each to both the database and a layer.
 * Areas and lines share AddVector, while labels are assembled separately because they have a
 * position and sizes instead of points. The returned pointers let the caller adjust a feature
 * further.
 */
#include "tools/sample/MapSketch.h"

#include "data/map/Map.h"
#include "data/map/MapArea.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapText.h"
#include "persistence/CKepDatabase.h"

#include <stdexcept>

MapContainer& MapSketch::GetLayer(int32_t layerID) const {
    // The cast also gives null for a layer that is not a container, so that case throws as well.
    auto* layer = dynamic_cast<MapContainer*>(m_map.GetLayer(layerID));
    if (!layer)
        throw std::invalid_argument("The map has no layer " + std::to_string(layerID));
    return *layer;
}

template <class Vector>
Vector* MapSketch::AddVector(int32_t layerID, const std::vector<KSPoint<int32_t>>& points) {
    // Looked up first, so that a bad layer ID throws before anything is allocated or added.
    MapContainer& layer = GetLayer(layerID);
    auto* vector = new Vector;
    for (const KSPoint<int32_t>& point : points)
        vector->AddPoint(point);
    m_database.Add(vector);
    layer.AddChild(vector);
    return vector;
}

MapArea* MapSketch::AddArea(int32_t layerID, const std::vector<KSPoint<int32_t>>& points) {
    return AddVector<MapArea>(layerID, points);
}

MapArea* MapSketch::AddRectangle(int32_t layerID, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // The corners run round the edge without repeating the first: 0, 0, 10, 5 gives (0,0), (10,0),
    // (10,5), (0,5).
    return AddArea(layerID, {{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

MapLine* MapSketch::AddLine(int32_t layerID, const std::vector<KSPoint<int32_t>>& points) {
    return AddVector<MapLine>(layerID, points);
}

MapText* MapSketch::AddText(const std::string& text, const KSPoint<int32_t>& position, int32_t height) {
    MapContainer& layer = GetLayer(MapLayerID::kText);
    auto* label = new MapText(text);
    label->SetPosition(position);
    for (int32_t zoom = 0; zoom < MapText::kZoomLevels; ++zoom)
        label->SetSize(zoom, height);
    m_database.Add(label);
    layer.AddChild(label);
    return label;
}
