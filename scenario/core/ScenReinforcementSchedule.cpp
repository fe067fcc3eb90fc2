/*
 * Keeps a named list of reinforcements, deletes them along with itself and answers two questions
 * about them: whether one is present from the start, and which units lack a place to arrive. Both
 * checks load each reference as they walk the list and pass over those that do not load.
 */
#include "scenario/core/ScenReinforcementSchedule.h"

#include "persistence/CKepArchive.h"
#include "scenario/core/ScenReferenceList.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"

#include <utility>

KEP_IMPLEMENT_PERSISTENT(ScenReinforcementSchedule, ScenReinforcementSchedule::kClassID,
                         kKepDirectPersistentParent)

void ScenReinforcementSchedule::Serialize(CKepArchive& archive) {
    archive.SerializeString(m_name);
    archive.SerializeAsByte(m_kind);
    archive.SerializeStorable(m_reinforcements);
}

void ScenReinforcementSchedule::Delete() {
    // The reinforcements go first, since the schedule's own list is the way to reach them.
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
    // A reinforcement listed twice keeps its second entry.
    EraseFirstReference(m_reinforcements, reinforcement);
    Changed();
}

bool ScenReinforcementSchedule::CheckTimes() const {
    const ScenScenario* scenario = ScenScenario::Get();
    if (scenario == nullptr)
        return false;
    const KSDateTime start = scenario->GetStartTime();
    for (const CKepIDPtr<ScenReinforcement>& reinforcement : m_reinforcements)
        if (const ScenReinforcement* loaded = reinforcement.Get())
            if (loaded->GetArrivalFrom() == start && loaded->GetArrivalUntil() == start)
                return true;
    return false;
}

void ScenReinforcementSchedule::Validate(const std::string& ownerName,
                                         std::vector<std::string>& messages) const {
    // Both coordinates must be -1 for a location to count as missing; (-1, 5) passes as a place.
    const KSPoint<int32_t> nowhere(-1, -1);
    std::string text;
    for (const CKepIDPtr<ScenReinforcement>& reinforcement : m_reinforcements) {
        const ScenReinforcement* loaded = reinforcement.Get();
        if (!loaded || loaded->GetKind() == ScenReinforcement::kKindNoArrival ||
            loaded->GetArrivalLocation() != nowhere)
            continue;
        const ScenRealForce* force = loaded->GetForce();
        // A reinforcement whose force is unset or does not load is still reported, with an empty
        // name.
        const std::string name = force ? force->GetName() : std::string();
        // The first unit writes the sentence and later ones only add to it, so units A and B end
        // the single message with "A, B".
        if (text.empty())
            text = ownerName + ": In reinforcement schedule '" + m_name +
                   "', the following unit(s) have no arrival location: " + name;
        else
            text += ", " + name;
    }
    if (!text.empty())
        messages.push_back(std::move(text));
}
