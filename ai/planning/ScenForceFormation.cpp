#include "ai/planning/ScenForceFormation.h"

#include "ai/planning/ScenFormationSubGroup.h"

KEP_IMPLEMENT_PERSISTENT(ScenForceFormation, ScenForceFormation::kClassID, kKepDirectPersistentParent)

void ScenForceFormation::AddSubGroup(ScenFormationSubGroup* subGroup) {
    m_subGroups.emplace_back(subGroup);
    subGroup->SetFormation(this);
    Changed();
}

void ScenForceFormation::SetSpeed(int32_t moveRate, CKepFloat speed) {
    StoreField(m_moveRates[RateIndex(moveRate)], speed);
}
