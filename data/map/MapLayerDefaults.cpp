/*
 * Holds the default name and terrain attributes of the layer IDs in one table, built at compile
 * time and indexed by the ID itself. MakeTable assigns the rows by ID, so their order in the
 * source does not matter. One function hands out just the name, which is enough for groups and
 * texts; the other copies a whole row into a region layer. Both check the ID before they index the
 * table.
 */
#include "data/map/MapLayerDefaults.h"

#include "data/map/MapLayerID.h"
#include "data/map/MapRegionLayer.h"

#include <array>

namespace {
constexpr int32_t kDefaultSightLosses = 9;

// One row of the default attribute table, in 20.12 raw values except the height in metres. The
// effect columns are the two terrain effects; the movement columns classes 1 and 5, the other
// classes moving at full speed.
struct LayerDefaults {
    // Empty rather than null, because SetName builds a std::string from it and a null pointer is
    // not allowed there.
    const char* name = "";
    int32_t obstacleHeight = 0;
    int32_t effect0 = 0;
    int32_t effect1 = 0;
    int32_t movementClass1 = 0;
    int32_t movementClass5 = 0;
    std::array<int32_t, kDefaultSightLosses> sightLosses{};
};

constexpr std::array<int32_t, kDefaultSightLosses> kNoSightLoss{};

// Line terrain: no height and no sight loss, full terrain effects.
constexpr LayerDefaults Line(const char* name, int32_t movementClass1, int32_t movementClass5) {
    return {name, 0, 4096, 4096, movementClass1, movementClass5, kNoSightLoss};
}

// The members left out keep their zero initialisers, which suits groups and the text layer, as
// only their name is looked up.
constexpr LayerDefaults Named(const char* name) {
    return {name};
}

constexpr std::array<LayerDefaults, MapLayerID::kCount> MakeTable() {
    using namespace MapLayerID;
    // IDs that get no row below, such as kNone, kMap and the contour levels, keep an empty name
    // and zeros.
    std::array<LayerDefaults, kCount> table{};
    table[kGround] = Named("Ground");
    // Dividing by 4096 gives the factors: both effects and movement class 1 are 1679 / 4096, about
    // 0.41, class 5 is about 0.05, and the first sight loss, 819, is about 0.2.
    table[kPolder] = {"Polder", 0, 1679, 1679, 1679, 205, {819, 492, 492, 205, 246, 328, 164, 164, 205}};
    table[kBroken] = {"Broken", 0, 2499, 2048, 1679, 410, {1024, 532, 655, 532, 246, 328, 328, 164, 205}};
    table[kMarsh] = {"Marsh", 0, 2499, 2499, 819, 123, {410, 123, 164, 123, 41, 41, 82, 41, 41}};
    table[kAirField] = {"AirField", 0, 4096, 4096, 4096, 4096, {205, 82, 82, 123, 41, 41, 82, 41, 41}};
    table[kWater] = Named("Water");
    // The zeros in the movement columns give classes 1 and 5 no speed on lakes and major rivers;
    // the other classes still get 1 from SetLayerDefaults.
    table[kLake] = {"Lake", 0, 4096, 4096, 0, 0, kNoSightLoss};
    table[kMajorRiver] = {"Major River", 0, 4096, 4096, 0, 0, kNoSightLoss};
    table[kVegetation] = Named("Vegitation");
    table[kLightWoods] = {
        "Light Woods", 6, 3318, 4096, 3318, 2499, {410, 123, 164, 205, 123, 123, 164, 82, 82}};
    table[kWoods] = {
        "Woods", 10, 1679, 4710, 2499, 860, {2048, 2048, 2048, 2048, 1638, 1638, 2048, 1638, 1638}};
    table[kHeide] = {"Heide", 0, 4096, 4096, 4096, 4096, {246, 82, 82, 123, 41, 41, 82, 41, 41}};
    table[kOrchard] = {"Orchard", 3, 3686, 4096, 3072, 1270, {1024, 655, 819, 532, 328, 410, 410, 287, 287}};
    table[kUrban] = Named("Urban");
    table[kCity] = {"City", 14, 819, 1679, 819, 410, {2048, 1393, 1393, 1393, 819, 1024, 1024, 532, 532}};
    table[kTown] = {"Town", 10, 1679, 2499, 1270, 655, {1352, 819, 1024, 819, 410, 532, 532, 287, 287}};
    table[kVillage] = {"Village", 7, 2499, 3318, 1679, 819, {1024, 655, 819, 655, 328, 410, 410, 205, 205}};
    table[kFactory] = {
        "Factory", 10, 1679, 2499, 1434, 819, {2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048, 2048}};
    table[kIndustrial] = {
        "Industrial", 7, 1679, 2499, 1270, 655, {1024, 655, 819, 655, 328, 410, 410, 205, 205}};
    table[kFortifications] = Named("Fortifications");
    table[kFort] = {"Fort", 7, 614, 1229, 819, 41, {2048, 1393, 1024, 1393, 819, 532, 1393, 1024, 532}};
    table[kAltitudes] = Named("Altitudes");
    table[kRoads] = Named("Roads");
    table[kHighway] = Line("Highway", 4096, 4096);
    table[kRoad] = Line("Road", 4096, 3523);
    table[kMinorRoad] = Line("Minor Road", 4096, 2867);
    table[kTrack] = Line("Track", 3072, 1434);
    table[kHeavyBridge] = Line("Hvy Bridge", 2048, 819);
    table[kMediumBridge] = Line("Med Bridge", 1638, 614);
    table[kLightBridge] = Line("Lt Bridge", 1229, 410);
    table[kFerry] = Line("Ferry", 205, 41);
    table[kRailGroup] = Named("Rail");
    table[kRail] = Line("Rail", 3318, 2867);
    table[kRailBridge] = Line("Rail Bridge", 1229, 410);
    table[kRivers] = Named("Rivers");
    table[kMinorRiver] = Line("Minor River", 410, 410);
    table[kStream] = Line("Stream", 819, 819);
    table[kTexts] = Named("Texts");
    table[kText] = Named("Text");
    table[kDikes] = Named("Dikes");
    // Written out instead of using Line, because a dike has a height of 2 metres and terrain
    // effects below 1 (about 0.41 and 0.81).
    table[kDike] = {"Dike", 2, 1679, 3318, 819, 2048, kNoSightLoss};
    table[kCrossingPoint] = Line("Crossing Point", 0, 0);
    return table;
}

// Being constexpr, the table is computed by the compiler, so a row index outside it stops the
// build instead of writing out of bounds.
constexpr std::array<LayerDefaults, MapLayerID::kCount> kDefaults = MakeTable();

} // namespace

const char* GetDefaultLayerName(int32_t layerID) {
    return MapLayerID::IsValid(layerID) ? kDefaults[static_cast<size_t>(layerID)].name : "";
}

void SetLayerDefaults(int32_t layerID, MapRegionLayer& layer) {
    // Stands in for an ID out of range: the layer then gets an empty name, zero height, effects
    // and sight losses, and zero movement for classes 1 and 5, yet keeps the ID as passed.
    static const LayerDefaults kUnused;
    const LayerDefaults& row =
        MapLayerID::IsValid(layerID) ? kDefaults[static_cast<size_t>(layerID)] : kUnused;
    layer.SetLayerID(layerID);
    layer.SetName(row.name);
    layer.SetObstacleHeight(row.obstacleHeight);
    layer.SetTerrainEffect(0, FixedRaw(row.effect0));
    layer.SetTerrainEffect(1, FixedRaw(row.effect1));
    // Every class is first set to full speed, then classes 1 and 5 are overwritten from the row.
    // In the reverse order the loop would wipe out the table's values.
    for (int32_t movementClass = 0; movementClass < MapRegionLayer::kMovementClasses; ++movementClass)
        layer.SetMovementFactor(movementClass, CKepFloat(1));
    layer.SetMovementFactor(1, FixedRaw(row.movementClass1));
    layer.SetMovementFactor(5, FixedRaw(row.movementClass5));
    // The table covers sight classes 0 to 8; any class from 9 on gets a loss of zero, and the
    // index test keeps the lookup inside the row.
    for (int32_t sightClass = 0; sightClass < MapRegionLayer::kSightClasses; ++sightClass)
        layer.SetSightLoss(sightClass, sightClass < kDefaultSightLosses
                                           ? FixedRaw(row.sightLosses[static_cast<size_t>(sightClass)])
                                           : CKepFloat());
}
