#include "ai/planning/ScenFormationSubGroup.h"

#include "ai/planning/ScenForceFormation.h"

KEP_IMPLEMENT_PERSISTENT(ScenFormationSubGroup, ScenFormationSubGroup::kClassID, ScenForceGroup::kClassID)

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
