#pragma once

#include "ai/plans/ScenUnitThreat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <list>
#include <vector>

class CKepArchive;
class ScenIntelEnemyForce;
class ScenRealForce;

// The enemy forces close enough to matter to one real force, as its side believes them, each with
// the chance that the force notices it; nearest first. Owned by the force, refreshed by its
// per-minute planning pass, not stored with the force: after a scenario is loaded it starts empty
// and is rebuilt at its first update.
class ScenVisibleThreats {
public:
    // The light index before the first check: full light.
    static constexpr int32_t kInitialLightIndex = 6;

    explicit ScenVisibleThreats(ScenRealForce& force) : m_force(&force) {}
    virtual ~ScenVisibleThreats() = default;
    ScenVisibleThreats(const ScenVisibleThreats&) = delete;
    ScenVisibleThreats& operator=(const ScenVisibleThreats&) = delete;

    ScenRealForce& GetForce() const { return *m_force; }
    // Drops threats gone stale, out of range or off the map, adds the side's fresh records within
    // the range (metres), re-evaluates after the force moved cell or the light changed, and sorts.
    void Update(int32_t range);
    // The threats the force notices now: one draw for each threat with a level, nearest first.
    void GetSeenThreats(std::vector<CKepPtr<ScenIntelEnemyForce>>& seen) const;
    const std::list<ScenUnitThreat>& GetThreatList() const { return m_threats; }
    const KSPoint<int32_t>& GetReferencePoint() const { return m_referencePoint; }
    bool IsLightChangePending() const { return m_lightChangePending; }
    // Writes or reads back the list with its light and reference point. They are not part of the
    // stored force; a saved game keeps them apart so that a resumed game notices what the
    // uninterrupted one would. Throws CKepBadDataException on a damaged list.
    void SerializeState(CKepArchive& archive);

private:
    void RefreshMembers(int32_t range);
    // Whether the record may be a threat: fresh (asking may forget it), its real force on the map,
    // nearer than the range to the reference point.
    bool Qualifies(ScenIntelEnemyForce& record, int32_t range) const;
    bool CheckLightChange();
    bool CheckOwnerMoved();

    ScenRealForce* m_force;
    std::list<ScenUnitThreat> m_threats;
    KSPoint<int32_t> m_referencePoint = kNullLocation;
    bool m_lightChangePending = false;
    int32_t m_lightIndex = kInitialLightIndex;
};
