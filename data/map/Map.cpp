/*
 * Keeps the map-wide data, its archive layout and a process-wide pointer to the current map, which
 * construction sets and destruction clears. Layers are found through an index that GetLayer fills
 * on first use from the two levels below the root; loading drops that index, and code that adds
 * layers later has to call BuildLayerIndex. The terrain table is cut to the map's size, so a
 * resize has to pass through SetSize to keep the two in step.
 */
#include "data/map/Map.h"

#include "data/map/MapCode.h"
#include "data/map/MapDataVersion.h"
#include "data/map/MapRegionLayer.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/KSNamedObjectTable.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepException.h"

#include <algorithm>
#include <string>

KEP_IMPLEMENT_PERSISTENT(Map, Map::kClassID, MapContainer::kClassID)

namespace {
std::atomic<Map*> g_currentMap = nullptr;
constexpr const char* kCurrentMapName = "map";

// Up to data version 9 each visibility factor was the last of a group of nine values.
constexpr int32_t kLastGroupedVisibilityVersion = 9;
constexpr int32_t kOldVisibilityGroupSize = 9;
// Up to data version 5 the map held only the terrain table's cell size.
constexpr int32_t kLastCellSizeOnlyVersion = 5;
// What a visibility factor that was never set reads as.
constexpr CKepFloat kUnsetVisibility = CKepFloat::FromRaw(41);
constexpr int32_t kFullLightIndex = 6;

// Both limits count as plausible, so a map of size 0 loads; ClampPoint and IsInside have to cope
// with that.
bool IsPlausibleExtent(int32_t extent) {
    return extent >= 0 && extent <= Map::kMaxExtent;
}
} // namespace

Map::Map() : Map(std::string()) {}

Map::Map(std::string name)
    : MapContainer(MapLayerID::kMap, std::move(name)),
      m_terrainTable(std::make_unique<MapTerrainTable>(this)) {
    g_currentMap = this;
}

Map::~Map() {
    // Only the current map steps down; destroying an older map leaves the newer one current.
    Map* self = this;
    // A failed exchange writes the pointer it found into its first argument, which is why a local
    // copy is passed instead of this.
    g_currentMap.compare_exchange_strong(self, nullptr);
}

Map* Map::GetCurrent() {
    return g_currentMap;
}

void Map::SaveCurrent() {
    KSNamedObjectTable::Set(kCurrentMapName, g_currentMap);
}

void Map::RestoreCurrent() {
    void* stored = nullptr;
    // The table returns an untyped pointer, so the cast holds only while the entry under this name
    // is stored as a Map pointer, as SaveCurrent does.
    g_currentMap = KSNamedObjectTable::Get(kCurrentMapName, stored) ? static_cast<Map*>(stored) : nullptr;
}

// The order of these calls is the archive's layout and must stay the same for reading and writing.
// The layout version is fetched first because the visibility factors and the terrain table depend
// on it.
void Map::Serialize(CKepArchive& archive) {
    const int32_t layoutVersion = GetMapLayoutVersion(archive);
    MapContainer::Serialize(archive);
    archive.SerializeStorable(m_size);
    if (!archive.IsStoring()) {
        if (!IsPlausibleExtent(m_size.GetCX()) || !IsPlausibleExtent(m_size.GetCY()))
            throw CKepReadFailedException("a map of " + std::to_string(m_size.GetCX()) + " x " +
                                          std::to_string(m_size.GetCY()) + " units cannot be");
        // Pointers indexed before the load may no longer match the children, so the next GetLayer
        // fills the index again.
        m_layerIndexBuilt = false;
    }
    SerializeVisibilityFactors(archive, layoutVersion);
    m_weatherFactors.Serialize(archive);
    m_openGroundMovementFactors.Serialize(archive);
    SerializeTerrainTable(archive, layoutVersion);
}

void Map::SerializeVisibilityFactors(CKepArchive& archive, int32_t layoutVersion) {
    if (layoutVersion > kLastGroupedVisibilityVersion) {
        m_visibilityFactors.Serialize(archive);
        return;
    }
    // All 5 x 9 = 45 values have to be consumed to leave the archive at the weather factors. Each
    // Set replaces the one before it, so the ninth value of a group is the one that stays.
    for (int32_t index = 0; index < kWeatherIndices; ++index)
        for (int32_t value = 0; value < kOldVisibilityGroupSize; ++value) {
            CKepFloat factor;
            factor.Serialize(archive);
            m_visibilityFactors.Set(index, factor);
        }
}

void Map::SerializeTerrainTable(CKepArchive& archive, int32_t layoutVersion) {
    if (layoutVersion > kLastCellSizeOnlyVersion) {
        m_terrainTable->Serialize(archive);
        return;
    }
    int32_t cellSize = 0;
    archive.SerializeLong(cellSize);
    // A size below 1 leaves the table without one, as a new map is.
    m_terrainTable->SetCellSize(cellSize);
}

void Map::Accept(MapCode& visitor) {
    // The map is shown before the base class takes the visitor on: MapBuildSettings starts its
    // record here and ignores layers met earlier.
    visitor.VisitMap(*this);
    MapContainer::Accept(visitor);
}

// Looks exactly two levels down, a group before its own layers. Children that are not containers
// are skipped, and nothing below a layer is reached.
template <class Visit>
bool Map::ForEachLayer(Visit visit) const {
    for (int32_t group = 0; group < GetChildCount(); ++group) {
        auto* container = dynamic_cast<MapContainer*>(GetChild(group));
        if (!container)
            continue;
        if (visit(*container))
            return true;
        for (int32_t index = 0; index < container->GetChildCount(); ++index)
            if (auto* layer = dynamic_cast<MapContainer*>(container->GetChild(index)))
                if (visit(*layer))
                    return true;
    }
    return false;
}

MapObj* Map::ValidateLayers() {
    MapObj* invalid = nullptr;
    // The assignment inside the test keeps the offending object and at the same time ends the walk
    // at the first failure.
    ForEachLayer([&invalid](MapContainer& layer) { return (invalid = layer.Validate()) != nullptr; });
    return invalid;
}

MapObj* Map::GetLayer(int32_t layerID) const {
    // The acquire load pairs with the release store in FillLayerIndex: a thread that sees true
    // also sees the filled array and needs no lock. The flag is tested again under the lock
    // because another thread may have filled the index during the wait.
    if (!m_layerIndexBuilt.load(std::memory_order_acquire)) {
        ThreadResourceLock lock(m_layerIndexLock);
        if (!m_layerIndexBuilt.load(std::memory_order_relaxed))
            FillLayerIndex();
    }
    return MapLayerID::IsValid(layerID) ? m_layerIndex[static_cast<size_t>(layerID)] : nullptr;
}

void Map::BuildLayerIndex() const {
    ThreadResourceLock lock(m_layerIndexLock);
    FillLayerIndex();
}

// A later object with the same ID wins.
void Map::FillLayerIndex() const {
    // Both callers hold m_layerIndexLock. Clearing first makes an ID without a layer read as null,
    // and the flag is set last so that it never announces a half-filled first index.
    m_layerIndex.fill(nullptr);
    m_layerIndex[MapLayerID::kMap] = const_cast<Map*>(this);
    ForEachLayer([this](MapContainer& layer) {
        if (MapLayerID::IsValid(layer.GetLayerID()))
            m_layerIndex[static_cast<size_t>(layer.GetLayerID())] = &layer;
        // Returning false keeps the walk going through all layers.
        return false;
    });
    m_layerIndexBuilt.store(true, std::memory_order_release);
}

void Map::SetSize(const KSSize<int32_t>& size) {
    m_size = size;
    Changed();
    // The grid no longer fits: it is cut again to the same cell size and built on first use, or,
    // when that size would give an absurd grid, the table waits for a new cell size.
    const int32_t cellSize = m_terrainTable->GetCellSize();
    // SetCellSize is called with the unchanged size on purpose, to cut the grid to the new m_size,
    // which therefore has to be assigned beforehand. A table without a cell size has nothing to
    // cut.
    if (cellSize > 0 && !m_terrainTable->SetCellSize(cellSize))
        m_terrainTable->Reset();
}

KSPoint<int32_t>& Map::ClampPoint(KSPoint<int32_t>& point) const {
    // The last valid coordinate is the size less 1: on an 8160 x 7200 map (9000, -5) becomes
    // (8159, 0). The inner max keeps the upper bound from dropping below 0, which std::clamp does
    // not allow, so an empty map gives (0, 0).
    point.Assign(std::clamp(point.GetX(), 0, std::max(m_size.GetCX() - 1, 0)),
                 std::clamp(point.GetY(), 0, std::max(m_size.GetCY() - 1, 0)));
    return point;
}

bool Map::IsInside(const KSPoint<int32_t>& point) const {
    // On an empty map no point is inside, not even the (0, 0) that ClampPoint returns.
    return point.GetX() >= 0 && point.GetX() <= m_size.GetCX() - 1 && point.GetY() >= 0 &&
           point.GetY() <= m_size.GetCY() - 1;
}

CKepFloat Map::GetVisibilityFactor(int32_t weatherIndex) const {
    // Zero as the fallback sends a missing factor down the same path as a stored one that is not
    // above 0.
    const CKepFloat factor = m_visibilityFactors.Get(weatherIndex, CKepFloat());
    return factor > CKepFloat() ? factor : kUnsetVisibility;
}

void Map::SetVisibilityFactor(int32_t weatherIndex, CKepFloat factor) {
    if (m_visibilityFactors.Set(weatherIndex, factor))
        Changed();
}

CKepFloat Map::GetWeatherFactor(int32_t lightIndex) const {
    if (lightIndex == kFullLightIndex)
        return CKepFloat(1);
    return m_weatherFactors.Get(lightIndex, CKepFloat(1));
}

void Map::SetWeatherFactor(int32_t lightIndex, CKepFloat factor) {
    if (m_weatherFactors.Set(lightIndex, factor))
        Changed();
}

CKepFloat Map::GetOpenGroundMovementFactor(int32_t movementClass) const {
    return m_openGroundMovementFactors.Get(movementClass, CKepFloat(1));
}

void Map::SetOpenGroundMovementFactor(int32_t movementClass, CKepFloat factor) {
    if (m_openGroundMovementFactors.Set(movementClass, factor))
        Changed();
}

CKepFloat Map::GetLayerMovementFactor(int32_t movementClass, int32_t layerID) const {
    // The cast gives null both for an ID without a layer and for a layer that is not a region
    // layer, so either case leaves movement unchanged at 1.
    const auto* layer = dynamic_cast<const MapRegionLayer*>(GetLayer(layerID));
    return layer ? layer->GetMovementFactor(movementClass) : CKepFloat(1);
}
