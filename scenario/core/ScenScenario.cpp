#include "scenario/core/ScenScenario.h"

#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "data/map/MapMovementTable.h"
#include "data/map/MapTerrainTable.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"

#include <cstddef>

KEP_IMPLEMENT_PERSISTENT(ScenScenario, ScenScenario::kClassID, kKepDirectPersistentParent)

namespace {
constinit KSInstallList<ScenScenario> g_current;

// The levels grow by 1.8 from a ninetieth of the scale.
constexpr CKepFloat kLevelStep = CKepFloat::FromRaw(7373);
constexpr CKepFloat kScaleDivisor = CKepFloat(90);
} // namespace

ScenScenario::ScenScenario() {
    g_current.Install(m_installed, this);
}

ScenScenario::~ScenScenario() {
    g_current.Withdraw(m_installed);
}

ScenScenario* ScenScenario::Get() {
    return g_current.GetCurrent();
}

void ScenScenario::SetCurrentTime(const KSDateTime& time) {
    m_currentTime = time;
    Changed();
}

void ScenScenario::SetStartTime(const KSDateTime& time) {
    m_startTime = time;
    Changed();
}

void ScenScenario::SetEndTime(const KSDateTime& time) {
    m_endTime = time;
    Changed();
}

void ScenScenario::SetMap(Map* map) {
    m_map = map;
    m_terrainTable.reset();
    if (!map)
        return;
    const Map* current = Map::GetCurrent();
    if (current && current->GetTerrainTable())
        m_terrainTable = std::make_unique<MapTerrainTable>(*current->GetTerrainTable());
}

MapMovementTable* ScenScenario::GetMovementTable(int32_t movementClass) const {
    return m_terrainTable ? m_terrainTable->GetMovementTable(movementClass) : nullptr;
}

CKepFloat ScenScenario::GetMovementFactorAt(int32_t movementClass, const KSPoint<int32_t>& point) const {
    const MapMovementTable* table = GetMovementTable(movementClass);
    if (!table)
        return {};
    return FixedRatio(table->GetAtPoint(point.GetX(), point.GetY()), 100);
}

const EstabFormationEffects* ScenScenario::GetFormationEffects(int32_t formationType) const {
    const int32_t slot = EstabFormationEffects::GetEffectiveType(formationType);
    return slot >= 0 && slot < kFormationSlots ? m_formationEffects[static_cast<size_t>(slot)].Get()
                                               : nullptr;
}

void ScenScenario::TakeFormationEffects(CKepDatabase& establishment) {
    ForEachStored<EstabFormationEffects>(&establishment, EstabFormationEffects::kClassID,
                                         [this](EstabFormationEffects& effects) {
                                             const int32_t type = effects.GetFormationType();
                                             if (type >= 0 && type < kFormationSlots)
                                                 m_formationEffects[static_cast<size_t>(type)] = &effects;
                                         });
}

void ScenScenario::SetFireValueScale(CKepFloat scale) {
    m_fireValueScale = scale;
    m_fireValueLevels.fill(0);
    Changed();
}

int32_t ScenScenario::GetFireValueLevel(int32_t fireValue) const {
    if (m_fireValueLevels[1] == 0)
        ComputeFireValueLevels();
    for (int32_t level = 0; level < kFireValueLevels; ++level)
        if (fireValue <= m_fireValueLevels[static_cast<size_t>(level)])
            return level;
    return kFireValueLevels;
}

void ScenScenario::ComputeFireValueLevels() const {
    m_fireValueLevels[0] = 0;
    const CKepFloat base = m_fireValueScale / kScaleDivisor;
    CKepFloat power = CKepFloat(1);
    for (size_t level = 1; level < kFireValueLevels; ++level) {
        power = power * kLevelStep;
        // The nearest whole number, halves upwards.
        m_fireValueLevels[level] = ToInt((power * base) + CKepFloat::FromRaw(CKepFloat::kOne / 2));
    }
}

void ScenScenario::AddSide(ScenSide* side) {
    m_sides.emplace_back(side);
    Changed();
}

void ScenScenario::SetWeatherRegion(ScenWeatherRegion* region) {
    m_weatherRegion = region;
    Changed();
}

ScenWeatherRegion* ScenScenario::GetWeatherRegion() const {
    return m_weatherRegion.Get();
}
