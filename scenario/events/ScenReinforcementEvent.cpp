#include "scenario/events/ScenReinforcementEvent.h"

#include "foundation/KSRandom.h"
#include "persistence/CKepArchive.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"

#include <algorithm>

KEP_IMPLEMENT_PERSISTENT(ScenReinforcementEvent, ScenReinforcementEvent::kClassID, ScenEvent::kClassID)

namespace {
// Puts every unit of the group on the map at the arrival point. The spread around the point, the
// losses of arrival and the units' first reassessments come with the reinforcement placement.
class PlaceAtArrivalPoint : public ForceGroupProcessFunction {
public:
    explicit PlaceAtArrivalPoint(const KSPoint<int32_t>& point) : m_point(point) {
        ScenRoute::MovePointToPassableCell(1, m_point);
    }

    bool operator()(ScenRealForce*, ScenRealForce* unit, int32_t) override {
        unit->SetMapStatus(kMapStatusOnMap);
        unit->SetArrivalTime();
        unit->ComputeStrengths();
        unit->SetLocation(m_point);
        return false;
    }

private:
    KSPoint<int32_t> m_point;
};
} // namespace

void ScenReinforcementEvent::Serialize(CKepArchive& archive) {
    ScenEvent::Serialize(archive);
    archive.SerializeStorable(m_reinforcement);
    archive.SerializeStorable(m_group);
}

void ScenReinforcementEvent::Remove() {
    if (ScenForceGroup* group = GetGroup())
        group->Delete();
    ScenEvent::Remove();
}

// Fitting the placed group into its side's command and plans comes with the reinforcement
// placement; until then an arrival is only placed.
void ScenReinforcementEvent::Execute() {
    ScenReinforcement* reinforcement = GetReinforcement();
    if (!reinforcement)
        return;
    const ScenScenario* scenario = ScenScenario::Get();
    const bool late = scenario && GetTime() >= scenario->GetEndTime();
    if (reinforcement->GetKind() != ScenReinforcement::kKindNoArrival && !late)
        PlaceNow();
    reinforcement->ClearEvent();
}

ScenReinforcement* ScenReinforcementEvent::GetReinforcement() const {
    return m_reinforcement.Get();
}

ScenForceGroup* ScenReinforcementEvent::GetGroup() const {
    return m_group.Get();
}

void ScenReinforcementEvent::Initialise(ScenReinforcement* reinforcement) {
    m_reinforcement = reinforcement;
    if (reinforcement) {
        const KSDateTime from = reinforcement->GetArrivalFrom();
        // A window that ends before it starts is the single minute of its start.
        const int32_t window = std::max((reinforcement->GetArrivalUntil() - from).GetMinutes(), 0);
        SetTime(from + KSDuration(RandomInt(window)));
    }
    CKepPtr<ScenForceGroup> group = new ScenForceGroup;
    GetDatabase()->Add(group);
    m_group = group.Get();
    group->SetAsReinforcement(reinforcement ? reinforcement->GetForce() : nullptr);
    Changed();
}

void ScenReinforcementEvent::PlaceNow() {
    const ScenReinforcement* reinforcement = GetReinforcement();
    const ScenForceGroup* group = GetGroup();
    if (!reinforcement || !group)
        return;
    PlaceAtArrivalPoint placement(reinforcement->GetArrivalLocation());
    ForceGroupWalk(*group, placement, false, nullptr);
}
