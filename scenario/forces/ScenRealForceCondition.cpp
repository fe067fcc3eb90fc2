// A real force's condition minute by minute under its task: suppression, fatigue and morale, the
// break test, and the figures the planners derive from them.
#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

#include <algorithm>
#include <array>

namespace {
// A missing commander rates as an average one.
constexpr CKepFloat kNoCommanderRating = FixedRaw(2048);
// Suppression at or below this is cleared outright, because UpdateSuppression takes away a share
// of what is left and the steps would shrink without a clean end.
constexpr CKepFloat kLeastSuppression = FixedRaw(41);
constexpr CKepFloat kUnderFireFatigue = FixedRaw(6833);
constexpr CKepFloat kMoraleStep = FixedRaw(4);
constexpr CKepFloat kLowSupplies = FixedRaw(410);
constexpr CKepFloat kLowMorale = FixedRaw(819);
constexpr CKepFloat kLowBasics = FixedRaw(1024);
// Floor and ceiling for both the steadiness and the break chance, so neither figure leaves this
// band whatever terms are added.
constexpr CKepFloat kLeastR = FixedRaw(41);
constexpr CKepFloat kMostR = FixedRaw(4092);
constexpr CKepFloat kMostCover = FixedRaw(1352);
constexpr CKepFloat kExhausted = FixedRaw(3072);
constexpr int32_t kSuperiorReach = 300;
constexpr int32_t kAssaultReach = 300;

// I(x, a, b) and its inverse J(x, a, b).
CKepFloat I(CKepFloat x, CKepFloat a, CKepFloat b) {
    return FixedInterpolate(x, a, b, 0);
}
CKepFloat J(CKepFloat x, CKepFloat a, CKepFloat b) {
    return FixedInterpolate(x, a, b, 1);
}

using RatingGetter = CKepFloat (ScenCommander::*)() const;

// The rating is passed as a member pointer, so every caller gets the same fallback for a force
// without a commander.
CKepFloat CommanderRating(const ScenRealForce& force, RatingGetter rating) {
    const ScenCommander* commander = force.GetCommander();
    return commander ? (commander->*rating)() : kNoCommanderRating;
}

// Whether the stamp lies at or after so many minutes before now.
bool Within(const KSDateTime& stamp, const KSDateTime& now, int32_t minutes) {
    // The bound is inclusive: a stamp exactly that many minutes old still counts, and so does one
    // later than now.
    return stamp >= now - KSDuration(minutes);
}

// The threat table by the count of enemy threat at the force's cell: the bounds of the rows, then
// the penalty of each branch per row (Infantry, Armour, Artillery, Logistics).
constexpr std::array<int32_t, 8> kThreatRowStarts{1, 8, 10, 25, 50, 100, 200, 300};
constexpr std::array<std::array<int32_t, 4>, 8> kThreatPenalties{{
    {82, 41, 41, 123},
    {82, 82, 41, 123},
    {205, 82, 82, 307},
    {307, 205, 205, 614},
    {410, 205, 307, 819},
    {573, 410, 410, 1024},
    {696, 410, 614, 1229},
    {819, 410, 819, 1434},
}};

// The cover of a deployment, before the ground adds to it.
CKepFloat DeploymentCover(int32_t deployment) {
    switch (deployment) {
    case kDeploymentDeployed:
        return FixedRaw(410);
    case kDeploymentDugIn:
        return FixedRaw(614);
    case kDeploymentEntrenched:
        return FixedRaw(819);
    case kDeploymentFortified:
        return FixedRaw(1024);
    default:
        return {};
    }
}

// Recent casualties as a whole percentage of the men, held within 0 to 50. A force with no men
// counts its recent casualties as the most there can be.
int32_t CasualtyPercent(CKepFloat recentCasualties, int32_t men) {
    if (men <= 0)
        return recentCasualties > CKepFloat() ? 50 : 0;
    // The product is taken in 64 bits and both divisions drop the fraction. For example, 10 recent
    // casualties against 200 men give 5, while 150 against 200 give 75, which is held to 50.
    const int64_t percent = int64_t{recentCasualties.GetRaw()} * 100 / men / CKepFloat::kOne;
    return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 50));
}

// The strike term moves from a penalty to a bonus as the strike grows recent: the last condition
// that holds gives the term.
CKepFloat StrikeTerm(const KSDateTime& lastStrike, const KSDateTime& now) {
    CKepFloat term;
    // The windows nest, so the order of the tests matters. A strike 12 minutes old gives 205, one
    // 7 minutes old ends at -205 and one 3 minutes old at -614; beyond 15 minutes the term stays
    // zero. GetSteadiness subtracts the result, so a negative term raises steadiness.
    if (Within(lastStrike, now, 15))
        term = FixedRaw(205);
    if (Within(lastStrike, now, 10))
        term = -FixedRaw(205);
    if (Within(lastStrike, now, 5))
        term = -FixedRaw(614);
    return term;
}
} // namespace

void ScenRealForce::UpdateSuppression(CKepFloat rating) {
    if (m_suppression == CKepFloat())
        return;
    if (m_suppression <= kLeastSuppression) {
        m_suppression = CKepFloat();
        Changed();
        return;
    }
    const KSDateTime now = Now();
    // The rate is the share of the present suppression removed by one call. A strike in the last
    // 10 minutes slows it most and is tested first, so it outranks a bombardment in the same
    // window. Unlike Within, these tests leave out a stamp exactly 10 minutes old.
    CKepFloat rate = FixedRaw(819);
    if (m_timeStamps[kLastStrike] > now - KSDuration(10))
        rate = FixedRaw(102);
    else if (m_timeStamps[kLastBombard] > now - KSDuration(10))
        rate = FixedRaw(410);
    rate *= I(rating, FixedRaw(819), FixedRaw(6144));
    m_suppression =
        std::clamp(m_suppression - std::min(m_suppression * rate, kFixedOne), CKepFloat(), kFixedOne);
    Changed();
}

// The sign of the exertion picks the path: above zero it tires the force, below zero it rests it.
// The under-fire check at the end is separate and runs even when the exertion is zero.
void ScenRealForce::UpdateFatigue(CKepFloat exertion) {
    if (exertion != CKepFloat()) {
        const CKepFloat basics = GetBasicsLevel();
        CKepFloat delta;
        if (exertion > CKepFloat()) {
            // Short supply works against the force both ways: here it multiplies the tiring by up
            // to 2, and in the resting branch below it cuts the recovery.
            const CKepFloat supply = basics == CKepFloat()  ? CKepFloat(2)
                                     : basics <= kLowBasics ? FixedRaw(6144)
                                                            : kFixedOne;
            const ScenWeatherRegion* region = GetWeatherRegion();
            const CKepFloat daylight = region && region->IsClearDaylightNow() ? FixedRaw(6144) : kFixedOne;
            delta = ((exertion * J(ReadFitness(), FixedRaw(3072), FixedRaw(5120))) * supply) * daylight;
        } else if (GetTaskType() != kTaskAssault && GetTaskType() != kTaskBombard) {
            const CKepFloat supply = basics == CKepFloat()  ? FixedRaw(2048)
                                     : basics <= kLowBasics ? FixedRaw(3072)
                                                            : kFixedOne;
            delta = (exertion * I(ReadFitness(), FixedRaw(3072), FixedRaw(5120))) * supply;
        }
        SetFatiguePoints(GetFatiguePoints() + delta);
    }
    // The draw must exceed the present fatigue fraction, so the more tired a force already is, the
    // less often fire adds to it.
    if (Now() - GetLastUnderFireTime() <= KSDuration(1) && KSRandom::Next() > GetFatigueFraction())
        SetFatiguePoints(GetFatiguePoints() + kUnderFireFatigue);
}

// Morale moves by at most one step a call. The loss and the gain are rolled separately, and when
// both succeed they cancel and SetMorale is not called. Without a current task that has an event,
// nothing changes.
void ScenRealForce::UpdateMorale() {
    const ScenTask* task = GetCurrentTask();
    const ScenEvent* event = task ? task->GetTaskEvent() : nullptr;
    if (!event)
        return;
    CKepFloat delta;
    const CKepFloat fatigue = GetFatigueFraction();
    const CKepFloat leadership = CommanderRating(*this, &ScenCommander::GetRating1);
    // The loss needs both a low rating and morale above the floor, so this roll stops wearing
    // morale down once it reaches kLowMorale.
    if (GetEstabRating() < kLowSupplies && ReadMorale() > kLowMorale) {
        const CKepFloat chance = (FixedRaw(410) * I(fatigue, FixedRaw(3072), FixedRaw(5120))) *
                                 J(leadership, FixedRaw(3072), FixedRaw(5120));
        if (KSRandom::Next() <= chance)
            delta -= kMoraleStep;
    }
    // Morale recovers only while it is below the better of experience and training, and only
    // during a defend event. A rest task doubles the chance.
    if (ReadMorale() < std::max(ReadExperience(), ReadTraining()) &&
        event->GetEventType() == ScenEvent::kTypeDefend) {
        CKepFloat chance = (FixedRaw(410) * J(fatigue, FixedRaw(3072), FixedRaw(5120))) *
                           I(leadership, FixedRaw(3072), FixedRaw(5120));
        if (task->GetTaskType() == kTaskRest)
            chance *= CKepFloat(2);
        if (KSRandom::Next() <= chance)
            delta += kMoraleStep;
    }
    if (delta != CKepFloat())
        SetMorale(ReadMorale() + delta);
}

// True means that the force holds: the draw came out above the break chance. Within 60 minutes of
// the start of a rout it is recovering from, the force passes without a draw.
bool ScenRealForce::CheckBreak() {
    const KSDateTime now = Now();
    if (GetRoutStatus() == kRoutRoutRecovery && m_routStartTime > now - KSDuration(60))
        return true;
    return KSRandom::Next() > GetBreakChance();
}

// Builds the figure in stages whose order matters: personal and command terms are capped together,
// morale and cover are added and clamped, then the superior's term and the penalties for combat
// apply, and a last clamp restores the band. GetBreakChance turns the result into a chance.
CKepFloat ScenRealForce::GetSteadiness() const {
    const KSDateTime now = Now();
    const ScenTask* task = GetCurrentTask();
    const int32_t taskType = GetTaskType();
    // Each of the six inputs is mapped on the same span, centred on zero, so it can count for or
    // against the force.
    const auto term = [](CKepFloat x) { return I(x, -FixedRaw(205), FixedRaw(205)); };
    CKepFloat steadiness =
        term(task ? task->GetAggression() : kNoCommanderRating) +
        term(taskType == kTaskMove || taskType == kTaskAssault ? ReadAggro() : GetStubbornness()) +
        term(ReadCohesion());
    for (RatingGetter rating :
         {&ScenCommander::GetRating2, &ScenCommander::GetRating1, &ScenCommander::GetRating3})
        steadiness += term(CommanderRating(*this, rating));
    // The six terms are capped as a sum, so together they shift morale by no more than raw 410
    // either way.
    CKepFloat r = ReadMorale() + std::clamp(steadiness, -FixedRaw(410), FixedRaw(410));
    r = std::clamp(r + GetCoverBonus(), kLeastR, kMostR);

    if (IsEngaged())
        r -= FixedRaw(410);
    AddSuperiorSteadiness(r);

    const CKepFloat training = ReadTraining();
    const CKepFloat experience = ReadExperience();
    // Both factors scale the penalties by training and experience. The narrow one has its end
    // points closer together, so those two qualities change it less than the wide one.
    const CKepFloat narrow =
        J(training, FixedRaw(3277), FixedRaw(4915)) * J(experience, FixedRaw(3277), FixedRaw(4915));
    const CKepFloat wide =
        J(training, FixedRaw(3072), FixedRaw(5120)) * J(experience, FixedRaw(3072), FixedRaw(5120));
    const EstabForce* estab = GetEstabForce();
    // The -1 for a force without an establishment entry is meant to match no target class, so the
    // direct fire penalty is left out.
    const int32_t target = estab ? estab->GetFigures().targetClass : -1;
    const bool fireA = Within(m_timeStamps[kLastFireA], now, 1);
    const bool fireB = Within(m_timeStamps[kLastFireB], now, 1);
    // Each target class answers to its own kind of fire. A mixed target answers to either, but
    // both at once still cost a single penalty.
    if ((target == kTargetHard && fireA) || (target == kTargetSoft && fireB) ||
        (target == kTargetMixed && (fireA || fireB)))
        r -= FixedRaw(410) * narrow;
    if (Within(m_timeStamps[kLastBombard], now, 5))
        r -= FixedRaw(410) * wide;
    r -= StrikeTerm(m_timeStamps[kLastStrike], now) * wide;
    r -= GetThreatPenalty();
    const ScenSide* side = GetSide();
    if (side && side->HasRecentAssaultNear(*this, GetFootprintExtent() + kAssaultReach, kNullLocation))
        r -= FixedRaw(819) * wide;
    return std::clamp(r, kLeastR, kMostR);
}

// Dug-in forces gain more from poor ground, but never more than a third.
CKepFloat ScenRealForce::GetCoverBonus() const {
    const CKepFloat cover = DeploymentCover(GetDeployment());
    // A deployment without cover of its own gets nothing from the ground either. For the others
    // the sum is capped: a fortified 1024 with 400 from the ground makes 1424 and is held to 1352.
    if (cover <= CKepFloat())
        return {};
    return std::clamp(cover + J(GetCoverFactor(0), CKepFloat(), FixedRaw(819)), CKepFloat(), kMostCover);
}

CKepFloat ScenRealForce::GetBreakChance() const {
    const CKepFloat narrow = J(ReadTraining(), FixedRaw(3277), FixedRaw(4915)) *
                             J(ReadExperience(), FixedRaw(3277), FixedRaw(4915));
    // A tenth of what steadiness lacks to one is the base chance; recent losses are added on top.
    CKepFloat chance = (kFixedOne - GetSteadiness()) / CKepFloat(10);
    const EstabForce* estab = GetEstabForce();
    const CKepFloat full = CKepFloat(estab ? estab->GetFigures().personnel : 0);
    // Adding the recent casualties back gives the strength before them, capped at the
    // establishment. With 90 men left, 10 recent casualties and an establishment of 100, the shock
    // is 10 / 100, and five times that is added before the narrow factor. Without an establishment
    // entry the divisor is 0 and the shock is left out.
    const CKepFloat divisor = std::min(CKepFloat(GetCount()) + m_recentCasualties, full);
    const CKepFloat shock = divisor > CKepFloat() ? m_recentCasualties / divisor : CKepFloat();
    if (shock > CKepFloat())
        chance += (CKepFloat(5) * shock) * narrow;
    return std::clamp(chance, kLeastR, kMostR);
}

bool ScenRealForce::RollChance(CKepFloat rating) {
    // The draw has to beat the suppression as scaled by the rating, so heavier suppression makes
    // success rarer.
    const CKepFloat pinned = m_suppression * J(rating, FixedRaw(3072), FixedRaw(5120));
    return KSRandom::Next() > pinned;
}

bool ScenRealForce::RollRecovery(CKepFloat rating) {
    const CKepFloat fatigue = GetFatigueFraction();
    // Up to this level of fatigue, recovery succeeds without a draw; above it, the fatigue itself
    // sets the threshold.
    if (fatigue <= kExhausted)
        return true;
    return KSRandom::Next() >= fatigue * J(rating, FixedRaw(3072), FixedRaw(5120));
}

// Armour reads the enemy personnel in its cell, every other branch the reach of enemy fire at armour.
CKepFloat ScenRealForce::GetThreatPenalty() const {
    const EstabForce* estab = GetEstabForce();
    const ScenSide* side = GetSide();
    if (!estab || !side)
        return {};
    const int32_t branch = estab->GetFigures().branch;
    // The branch is used directly as a column of the penalty table, so this range check also
    // guards the lookup below.
    if (branch < kBranchInfantry || branch > kBranchLogistics)
        return {};
    const GridLoc cell(GetLocation());
    const ScenSideIntel& grid = side->GetPlannerIntel();
    const int32_t value = branch == kBranchArmour ? grid.GetLayer11At(cell) : grid.GetLayer15At(cell);
    // upper_bound finds the first start above the value, so the row that applies is the one before
    // it. A value of 30 stops at 50 and steps back to the row of 25, which is 307 for infantry. A
    // value below 1 lands on the first start and costs nothing, while 300 or more uses the last
    // row.
    const auto row = std::upper_bound(kThreatRowStarts.begin(), kThreatRowStarts.end(), value);
    if (row == kThreatRowStarts.begin())
        return {};
    const auto index = static_cast<size_t>(row - kThreatRowStarts.begin() - 1);
    const CKepFloat penalty = FixedRaw(kThreatPenalties[index][static_cast<size_t>(branch)]);
    return (penalty * J(ReadTraining(), FixedRaw(3686), FixedRaw(4506))) *
           J(ReadExperience(), FixedRaw(3686), FixedRaw(4506));
}

void ScenRealForce::AddSuperiorSteadiness(CKepFloat& steadiness) const {
    const ScenRealForce* superior = GetCurrentSuperior();
    if (!superior)
        return;
    const KSSize<int32_t> offset = superior->GetLocation() - GetLocation();
    const int64_t dx = offset.GetCX();
    const int64_t dy = offset.GetCY();
    // Squared distances are compared in 64 bits, which avoids a root and overflow. An offset of
    // 180 by 240 is exactly 300 away and still counts.
    if (dx * dx + dy * dy > int64_t{kSuperiorReach} * kSuperiorReach)
        return;
    steadiness += I(CommanderRating(*superior, &ScenCommander::GetRating1), -FixedRaw(205), FixedRaw(205));
}

CKepFloat ScenRealForce::GetIntelRating() const {
    const CKepFloat product =
        ((I(CommanderRating(*this, &ScenCommander::GetRating5), FixedRaw(3686), kFixedOne) *
          I(GetBaseEffectiveness(), FixedRaw(3686), kFixedOne)) *
         I(ReadExperience(), FixedRaw(3686), kFixedOne)) *
        I(ReadTraining(), FixedRaw(3686), kFixedOne);
    return std::clamp(product, FixedRaw(410), kFixedOne);
}

KSDuration ScenRealForce::GetStrengthDuration() const {
    const int32_t k = CasualtyPercent(m_recentCasualties, GetCount());
    // Starts at 10 minutes and grows with each whole percent of recent casualties, of which
    // CasualtyPercent allows at most 50.
    return KSDuration(ToInt(CKepFloat(10) + FixedRaw(10240) * CKepFloat(k)));
}

KSDuration ScenRealForce::GetStrengthDuration2() const {
    // Runs from 60 minutes without recent casualties to 310 at the cap of 50 percent; 5 percent
    // gives 85.
    return KSDuration(60 + 5 * CasualtyPercent(m_recentCasualties, GetCount()));
}

KSDuration ScenRealForce::GetRestDuration() const {
    const int32_t men = GetCount();
    // The limits are inclusive: 50 men take 3 minutes, 51 take 7, and 151 take 15.
    // GetReorgDuration uses the same size steps.
    return KSDuration(men <= 50 ? 3 : men <= 150 ? 7 : 15);
}

KSDuration ScenRealForce::GetReorgDuration() const {
    const int32_t men = GetCount();
    return KSDuration(men <= 50 ? 10 : men <= 150 ? 15 : 25);
}

void ScenRealForce::ResumeFromHalt() {
    // Any other rout status is left as it is, so this call cannot end a rout or a recovery.
    if (GetRoutStatus() == kRoutNormal || GetRoutStatus() == kRoutHalted)
        SetRoutStatus(kRoutNormal);
}
