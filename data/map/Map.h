#pragma once

#include "data/map/MapContainer.h"
#include "data/map/MapFactors.h"
#include "data/map/MapLayerID.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "foundation/ThreadResource.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class MapTerrainTable;

// The root of a map database: the battlefield's extent, the map-wide weather, visibility and
// open-ground movement factors, the layer groups, and the terrain table made from them.
class Map : public MapContainer {
    KEP_DECLARE_PERSISTENT(Map)

public:
    static constexpr int32_t kClassID = 28;
    static constexpr int32_t kWeatherIndices = 5;
    static constexpr int32_t kLightIndices = 7;
    static constexpr int32_t kMovementClasses = 6;
    // A side longer than this, in map units, is a damaged file.
    static constexpr int32_t kMaxExtent = 1000000;

    Map();
    // The new map becomes the current map.
    explicit Map(std::string name);
    ~Map() override;

    void Serialize(CKepArchive& archive) override;
    void Accept(MapCode& visitor) override;
    MapObj* Validate() override { return nullptr; }
    // Validates every layer group and layer in order and returns the first object that breaks its
    // layer's rules, the user having been told why; null for a sound map.
    MapObj* ValidateLayers();

    // The most recently made map, until it is destroyed; null when there is none.
    static Map* GetCurrent();
    // Park the current map in the named-object table under "map" while another game loads, and
    // make the parked one current again (null when none was parked).
    static void SaveCurrent();
    static void RestoreCurrent();

    // The layer object of a layer ID, the map itself for 1, null for an ID the map has no layer
    // for. The index is made on first use, under a lock; after that a lookup only reads it.
    MapObj* GetLayer(int32_t layerID) const;
    // Makes the layer index again: for code that adds layers to a map already in use.
    void BuildLayerIndex() const;

    const KSSize<int32_t>& GetSize() const { return m_size; }
    // Empties the terrain table's grid, which no longer fits.
    void SetSize(const KSSize<int32_t>& size);
    // Moves the point onto the map; returns it.
    KSPoint<int32_t>& ClampPoint(KSPoint<int32_t>& point) const;
    bool IsInside(const KSPoint<int32_t>& point) const;

    // The stored factor of a weather index, or 0.01 when it is not above 0.
    CKepFloat GetVisibilityFactor(int32_t weatherIndex) const;
    void SetVisibilityFactor(int32_t weatherIndex, CKepFloat factor);
    // 1.0 for light index 6 (the seventh factor is stored, never read).
    CKepFloat GetWeatherFactor(int32_t lightIndex) const;
    void SetWeatherFactor(int32_t lightIndex, CKepFloat factor);
    CKepFloat GetOpenGroundMovementFactor(int32_t movementClass) const;
    void SetOpenGroundMovementFactor(int32_t movementClass, CKepFloat factor);
    // The movement factor of the class on the layer; 1.0 when the map has no region layer there.
    CKepFloat GetLayerMovementFactor(int32_t movementClass, int32_t layerID) const;

    MapTerrainTable* GetTerrainTable() const { return m_terrainTable.get(); }

private:
    void SerializeVisibilityFactors(CKepArchive& archive, int32_t layoutVersion);
    void SerializeTerrainTable(CKepArchive& archive, int32_t layoutVersion);
    void FillLayerIndex() const;
    // Calls visit(container) for each group under the root and each container in a group, in
    // order, until a visit returns true; returns whether one did.
    template <class Visit>
    bool ForEachLayer(Visit visit) const;

    KSSize<int32_t> m_size{8160, 7200};
    MapFactors<kWeatherIndices> m_visibilityFactors;
    MapFactors<kLightIndices> m_weatherFactors{CKepFloat(1)};
    MapFactors<kMovementClasses> m_openGroundMovementFactors{CKepFloat(1)};
    std::unique_ptr<MapTerrainTable> m_terrainTable;

    mutable ThreadResource m_layerIndexLock;
    mutable std::atomic<bool> m_layerIndexBuilt = false;
    mutable std::array<MapObj*, MapLayerID::kCount> m_layerIndex{};
};
