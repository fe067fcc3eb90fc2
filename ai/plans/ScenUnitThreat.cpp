/*
 * Rates the threat that one enemy record poses to one own force, as a level that is kept between
 * updates. UpdateLevel asks HasEnemyMoved whether the record has changed terrain cell, tests the
 * two footprints for contact and then sets the level from contact, weather visibility or line of
 * sight. RollThreat and IsMoreThreatening only read that level, so their answers are as fresh as
 * the last update.
 */
#include "ai/plans/ScenUnitThreat.h"

#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"

namespace {
// Footprints this close count as touching.
constexpr int32_t kContactMargin = 50;

KSPoint<int32_t> CellOf(const KSPoint<int32_t>& point, int32_t cellSize) {
    // The division drops the remainder: with cells of 100, the point (250, 130) lies in cell (2,
    // 1). The caller makes sure that the size is at least 1.
    return {point.GetX() / cellSize, point.GetY() / cellSize};
}
} // namespace

ScenUnitThreat::ScenUnitThreat(ScenRealForce* force, ScenIntelEnemyForce* threat)
    : m_force(force), m_threat(threat) {}

void ScenUnitThreat::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_force);
    archive.SerializeStorable(m_threat);
    // The level passes through a raw integer and is set again afterwards, so the same code serves
    // loading and saving. The order of the calls is the stored layout.
    int32_t level = m_level.GetRaw();
    archive.SerializeLong(level);
    m_level = CKepFloat::FromRaw(level);
    archive.SerializeStorable(m_lastPosition);
}

void ScenUnitThreat::Reset() {
    m_level = CKepFloat();
    // The null location makes HasEnemyMoved report a move at its next successful check, which
    // forces a new level.
    m_lastPosition = kNullLocation;
}

ScenIntelEnemyForce* ScenUnitThreat::GetForce() const {
    return m_threat.Get();
}

ScenRealForce* ScenUnitThreat::GetThreatenedForce() const {
    return m_force.Get();
}

bool ScenUnitThreat::HasEnemyMoved() {
    const ScenIntelEnemyForce* enemy = GetForce();
    const ScenScenario* scenario = ScenScenario::Get();
    const MapTerrainTable* table = scenario ? scenario->GetTerrainTable() : nullptr;
    if (!enemy || !table || table->GetCellSize() < 1)
        return false;
    const KSPoint<int32_t> location = enemy->GetLocation();
    const int32_t cellSize = table->GetCellSize();
    // The null location would fall into the first cell and hide an enemy standing there.
    if (m_lastPosition != kNullLocation && CellOf(location, cellSize) == CellOf(m_lastPosition, cellSize))
        return false;
    // Asking uses up the move: a second call in the same cell answers false. A caller other than
    // UpdateLevel would therefore make the next update miss the change.
    m_lastPosition = location;
    return true;
}

// Contact is judged afresh each time: a force that deploys or digs in where it stands widens its
// footprint without changing cell. Only the line of sight, a walk over the ground, is kept while
// the enemy stays in its cell.
void ScenUnitThreat::UpdateLevel() {
    const bool moved = HasEnemyMoved();
    const ScenIntelEnemyForce* enemy = GetForce();
    const ScenRealForce* force = GetThreatenedForce();
    const ScenRealForce* real = enemy ? enemy->GetRealForce() : nullptr;
    if (!force || !real)
        return;
    const int32_t forceRadius = force->GetObserverExtent();
    const int32_t enemyRadius = enemy->GetFootprintExtent();
    // Contact is measured to the real force's position, whereas the cell test above follows the
    // position in the intelligence record.
    const int32_t distance =
        ToInt(FixedHypot(CKepFloat(real->GetLocation().GetX() - force->GetLocation().GetX()),
                         CKepFloat(real->GetLocation().GetY() - force->GetLocation().GetY())));
    // With extents of 200 and 150, contact holds up to a distance of 400.
    const bool contact = distance <= forceRadius + enemyRadius + kContactMargin;
    // A level of 1 stands for contact. An enemy that stays in its cell is rated again only when
    // contact begins or ends.
    if (!moved && contact == (m_level == CKepFloat(1)))
        return;
    if (contact)
        m_level = CKepFloat(1);
    else if (distance > real->GetWeatherVisibilityFactor())
        m_level = CKepFloat();
    else
        m_level = force->GetVisibilityTo(*real, enemy->GetLocation(), enemyRadius);
}

bool ScenUnitThreat::RollThreat() const {
    return m_level > CKepFloat() && RandomFixed(CKepFloat(1)) < m_level;
}

int64_t ScenUnitThreat::SquaredDistanceFrom(const ScenRealForce& force) const {
    const ScenIntelEnemyForce* enemy = GetForce();
    if (!enemy)
        return INT64_MAX;
    const int64_t dx = enemy->GetLocation().GetX() - force.GetLocation().GetX();
    const int64_t dy = enemy->GetLocation().GetY() - force.GetLocation().GetY();
    return dx * dx + dy * dy;
}

bool ScenUnitThreat::IsMoreThreatening(const ScenUnitThreat& other) const {
    if (m_level <= CKepFloat())
        return false;
    if (other.m_level <= CKepFloat())
        return true;
    // Both distances are taken from this threat's own force. The size of the levels does not
    // matter: 0.2 at 300 metres comes before 0.9 at 500. Equal distances give false both ways.
    const ScenRealForce* force = GetThreatenedForce();
    return force && SquaredDistanceFrom(*force) < other.SquaredDistanceFrom(*force);
}
