#include "ai/tasks/TaskDoctrine.h"

#include "ai/tasks/UnderFire.h"
#include "data/estab/EstabForce.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"

#include <algorithm>
#include <array>

namespace {
// The task aggression band of forces that fall back as soon as they are fired on.
constexpr int kLowestAggressionBand = 4;
// Steadiness is the force's morale scaled by a draw between these.
constexpr CKepFloat kSteadinessLow = CKepFloat::FromRaw(3072);  // 0.75
constexpr CKepFloat kSteadinessSpan = CKepFloat::FromRaw(2048); // 0.5
// Losses of a fifth of the force lately take away three quarters of its steadiness.
constexpr CKepFloat kLossWeight = CKepFloat(5);
constexpr CKepFloat kLeastLossFactor = CKepFloat::FromRaw(1024); // 0.25
constexpr CKepFloat kLossFactorSpan = CKepFloat::FromRaw(3072);  // 0.75
constexpr CKepFloat kQuietCellBonus = CKepFloat::FromRaw(410);   // 0.1
constexpr CKepFloat kSteady = CKepFloat::FromRaw(2867);          // 0.7
constexpr CKepFloat kShaken = CKepFloat::FromRaw(1229);          // 0.3
constexpr CKepFloat kBreaking = CKepFloat::FromRaw(410);         // 0.1
// A routing force is caught by an enemy this much closer than their two extents apart.
constexpr int32_t kContactMargin = 50;
constexpr int32_t kLeastOwnExtent = 50;
// A force nearly without men, or without any equipment, gives itself up whole.
constexpr CKepFloat kRemnantPersonnel = CKepFloat::FromRaw(205); // 0.05
constexpr int32_t kRemnantCount = 15;

// The share that surrenders, by whether the force is static and where the enemy stands: on its
// cell, only around it, or not near.
struct SurrenderBounds {
    CKepFloat low;
    CKepFloat high;
};
constexpr std::array<SurrenderBounds, 3> kStaticSurrender{
    {{CKepFloat::FromRaw(492), CKepFloat::FromRaw(1024)},
     {CKepFloat::FromRaw(205), CKepFloat::FromRaw(492)},
     {CKepFloat(), CKepFloat::FromRaw(205)}}};
constexpr std::array<SurrenderBounds, 3> kMobileSurrender{{{CKepFloat::FromRaw(164), CKepFloat::FromRaw(369)},
                                                           {CKepFloat::FromRaw(82), CKepFloat::FromRaw(164)},
                                                           {CKepFloat(), CKepFloat::FromRaw(82)}}};

bool IsInLowestAggressionBand(const ScenTask& task) {
    return kTaskAggressionBands.FindBand(task.GetAggression()) == kLowestAggressionBand;
}

// The share of the force lost lately against what it had, as the steadiness sees it: 1.0 and more
// counts as broken. A force that had nobody to lose has lost nothing unless it lost men lately.
CKepFloat GetRecentLossRatio(const ScenRealForce& force) {
    const CKepFloat recent = force.GetRecentCasualties();
    const EstabForce* estab = force.GetEstabForce();
    const CKepFloat establishment(estab ? estab->GetFigures().personnel : 0);
    const CKepFloat before = std::min(CKepFloat(force.GetCount()) + recent, establishment);
    if (before <= CKepFloat())
        return recent > CKepFloat() ? CKepFloat(1) : CKepFloat();
    return recent / before;
}

// How well the force stands the fire now: its morale by a draw, less after losses, more where the
// enemy has no strength on its cell.
CKepFloat JudgeSteadiness(const ScenRealForce& force) {
    CKepFloat steadiness = force.GetMorale() * (kSteadinessLow + kSteadinessSpan * KSRandom::Next());
    const CKepFloat losses = GetRecentLossRatio(force);
    if (losses > CKepFloat()) {
        const CKepFloat weight = std::min(kLossWeight * losses, CKepFloat(1));
        steadiness = steadiness * (kLeastLossFactor + kLossFactorSpan * (CKepFloat(1) - weight));
    }
    const ScenSideIntel* intel = force.GetSideIntel();
    if (intel && intel->GetLayer12At(GridLoc(force.GetLocation())) == 0)
        steadiness = steadiness + kQuietCellBonus;
    return steadiness;
}

// The ways a force under fire goes on.
enum class FireOutcome { kMoveOn, kRerout, kStand, kDefend, kRetreat, kRout };

// The reaction of a mobile force by its steadiness, its rout status and whether the fire presses
// it hard.
FireOutcome JudgeMobileOutcome(CKepFloat steadiness, int32_t status, bool pressed) {
    if (status == kRoutRouting)
        return FireOutcome::kRerout;
    if (steadiness > kSteady)
        return status == kRoutRetreating ? FireOutcome::kMoveOn : FireOutcome::kStand;
    if (steadiness > kShaken) {
        if (status == kRoutRetreating)
            return FireOutcome::kMoveOn;
        const bool recovering = status == kRoutRetreatRecovery || status == kRoutRoutRecovery;
        return recovering && !pressed ? FireOutcome::kDefend : FireOutcome::kRetreat;
    }
    if (steadiness > kBreaking && status == kRoutRoutRecovery && !pressed)
        return FireOutcome::kDefend;
    return FireOutcome::kRout;
}

// Whether the enemy record stands close enough to catch the force: nearer than their two extents
// and a margin, the force's extent never below 50 metres.
bool IsCaughtBy(const ScenRealForce& force, const ScenIntelEnemyForce& record) {
    const int32_t reach =
        std::max(force.GetFootprintExtent(), kLeastOwnExtent) + record.GetFootprintExtent() + kContactMargin;
    return (record.GetLocation() - force.GetLocation()).IsShorterThan(reach);
}
} // namespace

void TaskDoctrine::Update(ScenTask& task) const {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return;
    const int32_t status = force->GetRoutStatus();
    if (IsInLowestAggressionBand(task) && IsInGoodOrder(status) && !force->IsStatic()) {
        ReportRoutAndWithdraw(task, kRoutRetreating, 0);
        return;
    }
    if (IsRoutedStatus(status) && CheckOverrun(task) != ScenRealForce::kSurrenderedPart)
        return;
    const CKepFloat steadiness = JudgeSteadiness(*force);
    const bool pressed = IsUnderFirePressure(*force);
    if (force->IsStatic() && steadiness <= kSteady) {
        force->SetRoutStatus(steadiness > kShaken ? kRoutRetreatRecovery : kRoutRoutRecovery);
        ScheduleDefendEvent(task);
        return;
    }
    switch (JudgeMobileOutcome(steadiness, status, pressed)) {
    case FireOutcome::kRerout:
        if (!CheckRerout(task))
            StartMove(task);
        break;
    case FireOutcome::kMoveOn:
        StartMove(task);
        break;
    case FireOutcome::kStand:
        ScheduleDefendEvent(task);
        HastenSuperiorReassessment(*force, kSuperiorHaste);
        break;
    case FireOutcome::kDefend:
        ScheduleDefendEvent(task);
        break;
    case FireOutcome::kRetreat:
        ReportRoutAndWithdraw(task, kRoutRetreating, 0);
        break;
    case FireOutcome::kRout:
        ReportRoutAndWithdraw(task, kRoutRouting, 0);
        break;
    }
}

int32_t TaskDoctrine::CheckOverrun(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force)
        return ScenRealForce::kSurrenderedPart;
    for (const ScenIntelEnemyForce* record : CollectVisibleThreats(*force)) {
        if (record->GetMapStatus() > kMapStatusDestroyed || !IsCaughtBy(*force, *record))
            continue;
        const CKepFloat fraction = RollSurrenderFraction(*force);
        return fraction > CKepFloat() ? force->CheckSurrender(fraction) : ScenRealForce::kSurrenderedPart;
    }
    return ScenRealForce::kSurrenderedPart;
}

CKepFloat TaskDoctrine::RollSurrenderFraction(const ScenRealForce& force) {
    if ((force.GetPersonnelStrength() < kRemnantPersonnel && force.GetCount() < kRemnantCount) ||
        force.GetEstabValue() == CKepFloat())
        return CKepFloat(1);
    const ScenSideIntel* intel = force.GetSideIntel();
    const GridLoc cell(force.GetLocation());
    size_t nearness = 2;
    if (intel && intel->GetLayer12At(cell) > 0)
        nearness = 0;
    else if (intel && intel->SumAround(cell) > 0)
        nearness = 1;
    const SurrenderBounds& bounds = (force.IsStatic() ? kStaticSurrender : kMobileSurrender)[nearness];
    return RandomBetween(bounds.low, bounds.high);
}

CKepFloat TaskDoctrine::RandomBetween(CKepFloat low, CKepFloat high) {
    return low + (high - low) * KSRandom::Next();
}

bool TaskDoctrine::CheckRerout(ScenTask& task) {
    ScenRealForce* force = task.GetSubjectForce();
    if (!force || !IsUnderFirePressure(*force))
        return false;
    const int32_t pressed = force->GetMostPressedDirection();
    const int32_t flight = force->GetDirectionOctantTo(force->GetFallbackPoint());
    CKepFloat chance;
    if (flight == pressed)
        chance = CKepFloat(1);
    else if (flight == (pressed + 1) % 8 || flight == (pressed + 7) % 8)
        chance = CKepFloat::FromRaw(2048);
    if (!(KSRandom::Next() < chance))
        return false;
    const int32_t distance = (force->GetFallbackPoint() - force->GetLocation()).GetLength();
    ForTask(task).ReportRoutAndWithdraw(task, kRoutRouting, distance);
    return true;
}
