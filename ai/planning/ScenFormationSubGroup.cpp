/*
 * Keeps one group's place in a formation: its role, polar offset, footprint, facing and own type,
 * on top of what a force group stores. Setters go through StoreField one field at a time, while
 * CopyTo writes the fields directly and reports a single change at the end. The link to the owning
 * formation also supplies the type when the group has none of its own.
 */
#include "ai/planning/ScenFormationSubGroup.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"

KEP_IMPLEMENT_PERSISTENT(ScenFormationSubGroup, ScenFormationSubGroup::kClassID, ScenForceGroup::kClassID)

CKepFloat DegreesToRadians(CKepFloat degrees) {
    return degrees * kFixedPi / CKepFloat(180);
}

// The order of the calls is the stored layout, since the same sequence both writes and reads;
// moving one makes existing data unreadable. The checks after the return run on loading only.
void ScenFormationSubGroup::Serialize(CKepArchive& archive) {
    ScenForceGroup::Serialize(archive);
    archive.SerializeStorable(m_formation);
    archive.SerializeAsByte(m_role);
    archive.SerializeStorable(m_offset);
    archive.SerializeLong(m_frontage);
    archive.SerializeLong(m_depth);
    m_facing.Serialize(archive);
    archive.SerializeByte(m_openGround);
    archive.SerializeAsByte(m_formationType);
    if (archive.IsStoring())
        return;
    if (!kFormationRoleNames.Contains(m_role))
        m_role = kRoleLineFiller;
    if (!kFormationTypeNames.Contains(m_formationType))
        m_formationType = kFormationUnspecified;
}

// The target must be another object: it is cleared before this one is read. The copy names the
// same owner but is not entered in that formation's list here.
void ScenFormationSubGroup::CopyTo(ScenFormationSubGroup& target) const {
    target.Clear();
    ScenForceGroup::CopyTo(target);
    target.m_formation = m_formation;
    target.m_role = m_role;
    target.m_offset = m_offset;
    target.m_frontage = m_frontage;
    target.m_depth = m_depth;
    target.m_facing = m_facing;
    target.m_openGround = m_openGround;
    // Copies the raw field, not GetFormationType(), so a group that follows its owner's type still
    // does so as a copy.
    target.m_formationType = m_formationType;
    target.Changed();
}

void ScenFormationSubGroup::Clear() {
    ScenForceGroup::Clear();
    SetFormation(nullptr);
    SetRole(kRoleAdvanceGuard);
    SetFrontage(0);
    SetDepth(0);
    SetFacing(CKepFloat());
    SetOpenGround(true);
    SetFormationType(kFormationUnspecified);
}

ScenForceFormation* ScenFormationSubGroup::GetFormation() const {
    return m_formation.Get();
}

void ScenFormationSubGroup::SetFormation(ScenForceFormation* formation) {
    StoreField(m_formation, formation);
}

void ScenFormationSubGroup::SetRole(int32_t role) {
    StoreField(m_role, role);
}

void ScenFormationSubGroup::SetOffset(const KSPolarCoord<int32_t>& offset) {
    StoreField(m_offset, offset);
}

// Replaces the angle and keeps the radius, as SetOffsetDistance does the reverse, so the two can
// be called in either order.
void ScenFormationSubGroup::SetOffsetAngleDegrees(CKepFloat degrees) {
    StoreField(m_offset, KSPolarCoord<int32_t>(DegreesToRadians(degrees), m_offset.GetRadius()));
}

void ScenFormationSubGroup::SetOffsetDistance(int32_t metres) {
    StoreField(m_offset, KSPolarCoord<int32_t>(m_offset.GetAngle(), metres));
}

void ScenFormationSubGroup::SetFrontage(int32_t metres) {
    StoreField(m_frontage, metres);
}

void ScenFormationSubGroup::SetDepth(int32_t metres) {
    StoreField(m_depth, metres);
}

void ScenFormationSubGroup::SetFacing(CKepFloat facing) {
    StoreField(m_facing, facing);
}

void ScenFormationSubGroup::SetOpenGround(bool open) {
    StoreField(m_openGround, open);
}

int32_t ScenFormationSubGroup::GetFormationType() const {
    if (m_formationType != kFormationUnspecified)
        return m_formationType;
    const ScenForceFormation* owner = GetFormation();
    return owner ? owner->GetType() : kFormationUnspecified;
}

void ScenFormationSubGroup::SetFormationType(int32_t type) {
    StoreField(m_formationType, type);
}
