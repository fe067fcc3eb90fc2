#pragma once

#include "data/map/Map.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <initializer_list>

class CKepDatabase;
class MapContainer;

// Builds the skeleton every new map database starts from: the map root, the eleven layer groups
// and the 42 layers under them with their default terrain attributes, and the "Default"
// settings. Drawing features into the layers is left to whoever makes the map.
class MapBuilder {
public:
    // The database must be empty.
    explicit MapBuilder(CKepDatabase& database) : m_database(database) {}
    virtual ~MapBuilder() = default;

    // The contour layers get the altitudes 0, contourInterval, ... 10 x contourInterval. The
    // terrain table is left without a cell size.
    virtual void Build(int32_t contourInterval);

    // The map built; null before Build.
    Map* GetMap() const { return m_map; }

private:
    MapContainer& AddGroup(int32_t layerID);
    void AddContours(MapContainer& group, int32_t contourInterval);
    template <class Layer>
    void AddLayers(MapContainer& group, std::initializer_list<int32_t> layerIDs);
    void AddSettings();

    CKepPtr<Map> m_map;
    CKepDatabase& m_database;
};
