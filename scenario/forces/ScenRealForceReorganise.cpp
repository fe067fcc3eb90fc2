// A real force that has lost its last man: made up again from its group, or taken off the map
// and out of every plan. And the moving of men, equipment and supplies between forces.
#include "ai/planning/ScenPlanScheduling.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabEquipment.h"
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenDocumentServices.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ForcePlanCleanup.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TransferPersEquipAndSuppliesFunction.h"

#include <algorithm>

namespace {
// Told to a force's observers, and to the document's, when it has been reorganised.
constexpr int32_t kForceReorganised = 91002;
// A reformed force has at least a fifth of its full strength, or gives up.
constexpr CKepFloat kLeastReformShare = CKepFloat::FromRaw(819);
// A base with this many men or fewer gives none up.
constexpr int32_t kBaseKeeps = 10;
// About 1.2: a merged force ends with a little more morale than the average of its two parts.
constexpr CKepFloat kMergeMoraleBonus = CKepFloat::FromRaw(4915);
constexpr CKepFloat kReformLevelShare = CKepFloat::FromRaw(3072);
// About 0.2, the most cohesion a reformed force starts with, however steady its group is.
constexpr CKepFloat kMostReformCohesion = CKepFloat::FromRaw(819);

// One flag serves the whole process, and CheckSurrender reads it. It is not a count, so the first
// scope to end clears it; a scope inside another would switch it off too early.
bool g_reorganising = false;

// Sets the process-wide flag while it lives, and clears it on every way out.
class ReorganisationScope {
public:
    ReorganisationScope() { g_reorganising = true; }
    ~ReorganisationScope() { g_reorganising = false; }
    ReorganisationScope(const ReorganisationScope&) = delete;
    ReorganisationScope& operator=(const ReorganisationScope&) = delete;
};

int32_t CombatClassOf(const ScenRealForce& force) {
    const EstabForce* estab = force.GetEstabForce();
    return estab ? estab->GetFigures().combatClass : -1;
}

// Moves a share of the donor's lines to the receiver's, line by line with random rounding, for
// the items the receiver's template lists. A receiver without a line for the item gets one.
template <class Lines, class TemplateLines>
void TransferLines(Lines& from, Lines& to, const TemplateLines& listed, CKepFloat fraction) {
    for (auto& line : from) {
        auto* item = line.item.Get();
        // Items the receiver's template does not list stay with the donor.
        if (!item || listed.GetQuantity(item) == 0)
            continue;
        // A line of 5 at a fraction of 0.3 is 1.5, so one or two pieces move. The same number
        // leaves one line and joins the other, which keeps the total unchanged.
        const int32_t moved = RandomRound(CKepFloat(line.quantity) * fraction);
        line.quantity -= moved;
        // Donor and receiver must be different forces, as adding a line to the list being walked
        // could upset the loop.
        if (auto* own = to.FindLine(item))
            own->quantity += moved;
        else
            to.emplace_back(item, moved);
    }
}
} // namespace

bool ScenRealForce::IsReorganising() {
    return g_reorganising;
}

// A headquarters or the top force of the first command first tries to refill itself from its group
// and returns if that works. Otherwise the force is marked destroyed, its own plans and events are
// deleted, and it is taken out of the plans of others. Callers find out which happened by asking
// IsOnMap afterwards.
void ScenRealForce::Reorganise() {
    const ReorganisationScope scope;
    const CPtr<ScenRealForce> self = this;
    ScenIntelEnemyForce* record = GetIntelRecord();
    Notify(kForceReorganised, this);
    if (record)
        record->Notify(kForceReorganised, record);

    ScenSide* side = GetSide();
    ScenScenario* scenario = ScenScenario::Get();
    const bool topForce = side && side->GetTopForceOfFirstCommand() == this;
    if (topForce || CombatClassOf(*this) == kCombatHQ) {
        const ScenOpPlan* opPlan = GetOpPlan();
        ScenForceGroup* group = topForce ? side->GetFirstCommandForce()
                                : opPlan ? opPlan->GetForceGroup()
                                         : nullptr;
        // A null group is allowed and simply fails, so a headquarters without a plan goes on to be
        // destroyed.
        if (ReformFromGroup(group)) {
            if (record)
                record->UpdateFromObservation(CKepFloat());
            SetDisplayChanged(true);
            return;
        }
        // Losing the top force ends the scenario. The force is still marked destroyed below, but
        // the clearing of other forces' plans is then skipped.
        if (topForce) {
            SetDisplayChanged(true);
            if (scenario)
                scenario->End();
        }
    }

    SetMapStatus(kMapStatusDestroyed);
    if (record && record->IsOnMap()) {
        record->UpdateFromObservation(CKepFloat());
        record->SetMapStatus(kMapStatusDestroyed);
    }
    if (ScenOpPlan* opPlan = GetOpPlan()) {
        while (!opPlan->GetMissionPlans().empty()) {
            // The plan is held before it leaves the list, because it is still needed for the
            // deletion that follows.
            const CPtr<ScenMissionPlan> plan = opPlan->GetMissionPlans().front().Get();
            opPlan->RemoveMissionPlan(plan);
            if (plan)
                plan->Delete();
            else
                break;
        }
    }
    RetireCurrentEvent();
    Changed();
    DeletePendingEvents();
    if (scenario && scenario->IsEnded())
        return;
    // LeavePlans walks up from the current superior, so that link may be cleared only afterwards.
    LeavePlans(side);
    m_currentSuperior = nullptr;
    Changed();
    NotifyCurrentDocument(kForceReorganised, nullptr);
}

// The destroyed force leaves the side's tasks, the player's plan, its superiors' plans and those
// of every force whose group holds it; units it led lose their leader.
void ScenRealForce::LeavePlans(ScenSide* side) {
    // Ends as the highest superior, or null when the force has none. The step limit stops the walk
    // if the chain should loop.
    ScenRealForce* top = nullptr;
    int32_t steps = 0;
    for (ScenRealForce* superior = GetCurrentSuperior(); superior && steps < kParentWalkLimit;
         superior = superior->GetCurrentSuperior(), ++steps)
        top = superior;
    // A group can only have another group removed from it, so the force is wrapped in a group of
    // its own.
    CPtr<ScenForceGroup> alone = new ScenForceGroup;
    alone->SetForceAlone(this);
    if (side)
        for (const CKepIDPtr<ScenTask>& entry : side->GetTasks())
            if (ScenForceGroup* group = entry.Get() ? entry.Get()->GetForceGroup() : nullptr)
                group->Remove(*alone);
    if (ScenHumanPlayer* player = GetHumanPlayer())
        RemoveFromPlayerPlan(player, top, this);
    if (top)
        RemoveFromForcePlans(top, this);
    steps = 0;
    for (ScenRealForce* superior = GetCurrentSuperior(); superior && steps < kParentWalkLimit;
         superior = superior->GetCurrentSuperior(), ++steps)
        RemoveFromForcePlans(superior, this);
    if (!side)
        return;
    for (const CKepIDPtr<ScenRealForce>& entry : side->GetForces()) {
        ScenRealForce* force = entry.Get();
        if (!force)
            continue;
        // Units off the map lose their leader too; only the clean-up of plans below is kept to
        // forces on the map.
        if (force->GetCurrentSuperior() == this) {
            force->m_currentSuperior = nullptr;
            force->Changed();
        }
        const ScenOpPlan* opPlan = force->GetOpPlan();
        const ScenForceGroup* group = opPlan ? opPlan->GetForceGroup() : nullptr;
        if (force != this && force->IsOnMap() && group && group->GetSubject() && group->Contains(this))
            RemoveFromForcePlans(force, this);
    }
}

// Aims for the group's average strength, but at least a fifth of full: with 100 men at full
// strength, an average of 0.6 asks for 60 and one of 0.1 for about 20. The force's own base gives
// first, then the whole group is drawn on in passes.
bool ScenRealForce::ReformFromGroup(ScenForceGroup* group) {
    ForceGroupValues* values = group && group->GetSubject() ? group->GetValues() : nullptr;
    const EstabForce* estab = GetEstabForce();
    // Nothing has been changed yet at this point, so a refusal leaves both the force and its group
    // as they were.
    if (!values || values->personnel <= 0 || !estab)
        return false;
    const CKepFloat groupRatio = values->personnelRatio;
    const CKepFloat full = CKepFloat(estab->GetFigures().personnel);
    int32_t wanted = ToInt(full * std::max(groupRatio, kLeastReformShare));
    const int32_t least = ToInt(full * kLeastReformShare);

    ScenRealForce* base = FindReformBase(*group);
    if (base && base->GetPersonnelStrength() > groupRatio && base->GetCount() > kBaseKeeps) {
        const int32_t baseMen = base->GetCount();
        // A base of 50 men in a group averaging 0.6 gives 50 * 0.4 = 20, provided that leaves it
        // 10 men and no more than 20 are wanted.
        const int32_t taken =
            std::min({ToInt(CKepFloat(baseMen) * (CKepFloat(1) - groupRatio)), baseMen - kBaseKeeps, wanted});
        SetCount(GetCount() + taken);
        wanted -= taken;
        // The share is worked out from the base's strength before the men leave, so equipment and
        // supplies go along in the same proportion as the men.
        const CKepFloat share = FixedRatio(taken, baseMen);
        base->SetCount(baseMen - taken);
        base->TransferEquipmentAndSupplies(share, *this);
    }
    while (wanted > 0) {
        TransferPersEquipAndSuppliesFunction gather(this, FixedRatio(wanted, values->personnel), wanted);
        ForceGroupWalk(*group, gather, false, nullptr);
        const int32_t before = wanted;
        wanted = gather.GetWanted();
        // Further passes are made only while the force is below the least strength and the last
        // pass still brought something in, so a drained group cannot keep the loop going.
        if (wanted == before || GetCount() >= least)
            break;
    }
    // Any man at all is enough to reform; the least strength only decides when the gathering
    // stops.
    if (GetCount() <= 0)
        return false;
    // The place has to be set before the reset, which takes the new location as the fallback
    // point.
    SetLocation(ChooseReformPoint(*group, base));
    ResetAfterReform(*values);
    GetPlanScheduling().RefreshMissions();
    GetPlanScheduling().Replan(0, 1);
    return true;
}

// The last of the force's own base units that stands on the map in the group.
ScenRealForce* ScenRealForce::FindReformBase(const ScenForceGroup& group) const {
    ScenRealForce* base = nullptr;
    for (const CKepIDPtr<ScenRealForce>& entry : m_subUnits) {
        ScenRealForce* unit = entry.Get();
        if (unit && CombatClassOf(*unit) == kCombatBase && unit->IsOnMap() &&
            unit->GetParentForce() == this && group.Contains(unit))
            base = unit;
    }
    return base;
}

// With its base if that has men, else with the group's most senior unit, else in the cell the
// side's planners choose near where the force was lost.
KSPoint<int32_t> ScenRealForce::ChooseReformPoint(const ScenForceGroup& group,
                                                  const ScenRealForce* base) const {
    if (base && base->GetCount() > 0)
        return base->GetLocation();
    // Only the group's direct units are compared, and the force itself is passed over, since its
    // own location is the place where it was lost.
    const ScenRealForce* senior = nullptr;
    for (const CKepIDPtr<ScenRealForce>& entry : group.GetDirectSubUnits()) {
        const ScenRealForce* member = entry.Get();
        if (member && member != this && (!senior || member->IsSeniorTo(*senior)))
            senior = member;
    }
    if (senior)
        return senior->GetLocation();
    GridLoc cell(GetLocation());
    // The cell starts as the one the force was lost in and is changed in place, so without a side
    // that cell remains. The point is then moved if this type of force cannot stand there.
    if (const ScenSide* side = GetSide())
        side->GetPlannerIntel().ChooseCell(cell, 3000, *this, nullptr, true, 2000, kNullLocation, true);
    KSPoint<int32_t> point = cell.GetCentre();
    ScenRoute::MovePointToPassableCell(GetEstabForceType(), point);
    return point;
}

void ScenRealForce::ResetAfterReform(const ForceGroupValues& values) {
    const KSDateTime start = ScenScenario::Get() ? ScenScenario::Get()->GetStartTime() : KSDateTime();
    m_fallbackPoint = GetLocation();
    if (ScenTask* task = GetCurrentTask())
        task->Changed();
    m_timeStamps[kLastTaskEvent] = Now();
    // These stamps go back to the start of the scenario, so that what happened before the loss is
    // not measured as recent.
    for (TimeStamp stamp : {kLastStrike, kLastBombard, kLastFireA, kLastFireB})
        m_timeStamps[stamp] = start;
    m_recentCasualties = m_suppression = CKepFloat();
    m_spareValueC = 0;
    m_contactFlags.fill(false);
    m_incomingFireA.fill(0);
    m_incomingFireB.fill(0);
    m_damageCounter = m_airAttackCounter = 0;
    m_supplyFactor = CKepFloat(1);
    m_levelValue = m_levelValue * kReformLevelShare;
    Changed();
    const auto& means = values.ratings;
    SetMorale(means[ForceGroupValues::kMorale]);
    SetFatigue(means[ForceGroupValues::kFatigue]);
    // The other traits take the group's value as it is, but a group cohesion of 0.7 becomes about
    // 0.2 here.
    SetCohesion(std::clamp(means[ForceGroupValues::kCohesion], CKepFloat(), kMostReformCohesion));
    SetExperience(means[ForceGroupValues::kExperience]);
    SetTraining(means[ForceGroupValues::kTraining]);
    SetFitness(means[ForceGroupValues::kFitness]);
    SetAggro(means[ForceGroupValues::kAggression]);
    SetStubbornness(means[ForceGroupValues::kStubbornness]);
}

// Two empty forces have no morale to weigh, so the other keeps its own.
void ScenRealForce::MergeInto(ScenRealForce& other) {
    const int32_t men = other.GetCount() + GetCount();
    // Weighed before the counts change. With 30 men at 0.5 joined by 10 at 0.9, the sum is 15 + 9
    // = 24, and 24 * 1.2 / 40 gives a morale of about 0.72.
    const CKepFloat weighed =
        other.ReadMorale() * CKepFloat(other.GetCount()) + ReadMorale() * CKepFloat(GetCount());
    other.SetCount(men);
    SetCount(0);
    if (men > 0)
        other.SetMorale((weighed * kMergeMoraleBonus) / CKepFloat(men));
    TransferEquipmentAndSupplies(CKepFloat(1), other);
    // The force now has no men, the state Reorganise deals with. It leaves the map unless it is a
    // headquarters or top force that its group can refill.
    Reorganise();
    ReportForceDisbanded(this, &other);
}

// The receiver's template decides what moves; without one, nothing does. The fraction applies to
// each kind of item and supply separately, not to the load as a whole.
void ScenRealForce::TransferEquipmentAndSupplies(CKepFloat fraction, ScenRealForce& receiver) {
    const EstabForce* listed = receiver.GetEstabForce();
    if (!listed)
        return;
    TransferLines(m_equipment, receiver.m_equipment, listed->GetEquipment(), fraction);
    TransferLines(m_ammo, receiver.m_ammo, listed->GetAmmo(), fraction);
    // A zero rating keeps this supply from moving, so the donor holds on to it; the second supply
    // is handled the same way.
    if (listed->GetRatingA() != CKepFloat()) {
        const CKepFloat moved = CKepFloat(RandomRound(m_basics * fraction));
        SetSupplyLevelA(m_basics - moved);
        receiver.SetSupplyLevelA(receiver.m_basics + moved);
    }
    if (listed->GetRatingB() != CKepFloat()) {
        const CKepFloat moved = CKepFloat(RandomRound(m_fuel * fraction));
        SetSupplyLevelB(m_fuel - moved);
        receiver.SetSupplyLevelB(receiver.m_fuel + moved);
    }
    // Both strengths are worked out again only after everything has moved, since both forces'
    // holdings have changed.
    ComputeStrengths();
    receiver.ComputeStrengths();
    Changed();
    receiver.Changed();
}
