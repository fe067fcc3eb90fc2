// The plan doctrines on the sample scenario as the game plays it: the sample battle played to
// minute 60, so that both sides' pictures hold the enemy, then plans made afresh on it. The advance
// of the first headquarters with six sub-units on the map to the nearest enemy force, by an
// avoiding route; the secure plan, where it stands and of the highest priority, of the headquarters
// whose screening reach holds four enemy cells; and the weighing of uncovered approaches for the
// largest formation, the corps. Reported per plan with the route searches each
// plan starts; each plan draws from the same seed, and making the mission is not timed.
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanAdvance.h"
#include "ai/plans/PlanSecure.h"
#include "ai/tasks/TaskSecure.h"
#include "bench/PlayedSampleRun.h"
#include "data/route/AStarSearch.h"
#include "foundation/GridLoc.h"
#include "foundation/KSRandom.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kMinutesBefore = 60;
constexpr int32_t kSeed = 7;
constexpr int32_t kAdvanceSubUnits = 6;
constexpr int32_t kSecureCells = 4;
constexpr CKepFloat kHighestPriority = CKepFloat(5);

class SampleBattle {
public:
    SampleBattle() : m_run(OpenPlayedSampleRun(kSeed, kMinutesBefore, m_error)) {}

    const std::string& GetError() const { return m_error; }
    bool IsOpen() const { return m_run != nullptr; }

    // The side's on-map forces in their stored order.
    std::vector<ScenRealForce*> GetForcesOnMap(const ScenSide& side) const {
        std::vector<ScenRealForce*> forces;
        for (const CKepIDPtr<ScenRealForce>& force : side.GetForces())
            if (force->IsOnMap())
                forces.push_back(force.Get());
        return forces;
    }

    ScenForceGroup* AddWholeGroup(ScenRealForce& force) {
        return ScenarioFixture::AddWholeGroup(m_run->GetScenarioDatabase(), &force);
    }

    const CKepVector<CKepIDPtr<ScenSide>>& GetSides() const { return m_run->GetScenario().GetSides(); }

private:
    std::string m_error;
    std::unique_ptr<ScenarioRun> m_run;
};

SampleBattle& GetBattle() {
    static SampleBattle battle;
    return battle;
}

int32_t CountSubUnitsOnMap(const ScenRealForce& force) {
    int32_t count = 0;
    for (const CKepIDPtr<ScenRealForce>& subUnit : force.GetSubUnits())
        count += subUnit->IsOnMap() ? 1 : 0;
    return count;
}

// A secure plan of the force where it stands, of the highest priority so that it screens as far
// as its commander dares.
ScenMissionPlan* NewSecurePlan(SampleBattle& battle, ScenRealForce& force) {
    ScenMissionPlan* plan =
        AddCurrentPlan(force, *battle.AddWholeGroup(force), kTaskSecure, force.GetLocation());
    plan->GetObjectiveTask()->SetPriority(kHighestPriority);
    plan->GetMissionTask()->SetPriority(kHighestPriority);
    return plan;
}

// The enemy cells within the force's screening reach at a commander's middling boldness.
int32_t CountEnemyCellsInReach(SampleBattle& battle, ScenRealForce& force) {
    const ForceGroupValues* values = battle.AddWholeGroup(force)->GetValues();
    if (!values)
        return 0;
    std::vector<GridLoc> cells;
    force.GetSideIntel()->CollectPointsInRange(GridLoc(force.GetLocation()),
                                               4 * GetEchelonDistance(force, values), cells, false, false);
    ScenSideIntel::MergeNearPoints(cells);
    return static_cast<int32_t>(cells.size());
}

// The screens the force's secure plan makes from the seed.
int32_t CountScreens(SampleBattle& battle, ScenRealForce& force) {
    ScenMissionPlan* plan = NewSecurePlan(battle, force);
    KSRandom::Seed(kSeed);
    PlanSecure::Instance()->MakePlan(*plan);
    const auto screens = static_cast<int32_t>(plan->GetSecondaryTasks().size());
    plan->Delete();
    return screens;
}

// Makes plans one per iteration, each from the same seed, and reports the route searches per plan.
void RunPlans(benchmark::State& state, const std::function<ScenMissionPlan*()>& newPlan,
              const std::function<int32_t(ScenMissionPlan&)>& makePlan) {
    int64_t searches = 0;
    int64_t refused = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = newPlan();
        KSRandom::Seed(kSeed);
        const int64_t searchesBefore = AStarSearchCount();
        state.ResumeTiming();
        refused += makePlan(*plan) != 0 ? 1 : 0;
        state.PauseTiming();
        searches += AStarSearchCount() - searchesBefore;
        plan->Delete();
        state.ResumeTiming();
    }
    const auto plans = static_cast<double>(state.iterations());
    state.counters["plans/s"] = benchmark::Counter(plans, benchmark::Counter::kIsRate);
    state.counters["searches/plan"] = static_cast<double>(searches) / plans;
    state.counters["refused"] = static_cast<double>(refused);
}

void BM_PlanAdvanceOnSampleMap(benchmark::State& state) {
    SampleBattle& battle = GetBattle();
    if (!battle.IsOpen()) {
        state.SkipWithError(battle.GetError().c_str());
        return;
    }
    ScenRealForce* hq = nullptr;
    ScenRealForce* enemy = nullptr;
    for (const CKepIDPtr<ScenSide>& side : battle.GetSides()) {
        for (ScenRealForce* force : battle.GetForcesOnMap(*side.Get()))
            if (!hq && CountSubUnitsOnMap(*force) == kAdvanceSubUnits)
                hq = force;
    }
    if (!hq) {
        state.SkipWithError("no headquarters with six sub-units on the map");
        return;
    }
    for (ScenRealForce* force : battle.GetForcesOnMap(*hq->GetSide()->GetEnemySide()))
        if (!enemy || SquaredDistanceBetween(force->GetLocation(), hq->GetLocation()) <
                          SquaredDistanceBetween(enemy->GetLocation(), hq->GetLocation()))
            enemy = force;
    if (!enemy) {
        state.SkipWithError("no enemy force on the map");
        return;
    }
    RunPlans(
        state,
        [&battle, hq, enemy] {
            ScenMissionPlan* plan =
                AddCurrentPlan(*hq, *battle.AddWholeGroup(*hq), kTaskMove, enemy->GetLocation());
            plan->GetMissionTask()->SetRouteType(kRouteAvoidance);
            return plan;
        },
        [](ScenMissionPlan& plan) { return PlanAdvance::Instance()->MakePlan(plan); });
    const auto distance = static_cast<int32_t>(
        std::sqrt(static_cast<double>(SquaredDistanceBetween(enemy->GetLocation(), hq->GetLocation()))));
    state.SetLabel(std::to_string(kAdvanceSubUnits) + " sub-units, " + std::to_string(distance) +
                   " m to the enemy");
}
BENCHMARK(BM_PlanAdvanceOnSampleMap)->Unit(benchmark::kMillisecond);

// The headquarters whose screening reach holds four enemy cells (or the nearest number), of those
// the one that makes the most screens; chosen once, before the plans are timed.
struct SecureHead {
    ScenRealForce* force = nullptr;
    int32_t cells = 0;
    int32_t screens = 0;

    bool IsBetterThan(const SecureHead& other) const {
        const int32_t off = std::abs(cells - kSecureCells);
        const int32_t otherOff = std::abs(other.cells - kSecureCells);
        return !other.force || off < otherOff || (off == otherOff && screens > other.screens);
    }
};

SecureHead ChooseSecureHead(SampleBattle& battle) {
    SecureHead best;
    for (const CKepIDPtr<ScenSide>& side : battle.GetSides())
        for (ScenRealForce* force : battle.GetForcesOnMap(*side.Get())) {
            if (CountSubUnitsOnMap(*force) == 0)
                continue;
            const SecureHead candidate{force, CountEnemyCellsInReach(battle, *force),
                                       CountScreens(battle, *force)};
            if (candidate.screens > 0 && candidate.IsBetterThan(best))
                best = candidate;
        }
    return best;
}

void BM_PlanSecureOnSampleMap(benchmark::State& state) {
    SampleBattle& battle = GetBattle();
    if (!battle.IsOpen()) {
        state.SkipWithError(battle.GetError().c_str());
        return;
    }
    static const SecureHead head = ChooseSecureHead(battle);
    if (!head.force) {
        state.SkipWithError("no headquarters screens an enemy cell");
        return;
    }
    RunPlans(
        state, [&battle] { return NewSecurePlan(battle, *head.force); },
        [](ScenMissionPlan& plan) { return PlanSecure::Instance()->MakePlan(plan); });
    state.SetLabel(std::to_string(CountSubUnitsOnMap(*head.force)) + " sub-units, " +
                   std::to_string(head.cells) + " enemy cells in reach, " + std::to_string(head.screens) +
                   " screens");
}
BENCHMARK(BM_PlanSecureOnSampleMap)->Unit(benchmark::kMillisecond);

// The on-map force of either side that commands the most units: the sample's corps.
ScenRealForce* FindLargestFormation(SampleBattle& battle) {
    ScenRealForce* largest = nullptr;
    int32_t largestUnits = 0;
    for (const CKepIDPtr<ScenSide>& side : battle.GetSides())
        for (ScenRealForce* force : battle.GetForcesOnMap(*side.Get()))
            if (const ForceGroupValues* values = battle.AddWholeGroup(*force)->GetValues();
                values && values->unitCount > largestUnits) {
                largestUnits = values->unitCount;
                largest = force;
            }
    return largest;
}

// The weighing of uncovered approaches for the corps's secure plan where it stands, with one
// outpost on the objective itself, which covers no approach: every enemy-held cell in reach is
// searched from.
void BM_CheckUncoveredThreatsOfTheCorps(benchmark::State& state) {
    SampleBattle& battle = GetBattle();
    if (!battle.IsOpen()) {
        state.SkipWithError(battle.GetError().c_str());
        return;
    }
    ScenRealForce* corps = FindLargestFormation(battle);
    if (!corps) {
        state.SkipWithError("no formation on the map");
        return;
    }
    ScenMissionPlan* plan = NewSecurePlan(battle, *corps);
    ScenTask* outpost = corps->GetPlanScheduling().CreateTask(corps, kTaskDelay, plan, 0);
    outpost->GetForceGroup()->SetForceAlone(corps);
    outpost->SetLocation(corps->GetLocation());
    plan->AddSecondaryTask(outpost);
    const IntelStrengthSummary own;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TaskSecure::Instance().CheckUncoveredThreats(*plan->GetMissionTask(), own, CKepFloat()));
    const ForceGroupValues* values = battle.AddWholeGroup(*corps)->GetValues();
    state.SetLabel(std::to_string(values->unitCount) + " units, " + std::to_string(values->personnel) +
                   " men, " + std::to_string(CountEnemyCellsInReach(battle, *corps)) +
                   " enemy cells in reach");
    plan->Delete();
}
BENCHMARK(BM_CheckUncoveredThreatsOfTheCorps)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
