#pragma once

#include "foundation/KSGeometry.h"
#include "persistence/CKepIDPtr.h"
#include "scenario/forces/ScenForceGroup.h"

#include <cstdint>

class ScenForceFormation;

// The place of a sub-group in its formation.
enum FormationRole : int32_t {
    kRoleAdvanceGuard = 0,
    kRoleMainGuard = 1,
    kRoleRearGuard = 2,
    kRoleLeftGuard = 3,
    kRoleCentreGuard = 4,
    kRoleRightGuard = 5,
    kRoleInSituGuard = 6,
    kRoleLineFiller = 7,
    kRoleSupportFiller = 8,
    kRoleInSituFiller = 9,
};

// One group of a formation: the forces that fill a role in it (a guard or a filler) and where
// they stand from the formation's leader.
class ScenFormationSubGroup : public ScenForceGroup {
    KEP_DECLARE_PERSISTENT(ScenFormationSubGroup)

public:
    static constexpr int32_t kClassID = 172;

    ScenFormationSubGroup() = default;

    // The formation that owns the sub-group; null when unset or not loadable.
    ScenForceFormation* GetFormation() const;
    void SetFormation(ScenForceFormation* formation);
    int32_t GetRole() const { return m_role; }
    void SetRole(int32_t role);
    // Where the sub-group stands from the formation's anchor, in the formation's own frame.
    const KSPolarCoord<int32_t>& GetOffset() const { return m_offset; }
    void SetOffset(const KSPolarCoord<int32_t>& offset);

private:
    CKepIDPtr<ScenForceFormation> m_formation;
    int32_t m_role = kRoleAdvanceGuard;
    KSPolarCoord<int32_t> m_offset;
};
