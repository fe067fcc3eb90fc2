// The secure planning of the largest formation of the fixture battle (sample map, 100 m terrain
// cells, 300 m grid cells), each side filled up to 50 forces, for an objective in the middle of
// the map, whose screening reach takes in the whole map as a corps's would, both sides' pictures
// stamped: the whole plan with its screens, and the weighing of uncovered approaches, which
// searches the enemy's approach from every enemy-held cell around the objective that no screen
// covers (one screen far off covers none).
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanSecure.h"
#include "ai/tasks/TaskSecure.h"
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
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/SampleIntelBattle.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {
const KSPoint<int32_t> kObjective{4000, 3500};

struct Battle : SampleIntelBattle {
    Battle() {
        int32_t largest = 0;
        const ScenSide* side = fixture.GetRoot().GetSides().front().Get();
        for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
            if (!force->IsOnMap())
                continue;
            ScenForceGroup* group =
                ScenarioFixture::AddWholeGroup(fixture.GetScenarioDatabase(), force.Get());
            if (const ForceGroupValues* values = group->GetValues(); values && values->unitCount > largest) {
                largest = values->unitCount;
                head = force.Get();
            }
        }
    }

    // The head's units and men, its reach and the enemy-held cells within it.
    std::string Describe() {
        ScenForceGroup* group = ScenarioFixture::AddWholeGroup(fixture.GetScenarioDatabase(), head);
        const ForceGroupValues* values = group->GetValues();
        const int32_t reach = 4 * GetEchelonDistance(*head, values);
        std::vector<GridLoc> cells;
        head->GetSideIntel()->CollectPointsInRange(GridLoc(kObjective), reach, cells, false, false);
        return std::to_string(values->unitCount) + " units, " + std::to_string(values->personnel) +
               " men, reach " + std::to_string(reach) + " m, " + std::to_string(cells.size()) +
               " enemy cells";
    }

    ScenMissionPlan* AddPlan() {
        return AddCurrentPlan(*head, *ScenarioFixture::AddWholeGroup(fixture.GetScenarioDatabase(), head),
                              kTaskSecure, kObjective);
    }

    ScenRealForce* head = nullptr;
};

Battle& GetBattle() {
    static Battle battle;
    return battle;
}

void BM_PlanSecure(benchmark::State& state) {
    Battle& battle = GetBattle();
    size_t screens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = battle.AddPlan();
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlanSecure::Instance()->MakePlan(*plan));
        state.PauseTiming();
        screens = plan->GetSecondaryTasks().size();
        plan->Delete();
        state.ResumeTiming();
    }
    state.SetLabel(battle.Describe() + ", " + std::to_string(screens) + " screens");
}
BENCHMARK(BM_PlanSecure)->Unit(benchmark::kMillisecond);

void BM_CheckUncoveredThreats(benchmark::State& state) {
    Battle& battle = GetBattle();
    ScenMissionPlan* plan = battle.AddPlan();
    ScenRealForce* head = battle.head;
    ScenTask* outpost = head->GetPlanScheduling().CreateTask(head, kTaskDelay, plan, 0);
    outpost->GetForceGroup()->SetForceAlone(head);
    outpost->SetLocation(head->GetLocation());
    plan->AddSecondaryTask(outpost);
    const IntelStrengthSummary own;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            TaskSecure::Instance().CheckUncoveredThreats(*plan->GetMissionTask(), own, CKepFloat()));
    state.SetLabel(battle.Describe());
}
BENCHMARK(BM_CheckUncoveredThreats)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
