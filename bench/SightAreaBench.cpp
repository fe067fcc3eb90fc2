// A click of the sight-area tool on the sample map: the visibility of every cell within 3000 m of
// the point, under the hour's weather and light, computed under the step lock and handed to the view.
#include "interface/ToolLOSArea.h"
#include "interface/ToolState.h"
#include "platform/backend/Backend.h"
#include "tests/fixtures/CountingToolView.h"
#include "tools/SceneOpening.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

void BM_SightAreaClickOnTheSampleMap(benchmark::State& state) {
    platform::SetBackend(platform::CreateBackend("headless"));
    const std::unique_ptr<Win32GameDocument> document =
        SceneOpening::Open(std::string(CORVANE_DATA_DIR) + "/Scenarios/Sample.crs", CORVANE_DATA_DIR);
    CountingToolView view;
    view.SetZoomShift(1);
    ToolLOSArea tool;
    // Mid-map, by the river: open ground, towns and woods around.
    const ToolMouseEvent click{8000 >> 1, 7000 >> 1, false, false, &view};
    for (auto _ : state) {
        tool.OnLeftSingleClick(click);
        benchmark::DoNotOptimize(view.GetSightArea().data());
    }
    state.counters["seen"] = static_cast<double>(view.GetSightArea().size());
}
BENCHMARK(BM_SightAreaClickOnTheSampleMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
