// One sub-step and one refresh of the battle effects into a 1024 × 768 back buffer at zoom 3: 50
// bombardments, 100 explosions under way and 200 tracers from 20 unit icons at targets within direct
// fire range, all within the view,
// with the art tool's explosion pictures beside the program. The effects are made afresh, untimed,
// before each pass, as each lives only a few sub-steps.
#include "foundation/KSMapViewOptions.h"
#include "foundation/ScopedCurrentDirectory.h"
#include "mapview/GameAnimBombardment.h"
#include "mapview/GameAnimExplosion.h"
#include "mapview/GameAnimFiring.h"
#include "mapview/GameAnimManager.h"
#include "mapview/Win32GameAnimRefreshContext.h"
#include "mapview/media/GameAnimSequenceRepository.h"
#include "mapview/media/Win32GameAnimSequenceFactory.h"
#include "platform/backend/Backend.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/MemoryCanvas.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kViewWidth = 1024;
constexpr int kViewHeight = 768;
constexpr int16_t kZoomShift = 3;
// The view's map extent.
constexpr int32_t kMapWidth = kViewWidth << kZoomShift;
constexpr int32_t kMapHeight = kViewHeight << kZoomShift;

KSPoint<int32_t> SomewhereInView() {
    return {std::rand() % kMapWidth, std::rand() % kMapHeight};
}

// A target within 1500 m on each axis, as far as direct fire reaches.
KSPoint<int32_t> WithinFireRange(const KSPoint<int32_t>& from) {
    return {from.GetX() + std::rand() % 3000 - 1500, from.GetY() + std::rand() % 3000 - 1500};
}

struct EffectsScene {
    EffectsScene() {
        platform::SetBackend(platform::CreateBackend("headless"));
        options.SetZoomShift(kZoomShift);
        for (int i = 0; i < 20; ++i) {
            ScenRealForce* force = fixture.AddForce(nullptr, 100);
            force->SetLocation(SomewhereInView());
            icons.push_back(std::make_unique<PlainForceIcon>(*force));
        }
        // The frames are read on first use, from the program's folder.
        ScopedCurrentDirectory inProgramFolder(CORVANE_DATA_DIR);
        PreloadAnimSequences();
        for (int kind = 0; kind < GameAnimSequenceRepository::kKinds; ++kind)
            for (int variant = 0; variant < GameAnimSequenceRepository::kVariants; ++variant)
                GameAnimSequenceRepository::Instance().GetExplosion(kind, variant)->GetFrameCount();
    }

    void AddEffects() {
        GameAnimManager::DestroyInstance();
        for (int i = 0; i < 50; ++i)
            GameAnimManager::AddObject(new GameAnimBombardment(SomewhereInView(), i % 3, i % 12), 512);
        for (int i = 0; i < 100; ++i) {
            auto* explosion = new GameAnimExplosion(i % 12, i % 3, SomewhereInView());
            GameAnimManager::AddObject(explosion, 0);
        }
        for (int i = 0; i < 200; ++i) {
            PlainForceIcon* firer = icons[static_cast<size_t>(i % 20)].get();
            const KSPoint<int32_t> target = WithinFireRange(firer->GetDrawPosition());
            GameAnimManager::AddObject(new GameAnimFiring(firer, target, i % 3, i % 12), 500);
        }
    }

    Win32GameAnimSequenceFactory factory;
    ScenarioFixture fixture;
    std::vector<std::unique_ptr<PlainForceIcon>> icons;
    KSMapViewOptions options;
    MemoryCanvas canvas{kViewWidth, kViewHeight, RGB(104, 132, 72), 24};
};

void BM_SubStepAndRefreshOfTheBattleEffects(benchmark::State& state) {
    EffectsScene scene;
    Win32GameAnimRefreshContext context(&scene.canvas.dc, 0, 0, &scene.options);
    GameAnimManager* manager = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        scene.AddEffects();
        manager = &GameAnimManager::Instance();
        state.ResumeTiming();
        manager->OnSubStep();
        manager->Refresh(context);
    }
    state.counters["objects"] = static_cast<double>(GameAnimManager::Instance().GetObjects().size());
    GameAnimManager::DestroyInstance();
}
BENCHMARK(BM_SubStepAndRefreshOfTheBattleEffects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
