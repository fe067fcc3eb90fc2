#include "tools/run_scenario/BattleAudit.h"

#include "ai/tasks/AttackPlanSteps.h"
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tools/run_scenario/RunReport.h"

namespace {
// A force that has left the map is out of the battle, whatever status it kept.
bool IsRecovering(const ScenRealForce& force) {
    const int32_t status = force.GetRoutStatus();
    return force.IsOnMap() && (status == kRoutRetreatRecovery || status == kRoutRoutRecovery);
}

bool IsNearMapEdge(const KSPoint<int32_t>& point, const KSSize<int32_t>& map) {
    const int32_t band = BattleAudit::kEdgeBand;
    return point.GetX() < band || point.GetY() < band || point.GetX() > map.GetCX() - band ||
           point.GetY() > map.GetCY() - band;
}

// The object ID of the event that will end the force's recovery, or 0 when none is pending.
int32_t PendingRecoveryEvent(const ScenRealForce& force) {
    for (const CKepIDPtr<ScenEvent>& entry : force.GetPendingEvents())
        if (const ScenEvent* event = entry.Get();
            event && event->GetEventType() == ScenEvent::kTypeRoutRecovery)
            return event->GetObjectID();
    return 0;
}

std::string Describe(const ScenRealForce& force, const KSDateTime& time) {
    return force.GetName() + " at " + FormatClock(time);
}
} // namespace

void BattleAudit::Tally::Add(const std::string& what) {
    if (count++ == 0)
        first = what;
}

void BattleAudit::Observe(const ScenScenario& scenario) {
    const KSDateTime now = scenario.GetCurrentTime();
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get())
            for (const CKepIDPtr<ScenRealForce>& force : loaded->GetForces())
                if (const ScenRealForce* loadedForce = force.Get())
                    ObserveForce(scenario, *loadedForce, now.GetMinutes());
    ForEachStored<ScenMissionPlan>(scenario.GetDatabase(), ScenMissionPlan::kClassID,
                                   [&](ScenMissionPlan& plan) { ObservePlan(plan, now); });
}

void BattleAudit::ObserveForce(const ScenScenario& scenario, const ScenRealForce& force, int32_t now) {
    ObserveRecovery(force, now);
    ObserveMapEdge(scenario, force, now);
    const ScenTask* task = force.GetCurrentTask();
    if (force.IsOnMap() && task && task->GetEndTime().GetMinutes() == KSDateTime().GetMinutes())
        m_unsetEnd.Add(Describe(force, scenario.GetCurrentTime()));
}

void BattleAudit::ObserveRecovery(const ScenRealForce& force, int32_t now) {
    if (!IsRecovering(force)) {
        m_recovering.erase(force.GetObjectID());
        return;
    }
    const int32_t event = PendingRecoveryEvent(force);
    Spell& spell = m_recovering.try_emplace(force.GetObjectID(), Spell{now, false, event}).first->second;
    if (event != 0 && event != spell.event)
        spell = Spell{now, false, event};
    m_longestRecovery = std::max(m_longestRecovery, now - spell.since);
    if (now - spell.since > kLongestRecoveryMinutes && !spell.told) {
        spell.told = true;
        m_recovery.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
    }
}

void BattleAudit::ObserveMapEdge(const ScenScenario& scenario, const ScenRealForce& force, int32_t now) {
    const Map* map = scenario.GetMap();
    if (!map || !force.IsOnMap())
        return;
    const bool onEdge = IsNearMapEdge(force.GetLocation(), map->GetSize());
    // Where a force first stands on the map, the scenario or its arrival put it.
    if (m_placed.insert(force.GetObjectID()).second && onEdge)
        m_placedOnEdge.insert(force.GetObjectID());
    if (!onEdge || m_placedOnEdge.contains(force.GetObjectID())) {
        m_edge.erase(force.GetObjectID());
        return;
    }
    Spell& spell = m_edge.try_emplace(force.GetObjectID(), Spell{now}).first->second;
    if (now - spell.since > kLongestOnEdgeMinutes && !spell.told) {
        spell.told = true;
        m_onEdge.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
    }
}

void BattleAudit::ObservePlan(const ScenMissionPlan& plan, const KSDateTime& now) {
    if (!plan.GetMissionTask())
        return;
    if (!plan.CheckTaskTimes()) {
        m_inconsistentPlans.insert(plan.GetObjectID());
        const ScenRealForce* force = plan.GetOpPlan() ? plan.GetOpPlan()->GetForce() : nullptr;
        m_planTimes.Add("plan " + std::to_string(plan.GetObjectID()) +
                        (force ? " of " + force->GetName() : "") + " at " + FormatClock(now));
    }
    ObserveFormingUp(plan);
}

// Judged once, when the forming-up task is first seen, against where its force stood then.
void BattleAudit::ObserveFormingUp(const ScenMissionPlan& plan) {
    const ScenTask* mission = plan.GetMissionTask();
    if (!mission || !attack_plan::IsAttackOrProbe(mission))
        return;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || task->GetPlanTaskType() != attack_plan::kFormingUp ||
            !m_formingUpSeen.insert(task->GetObjectID()).second)
            continue;
        const ScenRealForce* force = task->GetSubjectForce();
        const KSPoint<int32_t> objective = mission->GetLocation();
        if (force && DistanceBetween(task->GetLocation(), objective) >
                         DistanceBetween(force->GetLocation(), objective))
            m_formingUp.Add(force->GetName() + " forming up at " +
                            std::to_string(task->GetLocation().GetX()) + ',' +
                            std::to_string(task->GetLocation().GetY()) + " from " +
                            std::to_string(force->GetLocation().GetX()) + ',' +
                            std::to_string(force->GetLocation().GetY()));
    }
}

bool BattleAudit::Passed() const {
    return m_formingUp.count + m_recovery.count + m_planTimes.count + m_unsetEnd.count + m_onEdge.count == 0;
}

void BattleAudit::Print(std::ostream& out) const {
    const auto line = [&out](const std::string& what, const Tally& tally) {
        out << "audit " << what << ' ' << tally.count;
        if (tally.count != 0)
            out << ", first " << tally.first;
        out << '\n';
    };
    line("forming-up points behind the attacker:", m_formingUp);
    out << "audit longest recovery: " << m_longestRecovery << " min\n";
    line("recoveries over " + std::to_string(kLongestRecoveryMinutes) + " min:", m_recovery);
    out << "audit plans with inconsistent task times: " << m_inconsistentPlans.size() << '\n';
    line("plan-minutes with inconsistent task times:", m_planTimes);
    line("current tasks with no end time:", m_unsetEnd);
    line("forces over 6 h on a map edge they were not placed on:", m_onEdge);
    out << "audit " << (Passed() ? "passed" : "FAILED") << '\n';
}
