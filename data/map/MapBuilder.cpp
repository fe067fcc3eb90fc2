/*
 * Fills an empty database with a new map: the root first, then the layer groups, the layers under
 * them, and last the settings. Each object goes into the database before it becomes a child,
 * because AddChild needs a child that is already there. Names and terrain attributes come from the
 * default layer table, except for the contour layers, which are named by their altitude. The layer
 * index is built at the very end, when the tree is complete.
 */
#include "data/map/MapBuilder.h"

#include "data/map/MapAltitudeLayer.h"
#include "data/map/MapAreaLayer.h"
#include "data/map/MapBuildSettings.h"
#include "data/map/MapLayer.h"
#include "data/map/MapLayerDefaults.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLineLayer.h"
#include "data/map/MapTextLayer.h"
#include "persistence/CKepDatabase.h"

#include <string>

using namespace MapLayerID;

namespace {
// Given to both the map root and the settings object.
constexpr int32_t kRootObjectID = 1;

// The values are raw 20.12 numbers, so 4096 is 1.0 and 3072 is 0.75. The loops run to Map's own
// counts, so each table needs at least that many entries.
void SetMapDefaults(Map& map) {
    static constexpr int32_t kVisibility[] = {4096, 3891, 3482, 3072, 2048};
    static constexpr int32_t kWeather[] = {3072, 1229, 1024, 819, 614, 410, 4096};
    static constexpr int32_t kOpenGround[] = {2048, 2048, 819, 2048, 819, 819};
    for (int32_t index = 0; index < Map::kWeatherIndices; ++index)
        map.SetVisibilityFactor(index, FixedRaw(kVisibility[index]));
    for (int32_t index = 0; index < Map::kLightIndices; ++index)
        map.SetWeatherFactor(index, FixedRaw(kWeather[index]));
    for (int32_t index = 0; index < Map::kMovementClasses; ++index)
        map.SetOpenGroundMovementFactor(index, FixedRaw(kOpenGround[index]));
}
} // namespace

void MapBuilder::Build(int32_t contourInterval) {
    m_map = Map::StaticClass();
    m_map->SetObjectID(kRootObjectID);
    m_database.Add(m_map);
    SetMapDefaults(*m_map);

    AddContours(AddGroup(kAltitudes), contourInterval);
    AddLayers<MapAreaLayer>(AddGroup(kGround), {kPolder, kBroken, kMarsh, kAirField});
    AddLayers<MapAreaLayer>(AddGroup(kWater), {kLake, kMajorRiver});
    AddLayers<MapAreaLayer>(AddGroup(kVegetation), {kLightWoods, kWoods, kHeide, kOrchard});
    AddLayers<MapAreaLayer>(AddGroup(kUrban), {kCity, kTown, kVillage, kFactory, kIndustrial});
    AddLayers<MapLineLayer>(AddGroup(kRivers), {kMinorRiver, kStream});
    AddLayers<MapLineLayer>(AddGroup(kDikes), {kDike});
    AddLayers<MapLineLayer>(AddGroup(kRailGroup), {kRail, kRailBridge});
    AddLayers<MapLineLayer>(AddGroup(kRoads), {kTrack, kMinorRoad, kRoad, kHighway, kLightBridge,
                                               kMediumBridge, kHeavyBridge, kFerry, kCrossingPoint});
    AddLayers<MapAreaLayer>(AddGroup(kFortifications), {kFort});
    MapContainer& texts = AddGroup(kTexts);
    auto* text = new MapTextLayer(kText, GetDefaultLayerName(kText));
    m_database.Add(text);
    texts.AddChild(text);

    AddSettings();
    m_map->BuildLayerIndex();
}

MapContainer& MapBuilder::AddGroup(int32_t layerID) {
    auto* group = new MapLayer(layerID, GetDefaultLayerName(layerID));
    m_database.Add(group);
    m_map->AddChild(group);
    return *group;
}

void MapBuilder::AddContours(MapContainer& group, int32_t contourInterval) {
    for (int32_t layerID = kFirstContour; layerID <= kLastContour; ++layerID) {
        CKepPtr<MapAltitudeLayer> contour;
        contour = MapAltitudeLayer::StaticClass();
        // With an interval of 10, layer 26 gets (26 - 24) x 10 = 20 and the name "20 Meters"; the
        // first contour is always 0.
        const int32_t altitude = (layerID - kFirstContour) * contourInterval;
        contour->SetLayerID(layerID);
        contour->SetAltitude(altitude);
        contour->SetName(std::to_string(altitude) + " Meters");
        m_database.Add(contour);
        group.AddChild(contour);
    }
}

// Layer must be a kind of MapRegionLayer, since SetLayerDefaults fills in its ID, name and
// attributes.
template <class Layer>
void MapBuilder::AddLayers(MapContainer& group, std::initializer_list<int32_t> layerIDs) {
    for (int32_t layerID : layerIDs) {
        CKepPtr<Layer> layer;
        layer = Layer::StaticClass();
        SetLayerDefaults(layerID, *layer);
        m_database.Add(layer);
        group.AddChild(layer);
    }
}

void MapBuilder::AddSettings() {
    MapBuildSettings visitor;
    // The visitor walks the tree as it stands now, so the layers must be in place before this
    // call.
    m_map->Accept(visitor);
    MapSettings* settings = visitor.GetSettings();
    settings->SetObjectID(kRootObjectID);
    settings->SetName("Default");
    m_database.Add(settings);
}
