#include "scenario/forces/ScenIntelEnemyForce.h"

#include "scenario/core/ScenScenario.h"
#include "scenario/forces/TaskType.h"

KEP_IMPLEMENT_PERSISTENT(ScenIntelEnemyForce, ScenIntelEnemyForce::kClassID, ScenBaseForce::kClassID)

char* ScenIntelEnemyForce::CopyName(char* buffer, size_t size) const {
    if (size > 0)
        buffer[0] = '\0';
    return buffer;
}

// A record that knows no task shows none.
int32_t ScenIntelEnemyForce::GetTaskType() const {
    return kTaskBlank;
}

int32_t ScenIntelEnemyForce::GetSuperiorTaskType() const {
    return kTaskBlank;
}

int32_t ScenIntelEnemyForce::GetRecentEventTaskType() const {
    return kTaskBlank;
}

void ScenIntelEnemyForce::SetIdentified() {
    StoreField(m_identified, true);
}

// What the sighting shows of the force comes with the side's picture of the enemy; the record only
// keeps how good the sighting was and when.
void ScenIntelEnemyForce::UpdateFromObservation(CKepFloat quality) {
    const ScenScenario* scenario = ScenScenario::Get();
    m_quality = quality;
    if (scenario)
        m_lastSeen = scenario->GetCurrentTime();
    Changed();
}
