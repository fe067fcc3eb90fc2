#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepStorable.h"

class ScenIntelEnemyForce;
class ScenRealForce;

// How strongly one enemy force, as the side's intelligence pictures it, threatens one own force:
// a level from 0 to 1.0 from the distance, the visibility in the weather and light and the line of
// sight over the ground, recomputed only when the enemy's record moves to another terrain cell.
class ScenUnitThreat : public CKepStorable {
public:
    ScenUnitThreat() = default;
    ScenUnitThreat(ScenRealForce* force, ScenIntelEnemyForce* threat);

    // The force, the enemy record, the level, the position it was computed at.
    void Serialize(CKepArchive& archive) override;

    // The next UpdateLevel computes the level again.
    void Reset();
    void UpdateLevel();
    // Whether the enemy record stands in another terrain cell than at the last computation; it
    // remembers the present location when it does. A record never computed always has moved.
    bool HasEnemyMoved();
    // True with the level's chance: one draw of the game's generator, none for a level of 0.
    bool RollThreat() const;
    CKepFloat GetLevel() const { return m_level; }
    // The enemy record; null when it cannot be loaded.
    ScenIntelEnemyForce* GetForce() const;
    ScenRealForce* GetThreatenedForce() const;
    const KSPoint<int32_t>& GetLastPosition() const { return m_lastPosition; }
    // A threat with a level before one without; of two with levels, the nearer.
    bool IsMoreThreatening(const ScenUnitThreat& other) const;

private:
    // Squared distance from the threatened force to this threat's enemy record.
    int64_t SquaredDistanceFrom(const ScenRealForce& force) const;

    CKepIDPtr<ScenRealForce> m_force;
    CKepIDPtr<ScenIntelEnemyForce> m_threat;
    CKepFloat m_level;
    KSPoint<int32_t> m_lastPosition = kNullLocation;
};
