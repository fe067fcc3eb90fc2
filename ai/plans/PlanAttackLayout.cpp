/*
 * Sets out the assault tasks of one attack option on the ground and moves the option's times to
 * suit. Both layouts take an axis from the forming-up point to the objective, measure each task's
 * footprint, and push later tasks farther behind the forming-up point and farther beyond the
 * objective. Running rear and forward depths pass from one task or pair to the next, so the order
 * of the option's tasks decides who leads. At the end the depths reached and the slowest assault
 * speed give the minutes by which the option must start earlier.
 */
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "ai/plans/AssaultLayoutMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTaskCodes.h"

#include <algorithm>

namespace {
// Assault tasks advance at a third of their march speed.
constexpr CKepFloat kAssaultSpeedShare = CKepFloat::FromRaw(1352);
// Starting value for the std::min searches in the layouts; a task without group values keeps it
// and so does not slow the others.
constexpr CKepFloat kNoSpeedYet = CKepFloat(99999);
constexpr CKepFloat kEvenChance = CKepFloat::FromRaw(2048);

// What the ground and the clock need of one assault task: its depth in Line (behind the forming-up
// point) and in Vee (beyond the objective), its Line frontage and its assault speed.
struct AssaultFootprint {
    int32_t lineDepth = 0;
    int32_t veeDepth = 0;
    int32_t lineFrontage = 0;
    CKepFloat speed = kNoSpeedYet;
};

int32_t WholeMetres(CKepFloat metres) {
    return ToInt(metres);
}

// Heads are held to at least one, so a task without group values is still measured as a single
// head. Where the formation effects cannot be fetched, the matching depth and frontage stay zero
// and the task takes up no room in the layout.
AssaultFootprint MeasureFootprint(const ScenTask& task) {
    AssaultFootprint footprint;
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    const int32_t heads = std::max(1, values ? values->personnel : 0);
    const ScenScenario* scenario = ScenScenario::Get();
    const EstabFormationEffects* line = scenario ? scenario->GetFormationEffects(kFormationLine) : nullptr;
    const EstabFormationEffects* vee = scenario ? scenario->GetFormationEffects(kFormationVee) : nullptr;
    if (line) {
        footprint.lineDepth = WholeMetres(line->GetTotalDepth(heads, false));
        footprint.lineFrontage = WholeMetres(line->GetTotalFrontage(heads, false));
    }
    if (vee)
        footprint.veeDepth = WholeMetres(vee->GetTotalDepth(heads, false));
    if (values)
        footprint.speed = values->slowestMoveRate[kMoveRateNormal] *
                          GetEchelonScaledValue(heads, kFormationLine) * kAssaultSpeedShare;
    return footprint;
}

// The objective, the forming-up point, the axis from the one to the other and the ground checks'
// force type, shared by both layouts.
struct LayoutAxis {
    KSPoint<int32_t> objective;
    KSPoint<int32_t> formingUp;
    CKepFloat bearing;
    int32_t forceType = 0;

    // The bearing runs from the forming-up point towards the objective, so both points must be set
    // before it is taken. The force type comes from the mission group's subject, which means every
    // task of the option is checked against the same type, or against 0 if there is no subject.
    LayoutAxis(const ScenMissionPlan& plan, const AttackOption& option) {
        const ScenTask* mission = plan.GetMissionTask();
        objective = mission ? mission->GetLocation() : kNullLocation;
        formingUp = option.GetFormingUpPoint();
        bearing = formingUp.BearingTo(objective);
        const ScenForceGroup* group = mission ? mission->GetForceGroup() : nullptr;
        const ScenRealForce* subject = group ? group->GetSubject() : nullptr;
        forceType = subject ? subject->GetEstabForceType() : 0;
    }

    // The point the distance from the base along the bearing (backwards for a negative distance).
    static KSPoint<int32_t> Along(const KSPoint<int32_t>& base, CKepFloat bearing, int32_t distance) {
        // The polar offset is built from a non-negative length and the sign is applied to its two
        // components. A distance of -300 therefore gives the mirror image of 300 about the base,
        // without turning the bearing round.
        const KSPolarCoord<int32_t> offset(bearing, std::abs(distance));
        const int32_t sign = distance < 0 ? -1 : 1;
        return {base.GetX() + sign * offset.GetDX(), base.GetY() + sign * offset.GetDY()};
    }

    // Places the task at the objective-side point and forming-up-side point, each held to ground
    // the force can reach from the objective or the forming-up point.
    void Place(ScenTask& task, KSPoint<int32_t> objectiveSide, KSPoint<int32_t> formingUpSide) const {
        // Both points are by-value copies, so the checks can work on them without touching the
        // shared axis. They must run before the setters, which store the points as the checks
        // leave them.
        ScenRoute::CheckSegment(forceType, formingUp, formingUpSide, true);
        ScenRoute::CheckSegment(forceType, objective, objectiveSide, true);
        task.SetLocation(objectiveSide);
        task.SetFirstPoint(formingUpSide);
    }
};

// The option's approach lengthened by the minutes, its start that much earlier.
void LengthenApproach(AttackOption& option, int32_t minutes) {
    // The start moves back by just what the duration gains, so the end of the approach stays where
    // it was.
    const KSDuration extra(minutes);
    option.SetApproachDuration(option.GetApproachDuration() + extra);
    option.SetTotalDuration(option.GetTotalDuration() + extra);
    option.SetApproachStart(option.GetApproachStart() - extra);
}
} // namespace

// Lines the tasks up one behind another. The first live task takes the forming-up point and the
// objective themselves; each later one starts farther back and ends farther on. The depths are
// measured to the outer edge of the last task placed, not to its centre.
void PlanAttack::LayOutInDepth(const ScenMissionPlan& plan, AttackOption& option) const {
    const LayoutAxis axis(plan, option);
    CKepFloat slowest = kNoSpeedYet;
    int32_t rearDepth = 0;
    int32_t forwardDepth = 0;
    bool first = true;
    for (const CKepPtr<ScenTask>& handle : option.GetTasks()) {
        ScenTask* task = handle.Get();
        if (!task)
            continue;
        const AssaultFootprint footprint = MeasureFootprint(*task);
        slowest = std::min(slowest, footprint.speed);
        // Tested by flag and not by index, so that a null handle at the front does not use up the
        // leading place.
        if (first) {
            axis.Place(*task, axis.objective, axis.formingUp);
            rearDepth = footprint.lineDepth / 2;
            forwardDepth = footprint.veeDepth / 2;
            first = false;
            continue;
        }
        const int32_t rear = GetNextLayoutDistance(footprint.lineDepth, rearDepth);
        const int32_t forward = GetNextLayoutDistance(footprint.veeDepth, forwardDepth);
        axis.Place(*task, LayoutAxis::Along(axis.objective, axis.bearing, forward),
                   LayoutAxis::Along(axis.formingUp, axis.bearing, -rear));
        // The distance just used is the task's centre, so half its own depth is added to reach its
        // far edge. With a rear of 400 and a Line depth of 200, the next task is spaced from 500.
        rearDepth = rear + footprint.lineDepth / 2;
        forwardDepth = forward + footprint.veeDepth / 2;
    }
    // The assault has to cover the whole column, from its rear edge behind the forming-up point to
    // its forward edge beyond the objective. Assault, form-up and approach all start earlier by
    // the same minutes, which keeps their spacing.
    const KSDuration assaultExtra(GetLayoutMinutes(rearDepth + forwardDepth, slowest));
    option.SetAssaultDuration(option.GetAssaultDuration() + assaultExtra);
    option.SetTotalDuration(option.GetTotalDuration() + assaultExtra);
    option.SetAssaultStart(option.GetAssaultStart() - assaultExtra);
    option.SetFormUpStart(option.GetFormUpStart() - assaultExtra);
    option.SetApproachStart(option.GetApproachStart() - assaultExtra);
    // The tail also has farther to come before it can form up, so the approach grows on top of the
    // shift above. With 10 assault minutes and 4 approach minutes, the approach starts 14 earlier
    // and the total grows by 14, while assault and form-up start 10 earlier.
    LengthenApproach(option, GetLayoutMinutes(rearDepth, slowest));
}

// Sets the tasks out in pairs, side by side, with later pairs behind the first. Unlike the layout
// in depth, it lengthens only the approach and leaves the assault times alone.
void PlanAttack::LayOutLineAbreast(const ScenMissionPlan& plan, AttackOption& option) const {
    const LayoutAxis axis(plan, option);
    const CKepFloat quarterTurn = DegreesToRadians(CKepFloat(90));
    const std::vector<CKepPtr<ScenTask>>& tasks = option.GetTasks();
    CKepFloat slowest = kNoSpeedYet;
    int32_t rearDepth = 0;
    int32_t forwardDepth = 0;
    for (size_t i = 0; i < tasks.size(); i += 2) {
        ScenTask* left = tasks[i].Get();
        ScenTask* right = i + 1 < tasks.size() ? tasks[i + 1].Get() : nullptr;
        const AssaultFootprint t = left ? MeasureFootprint(*left) : AssaultFootprint{};
        const AssaultFootprint u = right ? MeasureFootprint(*right) : AssaultFootprint{};
        slowest = std::min({slowest, t.speed, u.speed});
        // The deeper task of the pair sets the spacing, so the shallower one cannot let the next
        // pair close up too far.
        const int32_t lineDepth = std::max(t.lineDepth, u.lineDepth);
        const int32_t veeDepth = std::max(t.veeDepth, u.veeDepth);
        int32_t rear = 0;
        int32_t forward = 0;
        if (i > 0) {
            rear = GetNextLayoutDistance(lineDepth, rearDepth);
            forward = GetNextLayoutDistance(veeDepth, forwardDepth);
        }
        const KSPoint<int32_t> formingUpBase = LayoutAxis::Along(axis.formingUp, axis.bearing, -rear);
        const KSPoint<int32_t> objectiveBase = LayoutAxis::Along(axis.objective, axis.bearing, forward);
        rearDepth = rear + lineDepth / 2;
        forwardDepth = forward + veeDepth / 2;
        // A last task without a partner goes on the axis itself, with no sideways offset.
        if (!right) {
            if (left)
                axis.Place(*left, objectiveBase, formingUpBase);
            continue;
        }
        const int32_t front = t.lineFrontage + u.lineFrontage;
        // One draw settles both sides, so the two tasks land on opposite sides of the axis. The
        // same side is used at the forming-up point and at the objective, which keeps their paths
        // from crossing.
        const bool leftGoesRight = KSRandom::Next() <= kEvenChance;
        const CKepFloat leftSide = leftGoesRight ? axis.bearing + quarterTurn : axis.bearing - quarterTurn;
        const CKepFloat rightSide = leftGoesRight ? axis.bearing - quarterTurn : axis.bearing + quarterTurn;
        // The offsets make the two frontages meet edge to edge and centre the pair on the axis.
        // With frontages of 200 and 100 the front is 300: the first task sits 50 to its side and
        // the second 100 to the other, so their centres are 150 apart.
        const int32_t leftOffset = front / 2 - t.lineFrontage / 2;
        const int32_t rightOffset = front / 2 - u.lineFrontage / 2;
        if (left)
            axis.Place(*left, LayoutAxis::Along(objectiveBase, leftSide, leftOffset),
                       LayoutAxis::Along(formingUpBase, leftSide, leftOffset));
        axis.Place(*right, LayoutAxis::Along(objectiveBase, rightSide, rightOffset),
                   LayoutAxis::Along(formingUpBase, rightSide, rightOffset));
    }
    LengthenApproach(option, GetLayoutMinutes(rearDepth, slowest));
}
