#include "scenario/core/ScenReinforcementSchedule.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenReinforcement.h"

#include <utility>

KEP_IMPLEMENT_PERSISTENT(ScenReinforcementSchedule, ScenReinforcementSchedule::kClassID,
                         kKepDirectPersistentParent)

void ScenReinforcementSchedule::Serialize(CKepArchive& archive) {
    archive.SerializeString(m_name);
    archive.SerializeAsByte(m_kind);
    archive.SerializeStorable(m_reinforcements);
}

void ScenReinforcementSchedule::Delete() {
    for (const CKepIDPtr<ScenReinforcement>& reinforcement : m_reinforcements)
        if (ScenReinforcement* loaded = reinforcement.Get())
            loaded->Delete();
    DeleteFromDatabase();
}

void ScenReinforcementSchedule::SetName(std::string name) {
    StoreField(m_name, std::move(name));
}

void ScenReinforcementSchedule::SetKind(int32_t kind) {
    StoreField(m_kind, kind);
}

void ScenReinforcementSchedule::AddReinforcement(ScenReinforcement* reinforcement) {
    m_reinforcements.emplace_back(reinforcement);
    Changed();
}

void ScenReinforcementSchedule::RemoveReinforcement(const ScenReinforcement* reinforcement) {
    EraseFirstReference(m_reinforcements, reinforcement);
    Changed();
}
