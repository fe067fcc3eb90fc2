// The sample scenario's scene built as a game load builds it, one unit of the player's with a task
// selected, drawn into a 1024 × 768 view at zoom 3 centred on it: one animation layer of a frame
// (the manager's Refresh), and the refiling of the player's icons that a dirty sub-step runs.
#include "foundation/KSMapViewOptions.h"
#include "interface/ToolSelectedObject.h"
#include "interface/ToolSelections.h"
#include "mapview/GameAnimForce.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/icons/GameArtFiles.h"
#include "mapview/icons/Win32ForceIcons.h"
#include "platform/backend/Backend.h"
#include "platform/window/ResourceTable.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tools/SceneOpening.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
// Map coordinates are shifted right by this to give view pixels, so one pixel spans 8 map units
// and the 1024-pixel width covers 8192 of them.
constexpr int16_t kZoomShift = 3;

void RegisterArt() {
    platform::SetBackend(platform::CreateBackend("headless"));
    platform::ResourceTable& table = platform::ResourceTable::Instance();
    const std::string data = std::string(CORVANE_DATA_DIR) + "/";
    table.AddBitmap(platform::ProgramModule(), 4010, data + GameArtFiles::kSymbolSheet);
    table.AddBitmap(platform::ProgramModule(), 4012, data + GameArtFiles::kTaskSheet);
    table.AddBitmap(platform::ProgramModule(), 4047, data + GameArtFiles::kCrossingStrip);
}

// The first of the player's units on the map that has a task, else the first on the map.
GameAnimForce* UnitWithTask(const ScenSide& side) {
    GameAnimForce* first = nullptr;
    for (const auto& force : side.GetForces()) {
        if (force.Get() == nullptr || !force->IsOnMap() || force->GetAnimationObject() == nullptr)
            continue;
        if (force->GetCurrentTask() != nullptr)
            return force->GetAnimationObject();
        // Only a fallback: the search goes on, because a later unit with a task is preferred to an
        // earlier one without.
        if (first == nullptr)
            first = force->GetAnimationObject();
    }
    // Null when no force of the side is on the map with an animation object. SampleScene
    // dereferences the result, so its scenario must give the local side at least one such force.
    return first;
}

// The context is handed the addresses of canvas.dc and options, so it is declared after both: they
// exist before it is made and are destroyed after it.
struct SampleScene {
    SampleScene() {
        RegisterArt();
        document =
            SceneOpening::Open(std::string(CORVANE_DATA_DIR) + "/Scenarios/Sample.crs", CORVANE_DATA_DIR);
        side = document->GetLocalSide();
        selected = UnitWithTask(*side);
        ToolSelections::Instance().Select(ToolSelectedForce(selected, 4));
        options.SetZoomShift(kZoomShift);
        // Half the view is taken off the unit's position in pixels to get the top left corner: a
        // unit at x 20000 lies at pixel 2500, which puts the left edge at 1988.
        const KSPoint<int32_t> centre = selected->GetDrawPosition();
        context = std::make_unique<Win32GameAnimRefreshContext>(
            &canvas.dc, (centre.GetX() >> kZoomShift) - kViewWidth / 2,
            (centre.GetY() >> kZoomShift) - kViewHeight / 2, &options);
    }

    std::unique_ptr<Win32GameDocument> document;
    ScenSide* side = nullptr;
    GameAnimForce* selected = nullptr;
    KSMapViewOptions options;
    MemoryCanvas canvas{kViewWidth, kViewHeight};
    std::unique_ptr<Win32GameAnimRefreshContext> context;
};

// Built on the first call and shared by both benchmarks. The library may enter a benchmark
// function several times while it settles the iteration count, and this way the scenario is opened
// once, ahead of the timed loop.
SampleScene& TheScene() {
    static SampleScene scene;
    return scene;
}

void BM_AnimationLayerOfAFrame(benchmark::State& state) {
    SampleScene& scene = TheScene();
    GameAnimManager& manager = GameAnimManager::Instance();
    // Cleared on each entry so that the total, which kAvgIterations divides by the iterations,
    // gives the symbols drawn per frame.
    Win32ForceIcons::Instance().ResetSymbolsDrawn();
    for (auto _ : state)
        manager.Refresh(*scene.context);
    state.counters["symbols"] =
        benchmark::Counter(Win32ForceIcons::Instance().GetSymbolsDrawn(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimationLayerOfAFrame)->Unit(benchmark::kMillisecond);

void BM_RelinkOfADirtySubStep(benchmark::State& state) {
    SampleScene& scene = TheScene();
    GameAnimRealForceHandler* icons = scene.side->GetForceAnimHandler();
    for (auto _ : state)
        icons->Relink();
    state.counters["icons"] = static_cast<double>(icons->GetIcons().size());
}
BENCHMARK(BM_RelinkOfADirtySubStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
