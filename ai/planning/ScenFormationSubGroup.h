#pragma once

#include "ai/planning/FormationType.h"
#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "foundation/KSNameTable.h"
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

inline constexpr KSNameTable<10> kFormationRoleNames{{
    "Advance Guard",
    "Main Guard",
    "Rear Guard",
    "Left Guard",
    "Centre Guard",
    "Right Guard",
    "In Situ Guard",
    "Line Filler",
    "Support Filler",
    "In Situ Filler",
}};

// Degrees (20.12) as 20.12 radians: the multiply by pi comes before the divide by 180, so that
// 180 degrees gives pi exactly.
CKepFloat DegreesToRadians(CKepFloat degrees);

// One group of a formation: the forces that fill a role in it (a guard or a filler), where they
// stand from the formation's anchor, and their own footprint, facing and formation.
class ScenFormationSubGroup : public ScenForceGroup {
    KEP_DECLARE_PERSISTENT(ScenFormationSubGroup)

public:
    static constexpr int32_t kClassID = 172;

    ScenFormationSubGroup() = default;

    // The force-group part, then the sub-group's own fields. A role or type byte that no table
    // knows is read as a Line Filler, respectively Unspecified.
    void Serialize(CKepArchive& archive) override;

    // Makes the target a copy of this sub-group, owner included.
    void CopyTo(ScenFormationSubGroup& target) const;
    // Everything back to its default except the offset, which stays where it was.
    void Clear();

    // The formation that owns the sub-group; null when unset or not loadable.
    ScenForceFormation* GetFormation() const;
    void SetFormation(ScenForceFormation* formation);
    int32_t GetRole() const { return m_role; }
    void SetRole(int32_t role);
    // Where the sub-group stands from the formation's anchor, in the formation's own frame.
    const KSPolarCoord<int32_t>& GetOffset() const { return m_offset; }
    void SetOffset(const KSPolarCoord<int32_t>& offset);
    void SetOffsetAngleDegrees(CKepFloat degrees);
    void SetOffsetDistance(int32_t metres);
    int32_t GetFrontage() const { return m_frontage; }
    void SetFrontage(int32_t metres);
    int32_t GetDepth() const { return m_depth; }
    void SetDepth(int32_t metres);
    CKepFloat GetFacing() const { return m_facing; }
    void SetFacing(CKepFloat facing);
    bool GetOpenGround() const { return m_openGround; }
    void SetOpenGround(bool open);
    // The sub-group's own type, else its owner's, else Unspecified.
    int32_t GetFormationType() const;
    int32_t GetOwnFormationType() const { return m_formationType; }
    void SetFormationType(int32_t type);

private:
    CKepIDPtr<ScenForceFormation> m_formation;
    int32_t m_role = kRoleAdvanceGuard;
    KSPolarCoord<int32_t> m_offset;
    int32_t m_frontage = 0;
    int32_t m_depth = 0;
    CKepFloat m_facing;
    bool m_openGround = true;
    int32_t m_formationType = kFormationUnspecified;
};
