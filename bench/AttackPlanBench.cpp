// The attack planning of the sample battle (as run_scenario opens it) by a headquarters with six
// sub-units on the map, for an Attack on a point 5 km from it towards the nearest enemy: the whole
// plan, from the options to the layout, and the route searches it makes; once as ordered, once with
// an H-hour window, which has the options compared. No formation of the sample leads six
// headquarters, so the first that can be brought to six takes over its sister formations'
// headquarters.
#include "ai/plans/PlanAttack.h"
#include "data/route/AStarSearch.h"
#include "foundation/KSSystem.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenRoute.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tools/run_scenario/GameRun.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
constexpr size_t kSubUnitsWanted = 6;
constexpr int32_t kObjectiveDistance = 5000;
// Six battalions need about this long to close up: with much less the full attack cannot be timed
// and only the last-minute attack is made.
constexpr int32_t kHHourIn = 360;

class Battle {
public:
    Battle() {
        std::string error;
        ParseRunScenarioOptions({}, KSSystem::GetProgramFolder(), m_options, error);
        m_run = std::make_unique<GameRun>(m_options, m_out, m_err);
        if (!m_run->Open() || !m_run->Start())
            return;
        for (const CKepIDPtr<ScenSide>& side : ScenScenario::Get()->GetSides())
            for (const CKepIDPtr<ScenRealForce>& force : side->GetForces())
                if (!hq && force->IsOnMap() && TakeOverSisterSubUnits(*force.Get()))
                    hq = force.Get();
        if (!hq)
            return;
        subUnits = static_cast<int32_t>(OnMapSubUnits(*hq).size());
        objective = TowardsNearestEnemy();
    }

    // With an H-hour window the staff always compares three generated options.
    ScenMissionPlan* AddPlan(bool hHourWindow) {
        ScenMissionPlan* plan = AddCurrentPlan(*hq, *WholeGroupOf(*hq), kTaskAttack, objective);
        if (hHourWindow)
            for (ScenTask* task : {plan->GetObjectiveTask(), plan->GetMissionTask()})
                task->SetHHourMinutes(task->GetStartTime() + KSDuration(kHHourIn));
        return plan;
    }
    std::string Errors() const { return m_err.str(); }

    ScenRealForce* hq = nullptr;
    int32_t subUnits = 0;
    KSPoint<int32_t> objective;

private:
    static ScenForceGroup* WholeGroupOf(ScenRealForce& force) {
        return ScenarioFixture::AddWholeGroup(*force.GetDatabase(), &force);
    }

    // The sub-units that would attack with the force: its headquarters on the map.
    static std::vector<CKepPtr<ScenRealForce>> OnMapSubUnits(ScenRealForce& force) {
        std::vector<CKepPtr<ScenRealForce>> onMap;
        CollectOnMapForces(*WholeGroupOf(force), onMap);
        return onMap;
    }

    // Brings the force up to six attacking sub-units with those of the formations beside it under
    // the same superior, in the superior's order; false, and nothing moved, when they are too few.
    static bool TakeOverSisterSubUnits(ScenRealForce& force) {
        ScenRealForce* superior = force.GetCurrentSuperior();
        if (!superior)
            return false;
        std::vector<CKepPtr<ScenRealForce>> taken = OnMapSubUnits(force);
        const size_t own = taken.size();
        if (own == 0)
            return false;
        for (const CKepIDPtr<ScenRealForce>& sister : superior->GetSubUnits())
            if (sister.Get() != &force && sister->IsOnMap())
                for (const CKepPtr<ScenRealForce>& subUnit : OnMapSubUnits(*sister.Get()))
                    if (taken.size() < kSubUnitsWanted)
                        taken.push_back(subUnit);
        if (taken.size() < kSubUnitsWanted)
            return false;
        for (size_t index = own; index < taken.size(); ++index)
            force.TransferSubUnit(taken[index].Get(), true);
        return true;
    }

    KSPoint<int32_t> TowardsNearestEnemy() const {
        const KSPoint<int32_t> from = hq->GetLocation();
        KSPoint<int32_t> nearest = from;
        int32_t shortest = 0;
        for (const CKepIDPtr<ScenSide>& side : ScenScenario::Get()->GetSides()) {
            if (side.Get() == hq->GetSide())
                continue;
            for (const CKepIDPtr<ScenRealForce>& force : side->GetForces()) {
                const int32_t distance = (force->GetLocation() - from).GetLength();
                if (force->IsOnMap() && (shortest == 0 || distance < shortest)) {
                    shortest = distance;
                    nearest = force->GetLocation();
                }
            }
        }
        const KSPolarCoord<int32_t> offset(from.BearingTo(nearest), kObjectiveDistance);
        KSPoint<int32_t> point{from.GetX() + offset.GetDX(), from.GetY() + offset.GetDY()};
        ScenRoute::CutBackToPassable(hq->GetEstabForceType(), from, point, true);
        return point;
    }

    RunScenarioOptions m_options;
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::unique_ptr<GameRun> m_run;
};

void BM_PlanAttack(benchmark::State& state) {
    static Battle battle;
    if (!battle.hq) {
        state.SkipWithError(battle.Errors().c_str());
        return;
    }
    int32_t result = 0;
    size_t tasks = 0;
    const int64_t searchesBefore = AStarSearchCount();
    for (auto _ : state) {
        state.PauseTiming();
        ScenMissionPlan* plan = battle.AddPlan(state.range(0) != 0);
        state.ResumeTiming();
        result = PlanAttack::Instance()->MakePlan(*plan);
        state.PauseTiming();
        tasks = plan->GetPlanTasks().size();
        plan->Delete();
        state.ResumeTiming();
    }
    state.counters["searches/plan"] = static_cast<double>(AStarSearchCount() - searchesBefore) /
                                      static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["plans/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(battle.hq->GetName() + ", " + std::to_string(battle.subUnits) + " sub-units, " +
                   std::to_string((battle.objective - battle.hq->GetLocation()).GetLength()) + " m, result " +
                   std::to_string(result) + ", " + std::to_string(tasks) + " tasks");
}
BENCHMARK(BM_PlanAttack)->Arg(0)->Arg(1)->ArgName("window")->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
