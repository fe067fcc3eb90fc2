#include "ai/planning/ScenPlanScheduling.h"
#include "data/map/MapTerrainTable.h"
#include "data/route/MapSightRequest.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

// How a force's look around it refreshes its side's picture of the enemy.

namespace {
// A record seen this minute at least this well needs no second look.
constexpr CKepFloat kFreshQuality = CKepFloat::FromRaw(2048);
// Forces closer than their footprints and this margin are in contact.
constexpr int32_t kContactMargin = 50;
constexpr CKepFloat kContactQuality = CKepFloat::FromRaw(3686);
// A force that has lost this much lately is known by its losses.
constexpr CKepFloat kIdentifyingLoss = CKepFloat::FromRaw(1024);
constexpr CKepFloat kBestQuality = CKepFloat::FromRaw(3686);

// The chance that a force looks around at all: a halted force always, a fleeing one seldom.
CKepFloat GetCheckChance(int32_t routStatus) {
    switch (routStatus) {
    case kRoutNormal:
        return CKepFloat::FromRaw(3891);
    case kRoutHalted:
        return CKepFloat(1);
    case kRoutRetreating:
        return CKepFloat::FromRaw(2458);
    case kRoutRouting:
        return CKepFloat::FromRaw(1024);
    case kRoutRetreatRecovery:
        return CKepFloat::FromRaw(3277);
    case kRoutRoutRecovery:
        return CKepFloat::FromRaw(1638);
    default:
        return CKepFloat();
    }
}

// What the force sees of one enemy force: the quality of the sighting, 0 for none.
class Lookout {
public:
    Lookout(const ScenRealForce& observer, const ScenScenario& scenario)
        : m_force(observer), m_scenario(scenario), m_now(scenario.GetCurrentTime()),
          m_visualRange(observer.GetWeatherVisibilityFactor()) {}

    KSDateTime GetNow() const { return m_now; }
    CKepFloat Sight(ScenIntelEnemyForce& record, const ScenRealForce& enemy, int32_t contact);

private:
    // A value no visibility of the enemy above 0 exceeds, from the distance alone; 1 where the
    // terrain's sight losses give no such bound. The terrain and the weather are read on the first
    // look that needs them: most looks end before.
    CKepFloat GetCeiling(const ScenRealForce& enemy);

    const ScenRealForce& m_force;
    const ScenScenario& m_scenario;
    KSDateTime m_now;
    int32_t m_visualRange = 0;
    bool m_terrainRead = false;
    const MapTerrainTable* m_boundingTerrain = nullptr;
    MapSightRequest m_weather;
};

CKepFloat Lookout::GetCeiling(const ScenRealForce& enemy) {
    if (!m_terrainRead) {
        m_terrainRead = true;
        const MapTerrainTable* terrain = m_scenario.GetTerrainTable();
        if (terrain && terrain->HasOrdinarySightLosses())
            m_boundingTerrain = terrain;
        m_scenario.GetWeatherIndicesNow(m_weather.weatherIndex, m_weather.lightIndex);
    }
    if (!m_boundingTerrain)
        return CKepFloat(1);
    MapSightRequest request = m_weather;
    request.observer = m_force.GetLocation();
    request.target = enemy.GetLocation();
    return m_boundingTerrain->GetLineOfSightCeiling(request, m_force.GetObserverExtent(),
                                                    enemy.GetFootprintExtent());
}

CKepFloat Lookout::Sight(ScenIntelEnemyForce& record, const ScenRealForce& enemy, int32_t contact) {
    const KSSize<int32_t> offset = enemy.GetLocation() - m_force.GetLocation();
    // Most known enemies stand far beyond sight: no root is taken for them.
    if (offset.IsSurelyLongerThan(std::max(contact, m_visualRange)))
        return CKepFloat();
    const int32_t distance = offset.GetLength();
    if (distance <= contact) {
        if (enemy.GetRecentCasualties() > kIdentifyingLoss)
            record.SetIdentified(true);
        return kContactQuality;
    }
    if (distance > m_visualRange)
        return CKepFloat();
    // A weak sighting of this minute is bettered only by a closer look.
    if (record.GetAgeState() == IntelAgeState::Fresh && record.GetLastSeenTime() == m_now) {
        const CKepFloat closeness = CKepFloat(1) - CKepFloat(distance) / CKepFloat(m_visualRange);
        if (closeness <= record.GetQuality() || !(KSRandom::Next() < closeness - record.GetQuality()))
            return CKepFloat();
    }
    // Finding the visibility draws nothing, so the roll may come first; a roll above what the
    // distance alone leaves saves the walk along the line.
    const CKepFloat roll = KSRandom::Next();
    if (roll > GetCeiling(enemy))
        return CKepFloat();
    const CKepFloat visibility = m_force.GetVisibilityTo(enemy);
    return visibility > CKepFloat() && roll <= visibility ? visibility : CKepFloat();
}
} // namespace

void ScenPlanScheduling::CheckEnemyIntel() {
    ScenRealForce& force = *m_force;
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenSide* side = force.GetSide();
    if (!scenario || !side)
        return;
    if (KSRandom::Next() > GetCheckChance(force.GetRoutStatus()))
        return;
    const CKepFloat rating = force.GetIntelRating();
    const int32_t ownRadius = force.GetFootprintExtent();
    Lookout lookout(force, *scenario);
    for (const CKepIDPtr<ScenIntelEnemyForce>& entry : side->GetKnownEnemies()) {
        ScenIntelEnemyForce* record = entry.Get();
        if (!record ||
            (record->GetQuality() >= kFreshQuality && record->GetLastSeenTime() == lookout.GetNow()))
            continue;
        const int32_t contact = record->GetFootprintExtent() + ownRadius + kContactMargin;
        // A record whose force cannot be found stands for a force off the map.
        if (const ScenRealForce* enemy = record->GetRealForce(); enemy && enemy->IsOnMap())
            if (const CKepFloat quality = lookout.Sight(*record, *enemy, contact); quality > CKepFloat())
                record->UpdateFromObservation(std::min(quality * rating, kBestQuality));
        if (record->GetAgeState() == IntelAgeState::Expired || record->GetLastSeenTime() == lookout.GetNow())
            continue;
        if ((record->GetLocation() - force.GetLocation()).IsShorterThan(contact))
            record->UpdateFromObservation(CKepFloat());
    }
}
