#include "ai/planning/DeploymentState.h"
#include "ai/planning/DurationEstimates.h"
#include "ai/planning/FormationChangeCost.h"
#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/StaffBasics.h"
#include "ai/plans/PlanDoctrine.h"
#include "ai/tasks/TaskDoctrine.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {
constexpr int32_t kAspectFront = 0;
constexpr int32_t kAspectFlank = 1;
constexpr int32_t kAspectRear = 2;
constexpr int32_t kAttackSupportPlanTaskType = 2;
// How long the group must have been left alone by the guns, in echelon durations.
constexpr CKepFloat kQuietEchelonDurations = CKepFloat(6);
// The enemy is looked for this far beyond the formation's reach, on every third cell.
constexpr int32_t kEnemySearchReach = 10000;
constexpr int32_t kLatticeCells = 3;
constexpr int32_t kLeastEnemyStandOff = 2000;
// A column meeting a threat shakes out weighing frontage most and depth least.
const CriterionValues kShakeOutWeights = {CKepFloat(2), kFixedHalf, FixedRaw(6144), CKepFloat(), CKepFloat()};

// The chance that a formation turns to a threat from the front, a flank or the rear; the
// formations without a front do not turn.
CKepFloat GetExposure(int32_t formationType, int32_t aspect) {
    using Row = std::array<CKepFloat, 3>;
    Row row{};
    switch (formationType) {
    case kFormationLine:
        row = {CKepFloat(), FixedRaw(2458), FixedRaw(3686)};
        break;
    case kFormationSuccessiveLines:
        row = {CKepFloat(), FixedRaw(3686), FixedRaw(3686)};
        break;
    case kFormationArrowhead:
        row = {CKepFloat(), FixedRaw(819), FixedRaw(3277)};
        break;
    case kFormationLeftEchelon:
    case kFormationRightEchelon:
    case kFormationVee:
        row = {CKepFloat(), FixedRaw(2048), FixedRaw(3686)};
        break;
    default:
        break;
    }
    return row[static_cast<size_t>(aspect)];
}

// Whether a threat in the second quadrant comes at a force facing into the first from the front,
// a flank or the rear.
int32_t GetThreatAspect(int32_t facingQuadrant, int32_t threatQuadrant) {
    static constexpr std::array<std::array<int32_t, 4>, 4> kAspects = {{
        {kAspectFront, kAspectFlank, kAspectFlank, kAspectRear},
        {kAspectFlank, kAspectFront, kAspectRear, kAspectFlank},
        {kAspectFlank, kAspectRear, kAspectFront, kAspectFlank},
        {kAspectRear, kAspectFlank, kAspectFlank, kAspectFront},
    }};
    return kAspects[static_cast<size_t>(facingQuadrant)][static_cast<size_t>(threatQuadrant)];
}

// A force dug in deeper turns less readily.
CKepFloat GetDeploymentFactor(int32_t posture) {
    switch (posture) {
    case kDeploymentTakingCover:
        return FixedRaw(3277);
    case kDeploymentDeployed:
        return FixedRaw(410);
    case kDeploymentDugIn:
        return FixedRaw(164);
    case kDeploymentEntrenched:
        return FixedRaw(82);
    case kDeploymentFortified:
        return FixedRaw(41);
    default:
        return kFixedOne;
    }
}

bool IsHoldingType(int32_t type) {
    return type == kTaskSecure || type == kTaskSecureBridge || type == kTaskDefend || type == kTaskDenyBridge;
}

// A holding task with a formation of its own that can turn.
bool CanTurn(const ScenTask& task) {
    const ScenForceGroup* group = task.GetForceGroup();
    return task.GetAutoFacing() && task.GetPlanTaskType() != kAttackSupportPlanTaskType && group &&
           !group->GetDirectSubUnits().empty() && task.GetFormation() &&
           task.GetFormationType() != kFormationAllRoundDefense && IsHoldingType(task.GetTaskType());
}

// Left alone by the guns lately, with no part of the group attacking, and no attack above it.
bool IsFreeToTurn(ScenTask& task, const ScenRealForce& force, const ForceGroupValues& values) {
    const KSDuration quiet = EstimateEchelonDuration(values, kFixedOne) * kQuietEchelonDurations;
    return values.lastFiredAt <= StaffNow() - quiet && task.GetSituation(false).attackerCount == 0 &&
           !force.IsUnderTaskType(kTaskAttack, nullptr) && !force.IsUnderTaskType(kTaskProbe, nullptr);
}

// A staff that looks often relative to how long its orders take turns more readily.
bool DrawsToLook(const ScenRealForce& force, const ForceGroupValues& values) {
    const CKepFloat interval(GetEchelonReassessInterval(force).GetMinutes());
    const CKepFloat orders(EstimateEchelonDuration(values, kFixedOne).GetMinutes());
    const CKepFloat chance = std::min(kFixedOne, interval / (kQuietEchelonDurations * orders));
    return KSRandom::Next() <= chance;
}

// The centre of the nearest cell with known enemy around it within the reach; the null location
// when none is. Equal distances keep the order collected.
KSPoint<int32_t> FindNearestEnemyCell(const ScenRealForce& force, int32_t reach) {
    const ScenSide* side = force.GetSide();
    if (!side)
        return kNullLocation;
    const int32_t lattice = kLatticeCells * GetGridCellSize();
    const GridLoc own(force.GetLocation());
    std::vector<GridLoc> cells;
    side->GetPlannerIntel().CollectPointsInRange(own, lattice > 0 ? reach / lattice * lattice : reach, cells,
                                                 false, false);
    if (cells.empty())
        return kNullLocation;
    const auto cellsAway = [&own](const GridLoc& cell) {
        const int64_t dx = cell.GetX() - own.GetX();
        const int64_t dy = cell.GetY() - own.GetY();
        return dx * dx + dy * dy;
    };
    const auto nearest =
        std::min_element(cells.begin(), cells.end(), [&cellsAway](const GridLoc& a, const GridLoc& b) {
            return cellsAway(a) < cellsAway(b);
        });
    return nearest->GetCentre();
}
} // namespace

void TaskDoctrine::FaceThreat(ScenTask& task, bool useBearing, CKepFloat bearing) {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return;
    const CKepFloat facing = force->GetFacing();
    const CKepFloat turned =
        useBearing ? bearing : ScenTask::GetSectorAngle(force->GetMostPressedDirection());
    const bool dug = force->GetDeployment() >= kDeploymentDeployed;
    if (force->GetRoutStatus() == kRoutNormal)
        force->SetRoutStatus(kRoutHalted);
    if (turned != facing) {
        force->SetFacing(turned);
        if (dug)
            PayFormationChangeCost(*force);
    }
    if (force->GetFormation() != kFormationRoadColumn)
        return;
    const PlanDoctrine* doctrine = PlanDoctrine::ForTask(task);
    const int32_t formation = doctrine ? doctrine->ChooseFormation(task, nullptr, kFormationUnspecified,
                                                                   kShakeOutWeights, turned - facing)
                                       : kFormationRoadColumn;
    if (formation != kFormationRoadColumn) {
        force->SetFormation(formation);
        PayFormationChangeCost(*force);
    }
}

bool TaskDoctrine::DecidesToReface(CKepFloat facing, CKepFloat threat, int32_t formationType, int32_t posture,
                                   CKepFloat fraction) {
    const CKepFloat steadiness =
        GetDeploymentFactor(posture) * FixedInterpolate(fraction, kFixedHalf, kFixedOne);
    const int32_t aspect =
        GetThreatAspect(PlanDoctrine::GetDirectionClass(facing), PlanDoctrine::GetDirectionClass(threat));
    const CKepFloat chance = GetExposure(formationType, aspect) * steadiness;
    return KSRandom::Next() <= chance;
}

int32_t TaskDoctrine::RefaceTowardEnemy(ScenTask& task, int32_t mode) {
    ScenRealForce* force = task.GetSubjectForce();
    const ForceGroupValues* values = task.GetForceGroupValues(false);
    if (!force || !values || !CanTurn(task) || !IsFreeToTurn(task, *force, *values) ||
        !DrawsToLook(*force, *values))
        return 0;
    const int32_t extent = task.GetFormation()->GetExtent();
    const int32_t reach = extent + kEnemySearchReach;
    KSPoint<int32_t> enemy = FindNearestEnemyCell(*force, reach);
    const bool collected = enemy != kNullLocation;
    if (!collected && mode == 0 && force->GetSide())
        enemy = force->GetSide()->SearchCellsAround(force->GetLocation(), reach);
    if (enemy == kNullLocation)
        return 0;
    const int32_t distance = (enemy - force->GetLocation()).GetLength();
    if (distance < extent + std::max(extent / 2, kLeastEnemyStandOff))
        return 0;
    const CKepFloat fraction =
        collected ? std::min(kFixedOne, CKepFloat(distance) / CKepFloat(reach)) : kFixedOne;
    const CKepFloat threat = task.ComputeThreatFacing();
    if (!DecidesToReface(task.GetFacing(), threat, task.GetFormationType(), values->meanDeployment, fraction))
        return 0;
    task.SetFacing(threat);
    int32_t formation = kFormationAllRoundDefense;
    if (mode == 0) {
        const PlanDoctrine* doctrine = PlanDoctrine::ForTask(task);
        formation = doctrine ? doctrine->ChooseFormation(task, nullptr, task.GetFormationType(), {})
                             : task.GetFormationType();
    }
    if (formation != task.GetFormationType())
        task.SetFormationType(formation);
    task.SetRebuildFormation(true);
    if (force->GetRoutStatus() == kRoutHalted)
        force->ResumeFromHalt();
    return 1;
}
