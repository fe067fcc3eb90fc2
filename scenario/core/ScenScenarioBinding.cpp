// Binding the scenario to its map and establishment: both may have been saved again since the
// scenario was written, so every opening fits the scenario to them anew.
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "data/map/MapContainer.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapLine.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/GridLoc.h"
#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceFireValue.h"
#include "scenario/forces/GridAreaAccumulator.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"

#include <cstddef>

namespace {
// The layers whose lines are crossings, in the order they are processed, with the kind of the
// crossing points made for them.
struct CrossingLayer {
    int32_t layerID;
    // The two columns serve different steps: the kind goes into the crossing point, while the
    // layer ID is what MarkCrossedCells writes into the terrain table, read there from the line's
    // own layer.
    int32_t kind;
};
constexpr CrossingLayer kCrossingLayers[] = {
    {MapLayerID::kHeavyBridge, ScenCrossingPoint::kKindHeavyRoadBridge},
    {MapLayerID::kMediumBridge, ScenCrossingPoint::kKindMediumRoadBridge},
    {MapLayerID::kLightBridge, ScenCrossingPoint::kKindLightRoadBridge},
    {MapLayerID::kFerry, ScenCrossingPoint::kKindFerry},
    {MapLayerID::kRailBridge, ScenCrossingPoint::kKindRailBridge},
};

// Stored points are checked for the foot soldier's movement class.
constexpr int32_t kFootMovementClass = 1;
// The deployed row of the templates' fire tables.
constexpr int32_t kDeployedRow = 1;

// The levels grow by 1.8 from a ninetieth of the scale.
constexpr CKepFloat kLevelStep = CKepFloat::FromRaw(7373);
constexpr CKepFloat kScaleDivisor = CKepFloat(90);

template <class T, class Visit>
void ForEachStoredIn(CKepDatabase* database, Visit visit) {
    ForEachStored<T>(database, T::kClassID, visit);
}

// The point is a copy that the route code moves in place, so a caller can pass a getter's result
// and hand the return value straight back to the setter.
KSPoint<int32_t> OnPassableGround(KSPoint<int32_t> point) {
    ScenRoute::MovePointToPassableCell(kFootMovementClass, point);
    return point;
}

// Every crossed cell of the crossing's line takes the line's crossing kind at the percent.
void MarkCrossedCells(MapTerrainTable& table, const ScenCrossingPoint& crossing, int32_t percent) {
    const MapLine* line = crossing.GetLine();
    // The crossing kind comes from the layer that holds the line, not from the crossing point's
    // own kind. A crossing without a line, or a line without a layer, marks nothing.
    const MapObj* layer = line ? line->GetParent() : nullptr;
    if (!layer)
        return;
    // Cells are numbered row by row: in a table of 100 columns, column 5 of row 3 is cell 3 * 100
    // + 5 = 305.
    for (const KSPoint<int32_t>& cell : line->GetCrossedCells())
        table.SetCellFeature(cell.GetY() * table.GetColumns() + cell.GetX(), layer->GetLayerID(), percent);
}
} // namespace

void ScenScenario::SetMap(Map* map) {
    m_map = map;
    // Dropped before the checks, so that an early return leaves no table of the previous map
    // behind. Without a table the fit does nothing and StartGame refuses.
    m_terrainTable.reset();
    const Map* current = Map::GetCurrent();
    if (!map || !current || !current->GetTerrainTable())
        return;
    // A copy, because the crossing states written next belong to this scenario and must not reach
    // the map's own table. The source is the current map, which need not be the argument.
    m_terrainTable = std::make_unique<MapTerrainTable>(*current->GetTerrainTable());
    ApplyCrossingPoints();
    if (CKepDatabase* database = current->GetDatabase())
        FitToMap(*database);
}

// Where two crossing lines share a cell, the higher kind stays.
void ScenScenario::ApplyCrossingPoints() {
    if (!m_terrainTable)
        return;
    // Every crossing is first written at 0 percent, and only then are the enabled ones written at
    // 100. In a single pass, a disabled line visited late could undo an enabled line that shares
    // its cell.
    ForEachStoredIn<ScenCrossingPoint>(GetDatabase(), [this](ScenCrossingPoint& crossing) {
        MarkCrossedCells(*m_terrainTable, crossing, 0);
    });
    ForEachStoredIn<ScenCrossingPoint>(GetDatabase(), [this](ScenCrossingPoint& crossing) {
        const MapLine* line = crossing.GetLine();
        if (line && line->IsEnabled())
            MarkCrossedCells(*m_terrainTable, crossing, 100);
    });
    // The movement grids depend on the cell features just rewritten. Grids worked out earlier
    // would go on showing the old state of the crossings.
    m_terrainTable->DropMovementGrids();
}

void ScenScenario::FitToMap(CKepDatabase& mapDatabase) {
    if (!m_terrainTable || !m_map)
        return;
    // The grid sizes and the fire reach disc are set up on every call, ahead of the early return
    // below, because they are needed even when the stored scenario already fits the map.
    const int32_t cellSize = MapTerrainTable::GetGridCellSizeFor(m_terrainTable->GetCellSize());
    SetGridCellSize(cellSize);
    SetGridMapSize(m_map->GetSize());
    GridAreaAccumulator::Instance().BuildDisc(cellSize, kFireReachRadius);
    // The revision starts at -1. An empty dig-in map forces the full fit even when the save
    // counter matches, since there would be no cells to raise a posture in.
    if (mapDatabase.GetSaveCounter() == m_mapRevision && !m_digInMap.empty())
        return;
    // One byte for each coarse cell, all at posture 0, so a full fit forgets the postures reached
    // before. A grid of 40 columns and 30 rows takes 1200 bytes.
    m_digInMap.assign(static_cast<size_t>(m_terrainTable->GetGridColumns()) *
                          static_cast<size_t>(m_terrainTable->GetGridRows()),
                      0);
    RebuildCrossingPoints();
    for (const CKepIDPtr<ScenSide>& side : m_sides)
        if (ScenSide* loaded = side.Get())
            loaded->ResizeControlGrid(*m_map);
    MoveStoredPointsToPassableGround();
    // Recorded after all the steps, so that a fit to a newly saved map that is broken off by an
    // exception is done again at the next opening.
    m_mapRevision = mapDatabase.GetSaveCounter();
    Changed();
}

// The ground may have changed under every point the scenario stores.
void ScenScenario::MoveStoredPointsToPassableGround() {
    CKepDatabase* database = GetDatabase();
    ForEachStoredIn<ScenTask>(database, [](ScenTask& task) {
        // Each point is written back under its own index, so the order of the task's points stays
        // the same.
        for (int32_t index = 0; index < task.GetPointCount(); ++index)
            task.SetPointAt(OnPassableGround(task.GetPoint(index)), index);
    });
    ForEachStoredIn<ScenRealForce>(
        database, [](ScenRealForce& force) { force.SetLocation(OnPassableGround(force.GetLocation())); });
    ForEachStoredIn<ScenIntelEnemyForce>(database, [](ScenIntelEnemyForce& record) {
        record.SetLocation(OnPassableGround(record.GetLocation()));
    });
    ForEachStoredIn<ScenReinforcement>(database, [](ScenReinforcement& reinforcement) {
        reinforcement.SetArrivalLocation(OnPassableGround(reinforcement.GetArrivalLocation()));
    });
}

void ScenScenario::RebuildCrossingPoints() {
    // The steps build on each other: crossing points without a line go first, lines without a
    // crossing point then get one, and the mission plans are placed again last, when the set of
    // crossings is complete.
    ForEachStoredIn<ScenCrossingPoint>(GetDatabase(), [](ScenCrossingPoint& crossing) {
        if (!crossing.HasLine())
            crossing.Delete();
    });
    for (const CrossingLayer& row : kCrossingLayers)
        CreateCrossingPoints(m_map->GetLayer(row.layerID), row.kind);
    // Every plan drops its crossing, not just those whose crossing was deleted, so that none keeps
    // a link from before the rebuild.
    ForEachStoredIn<ScenMissionPlan>(GetDatabase(), [](ScenMissionPlan& plan) {
        plan.SetCrossingPoint(nullptr);
        plan.PlaceObjective();
    });
}

// A line that already has a crossing point keeps it, whatever its kind.
void ScenScenario::CreateCrossingPoints(MapObj* layer, int32_t kind) {
    // A layer the map lacks arrives here as null; the cast then gives null too, and the layer is
    // skipped like one that holds no children.
    const auto* container = dynamic_cast<MapContainer*>(layer);
    if (!container)
        return;
    CKepDatabase* database = GetDatabase();
    for (int32_t index = 0; index < container->GetChildCount(); ++index) {
        auto* line = dynamic_cast<MapLine*>(container->GetChild(index));
        if (!line)
            continue;
        bool linked = false;
        // The search covers all stored crossing points, including those added earlier in this
        // loop, so a repeated fit adds no second one for a line.
        ForEachStoredIn<ScenCrossingPoint>(database, [line, &linked](ScenCrossingPoint& crossing) {
            linked = linked || crossing.GetLine() == line;
        });
        if (linked)
            continue;
        CKepPtr<ScenCrossingPoint> crossing;
        crossing = ScenCrossingPoint::StaticClass();
        database->Add(crossing);
        crossing->SetLine(line);
        crossing->SetKind(kind);
        crossing->SetPreparation(0);
        crossing->SetSpare(0);
    }
}

void ScenScenario::FitToEstablishment(CKepDatabase& establishment) {
    if (establishment.GetSaveCounter() != m_establishmentRevision) {
        // The sides rebuild their template lists before any force is set up from its template, and
        // the revision is noted only when both are done.
        for (const CKepIDPtr<ScenSide>& side : m_sides)
            if (ScenSide* loaded = side.Get())
                loaded->RebuildEstabForceLists();
        ForEachStoredIn<ScenRealForce>(GetDatabase(), [](ScenRealForce& force) { force.InitFromEstab(); });
        m_establishmentRevision = establishment.GetSaveCounter();
        Changed();
    }
    // Outside the revision check because the slots point at records of the establishment passed
    // in, which have to be looked up even when the stored revision matches.
    TakeFormationEffects(establishment);
}

// A later record of a type replaces an earlier one; types outside the table are passed over.
void ScenScenario::TakeFormationEffects(CKepDatabase& establishment) {
    ForEachStored<EstabFormationEffects>(&establishment, EstabFormationEffects::kClassID,
                                         [this](EstabFormationEffects& effects) {
                                             const int32_t type = effects.GetFormationType();
                                             if (type >= 0 && type < kFormationSlots)
                                                 m_formationEffects[static_cast<size_t>(type)] = &effects;
                                         });
}

const EstabFormationEffects* ScenScenario::GetFormationEffects(int32_t formationType) const {
    // The range check follows the mapping, so an effective type that is negative or beyond the
    // last slot gives null instead of reading outside the array.
    const int32_t slot = EstabFormationEffects::GetEffectiveType(formationType);
    return slot >= 0 && slot < kFormationSlots ? m_formationEffects[static_cast<size_t>(slot)].Get()
                                               : nullptr;
}

void ScenScenario::ComputeFireValueScale() {
    CKepFloat scale;
    // Only the deployed row and its range band 0 count, so the scale is the best deployed value of
    // any one template. An establishment without templates leaves the scale at its starting value.
    ForEachStoredIn<EstabForce>(GetCurrentEstablishmentDatabase(), [&scale](EstabForce& force) {
        const EstabFireValueRow& deployed = force.GetFireValues(kDeployedRow);
        const EstabForce::Figures& figures = force.GetFigures();
        const CKepFloat value = ComputeFireValue(
            force.GetRangeBandValue(kDeployedRow, 0), force.GetRangeBandValue2(kDeployedRow, 0),
            deployed.bombardValue, figures.combatPower, figures.combatClass);
        scale = std::max(scale, value);
    });
    SetFireValueScale(scale);
}

void ScenScenario::SetFireValueScale(CKepFloat scale) {
    m_fireValueScale = scale;
    // Zeros mark the thresholds as not worked out; the next call of GetFireValueLevel fills them
    // from the new scale.
    m_fireValueLevels.fill(0);
    Changed();
}

int32_t ScenScenario::GetFireValueLevel(int32_t fireValue) const {
    // Entry 0 is 0 even when filled, so entry 1 is the mark. With a scale below about 25 entry 1
    // also rounds to 0, and the thresholds are worked out on each call with the same result.
    if (m_fireValueLevels[1] == 0)
        ComputeFireValueLevels();
    // The thresholds never fall, so the first match is the lowest level. At scale 900 they begin
    // 0, 18, 32, 58: a value of 18 is level 1 and 19 is level 2. At scale 0 every positive value
    // is level 10.
    for (int32_t level = 0; level < kFireValueLevels; ++level)
        if (fireValue <= m_fireValueLevels[static_cast<size_t>(level)])
            return level;
    return kFireValueLevels;
}

void ScenScenario::ComputeFireValueLevels() const {
    m_fireValueLevels[0] = 0;
    // For scale 900 the base is 10, and the last thresholds are about 612, 1102 and 1984. A value
    // equal to the scale therefore lands in level 8, leaving room above for forces stronger than
    // the best template.
    const CKepFloat base = m_fireValueScale / kScaleDivisor;
    CKepFloat power = CKepFloat(1);
    for (size_t level = 1; level < kFireValueLevels; ++level) {
        power = power * kLevelStep;
        // The nearest whole number, halves upwards.
        m_fireValueLevels[level] = ToInt((power * base) + CKepFloat::FromRaw(CKepFloat::kOne / 2));
    }
}
