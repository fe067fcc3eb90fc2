// The in-game view of the sample scenario drawn into a 1024 × 768 back buffer at zoom 1 and 3,
// centred on the map: the map, its animated objects and the tools' overlays. With overlays the view
// also shows a 3000 m sight area and a 50-record sight line, so the difference of the two figures is
// what the overlays cost.
#include "game/Win32GameDocument.h"
#include "interface/ToolSelections.h"
#include "mapview/Win32GameView.h"
#include "mapview/icons/GameArtFiles.h"
#include "platform/testing/HeadlessSession.h"
#include "platform/window/ResourceTable.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/SightRecords.h"
#include "tools/SceneOpening.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
const KSPoint<int32_t> kMapCentre(4000, 3500);

struct SampleGameView {
    SampleGameView() {
        platform::ResourceTable& table = platform::ResourceTable::Instance();
        const std::string data = std::string(CORVANE_DATA_DIR) + "/";
        table.AddBitmap(platform::ProgramModule(), 4010, data + GameArtFiles::kSymbolSheet);
        table.AddBitmap(platform::ProgramModule(), 4012, data + GameArtFiles::kTaskSheet);
        table.AddBitmap(platform::ProgramModule(), 4047, data + GameArtFiles::kCrossingStrip);
        document =
            SceneOpening::Open(std::string(CORVANE_DATA_DIR) + "/Scenarios/Sample.crs", CORVANE_DATA_DIR);
        parent.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, 0, 0, kViewWidth, kViewHeight, nullptr,
                        nullptr);
        view.Create(CRect(0, 0, kViewWidth, kViewHeight), &parent);
        document->AddMapView(&view);
    }
    ~SampleGameView() {
        document->RemoveMapView(&view);
        view.DestroyWindow();
        parent.DestroyWindow();
    }

    void Show(int16_t shift, bool overlays) {
        view.ShowAt(shift, kMapCentre);
        if (overlays) {
            view.SetSightArea(MadeUpSightArea(kMapCentre, 3000));
            view.SetSightLines(
                MadeUpSightLine({kMapCentre.GetX() - 2500, kMapCentre.GetY() - 500}, 100, 20, 50));
        } else {
            view.ClearSightArea();
            view.ClearSightLines();
        }
        // The first drawing fills the tile cache.
        view.DrawMap(&canvas.dc);
    }

    platform::test::HeadlessSession session{kViewWidth, kViewHeight, 32};
    std::unique_ptr<Win32GameDocument> document;
    CWnd parent;
    Win32GameView view;
    MemoryCanvas canvas{kViewWidth, kViewHeight};
};

SampleGameView& TheView() {
    static SampleGameView view;
    return view;
}

// Arguments: zoom shift, overlays shown (0 or 1).
void BM_GameViewPaint(benchmark::State& state) {
    SampleGameView& sample = TheView();
    sample.Show(static_cast<int16_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        sample.view.DrawMap(&sample.canvas.dc);
    state.counters["area records"] = static_cast<double>(sample.view.GetSightArea().size());
}
BENCHMARK(BM_GameViewPaint)
    ->ArgsProduct({{1, 3}, {0, 1}})
    ->ArgNames({"zoom", "overlays"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
