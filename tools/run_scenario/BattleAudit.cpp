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
#include "scenario/forces/TaskType.h"
#include "tools/run_scenario/RunReport.h"

#include <algorithm>
#include <optional>
#include <vector>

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

// The mean place of the side's forces on the map; none without any.
std::optional<KSPoint<int32_t>> CentreOf(const ScenSide& side) {
    int64_t x = 0;
    int64_t y = 0;
    int64_t count = 0;
    for (const CKepIDPtr<ScenRealForce>& entry : side.GetForces())
        if (const ScenRealForce* force = entry.Get(); force && force->IsOnMap()) {
            x += force->GetLocation().GetX();
            y += force->GetLocation().GetY();
            ++count;
        }
    if (count == 0)
        return std::nullopt;
    return KSPoint<int32_t>(static_cast<int32_t>(x / count), static_cast<int32_t>(y / count));
}

// How far forward of the other place one place lies along the way the side faces, scaled by the
// length of that way.
int64_t Forward(const KSPoint<int32_t>& place, const KSPoint<int32_t>& other, const KSSize<int32_t>& front) {
    return (int64_t{place.GetX()} - other.GetX()) * front.GetCX() +
           (int64_t{place.GetY()} - other.GetY()) * front.GetCY();
}

// The headquarters commands a sub-unit of its own that serves it now and obeys its orders: not one
// lent to another headquarters, nor one falling back or routed, which goes its own way till it
// recovers.
bool IsCommandedBy(const ScenRealForce& subUnit, const ScenRealForce& hq) {
    return subUnit.IsOnMap() && subUnit.GetCurrentSuperior() == &hq && IsInGoodOrder(subUnit.GetRoutStatus());
}

// A headquarters lent to another than its own superior goes where that one's task sends it, and one
// that assaults goes where its own task sends it, ahead of its forces or not.
bool IsSentForward(const ScenRealForce& hq) {
    const ScenRealForce* serving = hq.GetCurrentSuperior();
    const ScenTask* task = hq.GetCurrentTask();
    return (serving && serving != hq.GetParentForce()) || (task && task->GetTaskType() == kTaskAssault);
}

// Whether the headquarters stands more than the distance from every force it commands, farther
// forward than any of them; false without such forces. Forward is measured along the way the side
// faced the enemy at the start, not towards where the enemy stands now: forces that have pushed
// deep past the enemy's centre are still ahead of the headquarters they left behind.
bool IsAheadOfItsForces(const ScenRealForce& hq, const KSSize<int32_t>& front) {
    if (IsSentForward(hq))
        return false;
    bool any = false;
    for (const CKepIDPtr<ScenRealForce>& entry : hq.GetSubUnits())
        if (const ScenRealForce* subUnit = entry.Get(); subUnit && IsCommandedBy(*subUnit, hq)) {
            if ((subUnit->GetLocation() - hq.GetLocation()).IsShorterThan(BattleAudit::kAheadMetres + 1) ||
                Forward(hq.GetLocation(), subUnit->GetLocation(), front) <= 0)
                return false;
            any = true;
        }
    return any;
}
} // namespace

bool BattleAudit::Spell::MarkToldOnceItOutlasts(int32_t now, int32_t longest) {
    if (now - since <= longest || told)
        return false;
    told = true;
    return true;
}

void BattleAudit::Tally::Add(const std::string& what) {
    if (count++ == 0)
        first = what;
}

void BattleAudit::Observe(const ScenScenario& scenario) {
    const KSDateTime now = scenario.GetCurrentTime();
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get())
            ObserveFront(*loaded);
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
    ObserveAhead(force, now);
    ObserveTaskChange(force, now);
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
    if (spell.MarkToldOnceItOutlasts(now, kLongestRecoveryMinutes))
        m_recovery.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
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
    if (spell.MarkToldOnceItOutlasts(now, kLongestOnEdgeMinutes))
        m_onEdge.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
}

void BattleAudit::ObserveFront(const ScenSide& side) {
    const ScenSide* enemy = side.GetEnemySide();
    if (m_fronts.contains(side.GetObjectID()) || !enemy)
        return;
    const std::optional<KSPoint<int32_t>> own = CentreOf(side);
    const std::optional<KSPoint<int32_t>> enemies = CentreOf(*enemy);
    if (own && enemies && *own != *enemies)
        m_fronts.emplace(side.GetObjectID(), *enemies - *own);
}

void BattleAudit::ObserveAhead(const ScenRealForce& force, int32_t now) {
    const auto front = force.GetSide() ? m_fronts.find(force.GetSide()->GetObjectID()) : m_fronts.end();
    if (!force.IsOnMap() || front == m_fronts.end() || !IsAheadOfItsForces(force, front->second)) {
        m_aheadSpells.erase(force.GetObjectID());
        return;
    }
    Spell& spell = m_aheadSpells.try_emplace(force.GetObjectID(), Spell{now}).first->second;
    if (spell.MarkToldOnceItOutlasts(now, kLongestAheadMinutes))
        m_ahead.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
}

// A change undone is a new current task that, within minutes, gives the force the same task at
// the same place again, or brings back the one it had before the last change.
void BattleAudit::ObserveTaskChange(const ScenRealForce& force, int32_t now) {
    const ScenTask* task = force.GetCurrentTask();
    std::array<SeenTask, 2>& seen = m_lastTasks[force.GetObjectID()];
    if (!task || !force.IsOnMap() || task->GetObjectID() == seen[0].id)
        return;
    const SeenTask fresh{task->GetObjectID(), task->GetTaskType(), task->GetLocation(), now};
    const auto isLike = [&fresh, now](const SeenTask& other) {
        return other.type == fresh.type && now - other.since <= kUndoMinutes &&
               (other.place - fresh.place).IsShorterThan(kSamePlaceMetres);
    };
    const bool undone = isLike(seen[0]) || isLike(seen[1]);
    seen = {fresh, seen[0]};
    if (!undone)
        return;
    std::deque<int32_t>& minutes = m_undone[force.GetObjectID()];
    minutes.push_back(now);
    while (now - minutes.front() >= kMinutesPerHour)
        minutes.pop_front();
    m_mostUndone = std::max(m_mostUndone, static_cast<int32_t>(minutes.size()));
    if (static_cast<int32_t>(minutes.size()) > kMostUndoneInAnHour &&
        m_flickerTold.insert(force.GetObjectID()).second)
        m_flicker.Add(Describe(force, KSDateTime::FromMinutes(now)));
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
    return m_formingUp.count + m_recovery.count + m_planTimes.count + m_unsetEnd.count + m_onEdge.count +
               m_ahead.count + m_flicker.count ==
           0;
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
    line("headquarters over " + std::to_string(kAheadMetres / 1000) +
             " km ahead of all their forces for over " + std::to_string(kLongestAheadMinutes) + " min:",
         m_ahead);
    out << "audit most task changes undone within " << kUndoMinutes
        << " min for one force in an hour: " << m_mostUndone << '\n';
    line("forces with over " + std::to_string(kMostUndoneInAnHour) + " task changes undone in an hour:",
         m_flicker);
    out << "audit " << (Passed() ? "passed" : "FAILED") << '\n';
}
