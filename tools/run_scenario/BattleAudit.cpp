#include "tools/run_scenario/BattleAudit.h"

#include "ai/planning/EchelonMeasures.h"
#include "ai/plans/AttackMeasures.h"
#include "ai/tasks/AttackPlanSteps.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabLoops.h"
#include "data/map/Map.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/events/ScenReceiveOrdersEvent.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tools/run_scenario/RunReport.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
// A force that has left the map is out of the battle, whatever status it kept.
bool IsRecovering(const ScenRealForce& force) {
    const int32_t status = force.GetRoutStatus();
    return force.IsOnMap() && (status == kRoutRetreatRecovery || status == kRoutRoutRecovery);
}

// How far the point lies from the map edge behind a side that faces the way given: the edge across
// the larger part of that way.
int32_t FromOwnEdge(const KSPoint<int32_t>& point, const KSSize<int32_t>& map, const KSSize<int32_t>& front) {
    if (std::abs(front.GetCX()) >= std::abs(front.GetCY()))
        return front.GetCX() > 0 ? point.GetX() : map.GetCX() - point.GetX();
    return front.GetCY() > 0 ? point.GetY() : map.GetCY() - point.GetY();
}

// The companies a division or a brigade holds by itself are no battalion's: each goes where it is
// sent on its own.
bool IsBattalion(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab && estab->GetFigures().echelon == kEchelonBattalion;
}

// The object ID of the event that will end the force's recovery, or 0 when none is pending.
int32_t PendingRecoveryEvent(const ScenRealForce& force) {
    for (const CKepIDPtr<ScenEvent>& entry : force.GetPendingEvents())
        if (const ScenEvent* event = entry.Get();
            event && event->GetEventType() == ScenEvent::kTypeRoutRecovery)
            return event->GetObjectID();
    return 0;
}

// The receive-orders events pending for the force as their receiver, not those it issued.
std::set<int32_t> PendingOrders(const ScenRealForce& force) {
    std::set<int32_t> orders;
    for (const CKepIDPtr<ScenEvent>& entry : force.GetPendingEvents())
        if (const ScenEvent* event = entry.Get();
            event && event->GetEventType() == ScenEvent::kTypeReceiveOrders &&
            static_cast<const ScenReceiveOrdersEvent*>(event)->GetReceiver() == &force)
            orders.insert(event->GetObjectID());
    return orders;
}

std::string Describe(const ScenRealForce& force, const KSDateTime& time) {
    return force.GetName() + " at " + FormatClock(time);
}

std::string PlaceText(const KSPoint<int32_t>& place) {
    return std::to_string(place.GetX()) + ',' + std::to_string(place.GetY());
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

// A headquarters lent to another than its own superior goes where that one's task sends it.
bool IsLent(const ScenRealForce& force) {
    const ScenRealForce* serving = force.GetCurrentSuperior();
    return serving && serving != force.GetParentForce();
}

bool IsAssaulting(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    return task && task->GetTaskType() == kTaskAssault;
}

// In contact itself, or through any force it commands.
bool IsFighting(const ScenRealForce& force, const KSDateTime& now) {
    if (IsInContact(force, now))
        return true;
    for (const CKepIDPtr<ScenRealForce>& entry : force.GetSubUnits())
        if (const ScenRealForce* subUnit = entry.Get();
            subUnit && force.Commands(*subUnit) && IsFighting(*subUnit, now))
            return true;
    return false;
}

enum class Standing { kAmong, kAhead, kBehind };

// Where the headquarters stands to the forces it commands: ahead when it stands more than its
// echelon's distance from every one of them and farther forward than each, behind when as far from
// each and farther back than each. Forward is measured along the way the side faced the enemy at the
// start, not towards where the enemy stands now: forces that have pushed deep past the enemy's centre
// are still ahead of the headquarters they left behind.
Standing StandingOf(const ScenRealForce& hq, const KSSize<int32_t>& front) {
    const int32_t distance = GetEchelonDistance(hq, nullptr);
    bool ahead = true;
    bool behind = true;
    bool any = false;
    for (const CKepIDPtr<ScenRealForce>& entry : hq.GetSubUnits())
        if (const ScenRealForce* subUnit = entry.Get(); subUnit && hq.Commands(*subUnit)) {
            if ((subUnit->GetLocation() - hq.GetLocation()).IsShorterThan(distance + 1))
                return Standing::kAmong;
            const int64_t forward = Forward(hq.GetLocation(), subUnit->GetLocation(), front);
            ahead = ahead && forward > 0;
            behind = behind && forward < 0;
            any = true;
        }
    if (!any || distance <= 0)
        return Standing::kAmong;
    return ahead ? Standing::kAhead : behind ? Standing::kBehind : Standing::kAmong;
}

bool IsHoldOrDefend(const ScenTask* task) {
    return task && (task->GetTaskType() == kTaskHold || task->GetTaskType() == kTaskDefend);
}

// A plan given an attack whose objective has fallen to it: the staff has turned its mission into a
// hold or defence of the place.
bool HasTakenItsObjective(const ScenMissionPlan& plan) {
    return attack_plan::IsAttackOrProbe(plan.GetObjectiveTask()) && IsHoldOrDefend(plan.GetMissionTask());
}

bool IsOpenOrToCome(const ScenMissionPlan& plan) {
    return plan.GetStatus() == ScenMissionPlan::kCurrent || plan.GetStatus() == ScenMissionPlan::kFuture;
}

// The force holds or defends, in its current plan, the objective of an attack that plan took.
bool HoldsATakenObjective(const ScenRealForce& force) {
    const ScenTask* task = force.GetCurrentTask();
    const ScenMissionPlan* plan = task ? task->GetMissionPlan() : nullptr;
    if (!IsHoldOrDefend(task) || !plan || !HasTakenItsObjective(*plan))
        return false;
    const int32_t reach = GetEchelonDistance(force, nullptr);
    return (plan->GetObjectiveTask()->GetLocation() - task->GetLocation()).IsShorterThan(reach + 1);
}

// Its superiors have given the force another mission, still to come.
bool HasMissionToCome(const ScenRealForce& force) {
    const ScenOpPlan* opPlan = force.GetOpPlan();
    if (!opPlan)
        return false;
    return std::ranges::any_of(opPlan->GetMissionPlans(), [](const CKepIDPtr<ScenMissionPlan>& entry) {
        const ScenMissionPlan* plan = entry.Get();
        return plan && plan->GetStatus() == ScenMissionPlan::kFuture;
    });
}

// Another company of the battalion, on the map and in good order, besides the one given.
bool HasOtherCompany(const ScenRealForce& battalion, const ScenRealForce& company, int32_t reach) {
    for (const CKepIDPtr<ScenRealForce>& entry : battalion.GetSubUnits())
        if (const ScenRealForce* other = entry.Get();
            other && other != &company && other->IsOnMap() && IsInGoodOrder(other->GetRoutStatus()) &&
            (reach < 0 || (other->GetLocation() - company.GetLocation()).IsShorterThan(reach + 1)))
            return true;
    return false;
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

int32_t BattleAudit::HourCount::Add(int32_t now) {
    minutes.push_back(now);
    while (now - minutes.front() >= kMinutesPerHour)
        minutes.pop_front();
    return static_cast<int32_t>(minutes.size());
}

void BattleAudit::Observe(const ScenScenario& scenario) {
    const KSDateTime now = scenario.GetCurrentTime();
    if (!m_looked) {
        m_looked = true;
        m_firstLook = now.GetMinutes();
    }
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get())
            ObserveFront(*loaded);
    FindOpenAttacks(scenario);
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get())
            for (const CKepIDPtr<ScenRealForce>& force : loaded->GetForces())
                if (const ScenRealForce* loadedForce = force.Get())
                    ObserveForce(scenario, *loadedForce, now.GetMinutes());
    ObserveUnseenEnemies(scenario, now);
    // A game resumed from a save holds plans made before the first look, where their forces stood
    // then: they are not judged against where the forces stand now.
    const bool resumed = m_firstLook - scenario.GetStartTime().GetMinutes() > 1;
    const bool judged = !resumed || now.GetMinutes() != m_firstLook;
    ForEachStored<ScenMissionPlan>(scenario.GetDatabase(), ScenMissionPlan::kClassID,
                                   [&](ScenMissionPlan& plan) { ObservePlan(plan, now, judged); });
}

void BattleAudit::ObserveForce(const ScenScenario& scenario, const ScenRealForce& force, int32_t now) {
    const KSDateTime time = scenario.GetCurrentTime();
    ObserveRecovery(force, now);
    ObserveMapEdge(scenario, force, now);
    ObserveApart(force, time);
    ObserveAssaultStart(force, now);
    ObserveTaskChange(force, now);
    ObserveOrders(force, now);
    ObserveIdle(force, time);
    const ScenTask* task = force.GetCurrentTask();
    if (force.IsOnMap() && task && task->GetEndTime().GetMinutes() == KSDateTime().GetMinutes())
        m_unsetEnd.Add(Describe(force, time));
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

// Where the scenario first puts a force and what it first orders it, at the first look, may stand on
// the edge; a reinforcement arrives by it and may stay its first hours. The staff's own orders that
// keep a force there are what is judged.
void BattleAudit::ObserveMapEdge(const ScenScenario& scenario, const ScenRealForce& force, int32_t now) {
    const Map* map = scenario.GetMap();
    const auto front = force.GetSide() ? m_fronts.find(force.GetSide()->GetObjectID()) : m_fronts.end();
    if (!map || !force.IsOnMap() || front == m_fronts.end())
        return;
    const auto onEdge = [&](const KSPoint<int32_t>& place) {
        return FromOwnEdge(place, map->GetSize(), front->second) < kEdgeBand;
    };
    const auto [arrival, fresh] = m_arrived.try_emplace(force.GetObjectID(), now);
    const ScenTask* task = force.GetCurrentTask();
    if (fresh && now == m_firstLook && (onEdge(force.GetLocation()) || (task && onEdge(task->GetLocation()))))
        m_placedOnEdge.insert(force.GetObjectID());
    const bool arriving = arrival->second != m_firstLook && now - arrival->second < kArrivalMinutes;
    if (!onEdge(force.GetLocation()) || arriving || m_placedOnEdge.contains(force.GetObjectID())) {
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

// A headquarters lent to another goes where that one's task sends it, and one that assaults goes
// where its own task sends it, ahead of its forces or not; one routed or falling back goes its own way.
void BattleAudit::ObserveApart(const ScenRealForce& force, const KSDateTime& now) {
    const auto front = force.GetSide() ? m_fronts.find(force.GetSide()->GetObjectID()) : m_fronts.end();
    Standing standing = Standing::kAmong;
    if (force.IsOnMap() && front != m_fronts.end() && !IsLent(force) && IsInGoodOrder(force.GetRoutStatus()))
        standing = StandingOf(force, front->second);
    if (standing == Standing::kAhead && IsAssaulting(force))
        standing = Standing::kAmong;
    if (standing == Standing::kBehind && !IsFighting(force, now))
        standing = Standing::kAmong;
    const int32_t minute = now.GetMinutes();
    const auto judge = [&](std::map<int32_t, Spell>& spells, Tally& tally, bool apart) {
        if (!apart) {
            spells.erase(force.GetObjectID());
            return;
        }
        Spell& spell = spells.try_emplace(force.GetObjectID(), Spell{minute}).first->second;
        if (spell.MarkToldOnceItOutlasts(minute, kLongestApartMinutes))
            tally.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
    };
    judge(m_aheadSpells, m_ahead, standing == Standing::kAhead);
    judge(m_behindSpells, m_behind, standing == Standing::kBehind);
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
    const int32_t count = m_undone[force.GetObjectID()].Add(now);
    m_mostUndone = std::max(m_mostUndone, count);
    if (count >= kUndoneInAnHourFail && m_flickerTold.insert(force.GetObjectID()).second)
        m_flicker.Add(Describe(force, KSDateTime::FromMinutes(now)));
}

// Orders are counted as the force's receive-orders events first seen pending; one queued and run
// between two looks is not seen.
void BattleAudit::ObserveOrders(const ScenRealForce& force, int32_t now) {
    std::set<int32_t> pending = PendingOrders(force);
    std::set<int32_t>& before = m_pendingOrders[force.GetObjectID()];
    for (const int32_t event : pending)
        if (!before.contains(event)) {
            const int32_t count = m_ordersReceived[force.GetObjectID()].Add(now);
            m_mostOrders = std::max(m_mostOrders, count);
            if (count >= kOrdersInAnHourFail && m_ordersTold.insert(force.GetObjectID()).second)
                m_orders.Add(Describe(force, KSDateTime::FromMinutes(now)));
        }
    before = std::move(pending);
}

// An attack of the side is open while a plan of one of its forces still holds it, current or to
// come, and no plan of the side has taken its objective.
void BattleAudit::FindOpenAttacks(const ScenScenario& scenario) {
    m_sidesAttacking.clear();
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides()) {
        const ScenSide* loaded = side.Get();
        if (!loaded)
            continue;
        std::set<std::pair<int32_t, int32_t>> open;
        std::set<std::pair<int32_t, int32_t>> taken;
        for (const CKepIDPtr<ScenRealForce>& force : loaded->GetForces()) {
            const ScenRealForce* loadedForce = force.Get();
            const ScenOpPlan* opPlan =
                loadedForce && loadedForce->IsOnMap() ? loadedForce->GetOpPlan() : nullptr;
            if (!opPlan)
                continue;
            for (const CKepIDPtr<ScenMissionPlan>& entry : opPlan->GetMissionPlans()) {
                const ScenMissionPlan* plan = entry.Get();
                if (!plan || !IsOpenOrToCome(*plan) ||
                    !attack_plan::IsAttackOrProbe(plan->GetObjectiveTask()))
                    continue;
                const KSPoint<int32_t> place = plan->GetObjectiveTask()->GetLocation();
                (HasTakenItsObjective(*plan) ? taken : open).insert({place.GetX(), place.GetY()});
            }
        }
        if (std::ranges::any_of(open, [&taken](const auto& place) { return !taken.contains(place); }))
            m_sidesAttacking.insert(loaded->GetObjectID());
    }
}

// Idle: on an objective its attack took, holding or defending it out of contact, with no other
// mission to come, while its side still has an attack to deliver.
void BattleAudit::ObserveIdle(const ScenRealForce& force, const KSDateTime& now) {
    const bool idle = force.IsOnMap() && force.GetSide() &&
                      m_sidesAttacking.contains(force.GetSide()->GetObjectID()) &&
                      IsInGoodOrder(force.GetRoutStatus()) && !IsInContact(force, now) &&
                      HoldsATakenObjective(force) && !HasMissionToCome(force);
    if (!idle) {
        m_idleSpells.erase(force.GetObjectID());
        return;
    }
    const int32_t minute = now.GetMinutes();
    Spell& spell = m_idleSpells.try_emplace(force.GetObjectID(), Spell{minute}).first->second;
    if (spell.MarkToldOnceItOutlasts(minute, kLongestIdleMinutes))
        m_idle.Add(Describe(force, KSDateTime::FromMinutes(spell.since)));
}

// A company begins an assault when an assault becomes its current task after another kind of task.
// Alone is without another company of its battalion within a company's distance, though one was on
// the map to go with it. A company lent to another headquarters is sent in by that one, not by its
// battalion.
void BattleAudit::ObserveAssaultStart(const ScenRealForce& force, int32_t now) {
    const ScenRealForce* battalion = force.GetParentForce();
    const ScenTask* task = force.GetCurrentTask();
    if (!battalion || !IsBattalion(*battalion) || IsLent(force) || !force.GetSubUnits().empty() ||
        !force.IsOnMap() || !IsAssaulting(force))
        return;
    const SeenTask& before = m_lastTasks[force.GetObjectID()][0];
    if (task->GetObjectID() == before.id || before.type == kTaskAssault)
        return;
    const int32_t reach = GetEchelonDistance(force, nullptr);
    m_assaults[battalion->GetObjectID()].push_back(
        {force.GetObjectID(), now,
         HasOtherCompany(*battalion, force, -1) && !HasOtherCompany(*battalion, force, reach),
         battalion->GetName() + ", " + Describe(force, KSDateTime::FromMinutes(now))});
}

// A company is sent one at a time when it assaults alone and no other company of its battalion goes
// in within the hour either: companies sent together on axes kilometres apart are not piecemeal. Its
// battalion commits piecemeal when another company's assault lies an hour or more from it.
BattleAudit::Tally BattleAudit::FindPiecemealCommitments() const {
    const auto apart = [](const AssaultStart& one, const AssaultStart& other) {
        return one.company != other.company && std::abs(one.minute - other.minute) >= kApartAssaultMinutes;
    };
    std::vector<const AssaultStart*> told;
    for (const auto& [battalion, starts] : m_assaults) {
        const auto sentAlone = [&starts, &apart](const AssaultStart& start) {
            return start.alone && std::ranges::none_of(starts, [&](const AssaultStart& other) {
                       return other.company != start.company && !apart(start, other);
                   });
        };
        for (size_t later = 0; later < starts.size(); ++later) {
            const AssaultStart& start = starts[later];
            const bool piecemeal =
                std::any_of(starts.begin(), starts.begin() + later, [&](const AssaultStart& earlier) {
                    return apart(earlier, start) && (sentAlone(earlier) || sentAlone(start));
                });
            if (piecemeal) {
                told.push_back(&start);
                break;
            }
        }
    }
    std::ranges::stable_sort(told, {}, &AssaultStart::minute);
    Tally tally;
    for (const AssaultStart* start : told)
        tally.Add(start->told);
    return tally;
}

// Every pair of enemies on the map, neither routed, within the distance of each other and neither in
// contact.
void BattleAudit::ObserveUnseenEnemies(const ScenScenario& scenario, const KSDateTime& now) {
    std::vector<std::vector<const ScenRealForce*>> sides;
    for (const CKepIDPtr<ScenSide>& side : scenario.GetSides())
        if (const ScenSide* loaded = side.Get()) {
            std::vector<const ScenRealForce*>& forces = sides.emplace_back();
            for (const CKepIDPtr<ScenRealForce>& entry : loaded->GetForces())
                if (const ScenRealForce* force = entry.Get();
                    force && force->IsOnMap() && !IsRouted(*force) && !IsInContact(*force, now))
                    forces.push_back(force);
        }
    const int32_t minute = now.GetMinutes();
    std::map<std::pair<int32_t, int32_t>, Spell> spells;
    for (size_t first = 0; first < sides.size(); ++first)
        for (size_t second = first + 1; second < sides.size(); ++second)
            for (const ScenRealForce* one : sides[first])
                for (const ScenRealForce* other : sides[second]) {
                    if (!(one->GetLocation() - other->GetLocation()).IsShorterThan(kUnseenMetres + 1))
                        continue;
                    const std::pair<int32_t, int32_t> key =
                        std::minmax(one->GetObjectID(), other->GetObjectID());
                    const auto known = m_unseenSpells.find(key);
                    Spell& spell = spells[key] =
                        known != m_unseenSpells.end() ? known->second : Spell{minute};
                    m_longestUnseen = std::max(m_longestUnseen, minute - spell.since);
                    if (spell.MarkToldOnceItOutlasts(minute, kLongestUnseenMinutes))
                        m_unseen.Add(one->GetName() + " and " + other->GetName() + " at " +
                                     FormatClock(KSDateTime::FromMinutes(spell.since)));
                }
    m_unseenSpells = std::move(spells);
}

void BattleAudit::ObservePlan(const ScenMissionPlan& plan, const KSDateTime& now, bool judged) {
    if (!plan.GetMissionTask())
        return;
    if (!plan.CheckTaskTimes()) {
        m_inconsistentPlans.insert(plan.GetObjectID());
        const ScenRealForce* force = plan.GetOpPlan() ? plan.GetOpPlan()->GetForce() : nullptr;
        m_planTimes.Add("plan " + std::to_string(plan.GetObjectID()) +
                        (force ? " of " + force->GetName() : "") + " at " + FormatClock(now));
    }
    ObserveFormingUp(plan, judged);
}

// Judged once, when the forming-up task is first seen, against where its force stood then: a point
// farther from the objective than the force, or beyond the objective as the force sees it, fails.
void BattleAudit::ObserveFormingUp(const ScenMissionPlan& plan, bool judged) {
    const ScenTask* mission = plan.GetMissionTask();
    if (!mission || !attack_plan::IsAttackOrProbe(mission))
        return;
    for (const CKepIDPtr<ScenTask>& entry : plan.GetPlanTasks()) {
        const ScenTask* task = entry.Get();
        if (!task || task->GetPlanTaskType() != attack_plan::kFormingUp ||
            !m_formingUpSeen.insert(task->GetObjectID()).second || !judged)
            continue;
        const ScenRealForce* force = task->GetSubjectForce();
        if (!force)
            continue;
        const KSPoint<int32_t> objective = mission->GetLocation();
        const KSPoint<int32_t> point = task->GetLocation();
        const std::string what = force->GetName() + " forming up at " + PlaceText(point) + " from " +
                                 PlaceText(force->GetLocation());
        if (DistanceBetween(point, objective) > DistanceBetween(force->GetLocation(), objective))
            m_formingUp.Add(what);
        if (IsBeyondObjective(point, objective, force->GetLocation()))
            m_formingUpBeyond.Add(what + " for " + PlaceText(objective));
    }
}

bool BattleAudit::Passed() const {
    int32_t faults = static_cast<int32_t>(m_planTimes.count);
    for (const Tally* tally : {&m_formingUp, &m_formingUpBeyond, &m_recovery, &m_unsetEnd, &m_onEdge,
                               &m_ahead, &m_behind, &m_flicker, &m_orders, &m_idle, &m_unseen})
        faults += tally->count;
    faults += FindPiecemealCommitments().count;
    return faults == 0;
}

void BattleAudit::Print(std::ostream& out) const {
    const auto line = [&out](const std::string& what, const Tally& tally) {
        out << "audit " << what << ' ' << tally.count;
        if (tally.count != 0)
            out << ", first " << tally.first;
        out << '\n';
    };
    const auto hours = [](int32_t minutes) { return std::to_string(minutes / kMinutesPerHour) + " h"; };
    line("forming-up points behind the attacker:", m_formingUp);
    line("forming-up points beyond the objective:", m_formingUpBeyond);
    out << "audit longest recovery: " << m_longestRecovery << " min\n";
    line("recoveries over " + std::to_string(kLongestRecoveryMinutes) + " min:", m_recovery);
    out << "audit plans with inconsistent task times: " << m_inconsistentPlans.size() << '\n';
    line("plan-minutes with inconsistent task times:", m_planTimes);
    line("current tasks with no end time:", m_unsetEnd);
    line("forces over " + hours(kLongestOnEdgeMinutes) + " within " + std::to_string(kEdgeBand) +
             " m of their own map edge:",
         m_onEdge);
    line("headquarters beyond their echelon distance ahead of all their forces for over " +
             std::to_string(kLongestApartMinutes) + " min:",
         m_ahead);
    line("headquarters beyond their echelon distance behind all their fighting forces for over " +
             std::to_string(kLongestApartMinutes) + " min:",
         m_behind);
    out << "audit most task changes undone within " << kUndoMinutes
        << " min for one force in an hour: " << m_mostUndone << '\n';
    line("forces with " + std::to_string(kUndoneInAnHourFail) + " or more task changes undone in an hour:",
         m_flicker);
    out << "audit most orders received by one force in an hour: " << m_mostOrders << '\n';
    line("forces with " + std::to_string(kOrdersInAnHourFail) + " or more orders received in an hour:",
         m_orders);
    line("forces idle over " + hours(kLongestIdleMinutes) + " on a taken objective while their side attacks:",
         m_idle);
    out << "audit longest enemies within " << kUnseenMetres << " m unseen: " << m_longestUnseen << " min\n";
    line("enemies within " + std::to_string(kUnseenMetres) + " m unseen for over " +
             std::to_string(kLongestUnseenMinutes) + " min:",
         m_unseen);
    line("battalions committing companies alone to assaults " + std::to_string(kApartAssaultMinutes) +
             " min or more apart:",
         FindPiecemealCommitments());
    out << "audit " << (Passed() ? "passed" : "FAILED") << '\n';
}
