// The mini map of the sample scenario in the side bar's 126 × 127 area, with a view of the map at
// zoom 3 beside it: the first drawing (the whole map drawn at shift 6 and shrunk by box averaging)
// and a later one (the kept image, every unit's dot and the view frame), which every scroll of the
// view asks for.
#include "game/Win32GameDocument.h"
#include "mapview/Win32ScenarioView.h"
#include "mapview/Win32StratMapBase.h"
#include "platform/backend/Backend.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tools/SceneOpening.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int16_t kViewShift = 3;
const CRect kMiniMapArea(1, 1, 127, 128);

class BenchStratMap : public Win32StratMapBase {
public:
    void Redraw() override {}
};

struct SampleMiniMap {
    SampleMiniMap() {
        platform::SetBackend(platform::CreateBackend("headless"));
        document =
            SceneOpening::Open(std::string(CORVANE_DATA_DIR) + "/Scenarios/Sample.crs", CORVANE_DATA_DIR);
        document->CreateMapDrawConfig();
        parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 814, 768, nullptr, nullptr);
        document->AddMapView(&view);
        view.Create(CRect(0, 0, 814, 768), &parent);
        view.SetZoomShift(kViewShift);
    }
    ~SampleMiniMap() { document->RemoveMapView(&view); }

    std::unique_ptr<Win32GameDocument> document;
    CWnd parent;
    Win32ScenarioView view;
    MemoryCanvas canvas{128, 129};
};

SampleMiniMap& TheMiniMap() {
    static SampleMiniMap miniMap;
    return miniMap;
}

void BM_MiniMapFirstDraw(benchmark::State& state) {
    SampleMiniMap& sample = TheMiniMap();
    for (auto _ : state) {
        BenchStratMap miniMap;
        miniMap.Attach();
        miniMap.Draw(&sample.canvas.dc, kMiniMapArea);
        benchmark::DoNotOptimize(miniMap.HasImage());
    }
}
BENCHMARK(BM_MiniMapFirstDraw)->Unit(benchmark::kMillisecond);

void BM_MiniMapLaterDraw(benchmark::State& state) {
    SampleMiniMap& sample = TheMiniMap();
    BenchStratMap miniMap;
    miniMap.Attach();
    miniMap.Draw(&sample.canvas.dc, kMiniMapArea);
    for (auto _ : state)
        miniMap.Draw(&sample.canvas.dc, kMiniMapArea);
    state.counters["image"] = miniMap.HasImage() ? 1 : 0;
}
BENCHMARK(BM_MiniMapLaterDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
