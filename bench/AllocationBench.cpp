// Sharing a division's twelve direct sub-units out over six sub-tasks, as a plan doctrine does
// when it splits a task: the sub-force groups built and scored against every record, then handed
// out. Each iteration starts from empty records.
#include "ai/planning/ScenSubForceGroup.h"
#include "ai/planning/SubUnitAllocation.h"
#include "ai/planning/TaskAllocation.h"
#include "bench/DivisionOnTheMap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

namespace {
// The length of this array sets the number of sub-tasks, records and shares, so adding an entry
// changes them all.
constexpr std::array<int32_t, 6> kSubTaskTypes{kTaskDefend, kTaskDefend, kTaskHold,
                                               kTaskMove,   kTaskFire,   kTaskDefend};

// The tasks, groups and records are made once before the loop, so the timing covers only the
// clearing, building, scoring and handing out.
void BM_AllocateSubUnitsToTasks(benchmark::State& state) {
    DivisionOnTheMap& division = Division();
    ScenTask* task = division.GetTask();
    if (!task) {
        state.SkipWithError("the sample establishment has no headquarters or line template");
        return;
    }
    TaskAllocation whole;
    whole.InitFromGroup(task->GetForceGroup());
    // The records are pointers into this array, which never moves its elements, so they stay valid
    // for the whole run.
    std::array<TaskAllocation, kSubTaskTypes.size()> parts;
    TaskAllocations records;
    for (size_t index = 0; index < parts.size(); ++index) {
        TaskAllocation& part = parts[index];
        auto* subTask = division.Add(new ScenTask);
        subTask->SetTaskType(kSubTaskTypes[index]);
        subTask->SetLocation({3000 + 400 * static_cast<int32_t>(index), 3000});
        subTask->SetForceGroup(division.Add(new ScenForceGroup));
        part.task = subTask;
        part.group = subTask->GetForceGroup();
        part.location = subTask->GetLocation();
        // The weights fall from 6 for the first sub-task to 1 for the last, while each share is
        // the same sixth of the whole strength.
        part.weight = CKepFloat(static_cast<int32_t>(parts.size() - index));
        part.share = CKepFloat(1) / CKepFloat(static_cast<int32_t>(parts.size()));
        part.allottedStrength = part.share * whole.strength;
        records.push_back(&part);
    }
    SubForceGroups subs;
    for (auto _ : state) {
        // The groups still hold the sub-units handed out in the previous iteration, so without
        // this reset later iterations would start from filled records.
        for (TaskAllocation* record : records) {
            record->group->Clear();
            record->strength = CKepFloat();
        }
        BuildSubForceGroups(*whole.group, subs);
        for (const CPtr<ScenSubForceGroup>& sub : subs)
            ScoreSubForceGroups(*sub, records);
        AllocateSubUnitsToTasks(records, subs, whole, kTaskDefend, false);
        // Reading a result of the allocation keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(records.front()->group->GetSubject());
    }
    state.SetLabel(std::to_string(subs.size()) + " sub-force groups, " + std::to_string(records.size()) +
                   " records");
}
BENCHMARK(BM_AllocateSubUnitsToTasks)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
