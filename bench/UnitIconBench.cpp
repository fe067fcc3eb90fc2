// The unit icons of the fixture battle filled up to 50 forces a side, with each side's records of
// the enemy after one minute of pictures: a sub-step of the animation manager with every icon's
// force changed since the last (every Step refreshes its data), and the tree links of every icon
// on the map of the first side, in a plan that holds that side's forces.
#include "game/GamePlan.h"
#include "game/ScenarioDocument.h"
#include "mapview/GameAnimManager.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/SampleIntelBattle.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A game document with nothing but its game plan.
class PlanOnlyDocument : public ScenarioDocument {
public:
    bool Save() override { return false; }
    void OpenMapDatabase() override {}
    void OpenEstabDatabase() override {}
    void ApplyMapSettings() override {}
    bool IsGame() const override { return true; }
    bool IsEditor() const override { return false; }
};

struct IconBattle {
    IconBattle() {
        GameAnimManager& manager = GameAnimManager::Instance();
        manager.SetStepFraction(CKepFloat::FromRaw(97));
        for (const CKepIDPtr<ScenSide>& side : battle.fixture.GetRoot().GetSides()) {
            for (const auto& force : side->GetForces())
                Add(*force.Get(), realIcons);
            for (const auto& record : side->GetKnownEnemies())
                Add(*record.Get(), recordIcons);
        }
        CKepPtr<ScenForceGroup> forces = new ScenForceGroup;
        forces->SetSubjectFromForce(battle.intel->GetSide(0));
        document.GetGamePlan().PruneTasks(forces.Get());
    }

    void Add(ScenBaseForce& force, std::vector<PlainForceIcon*>& icons) {
        auto* icon = new PlainForceIcon(force, &GameAnimManager::Instance());
        GameAnimManager::AddObject(icon, 0);
        icons.push_back(icon);
    }

    SampleIntelBattle battle;
    PlanOnlyDocument document;
    std::vector<PlainForceIcon*> realIcons;
    std::vector<PlainForceIcon*> recordIcons;
};

IconBattle& TheBattle() {
    static IconBattle battle;
    return battle;
}

void BM_SubStepWithEveryIconChanged(benchmark::State& state) {
    IconBattle& battle = TheBattle();
    GameAnimManager& manager = GameAnimManager::Instance();
    for (auto _ : state) {
        for (const auto* icons : {&battle.realIcons, &battle.recordIcons})
            for (PlainForceIcon* icon : *icons)
                icon->GetForce().SetDisplayChanged(true);
        manager.OnSubStep();
    }
    state.counters["real icons"] = static_cast<double>(battle.realIcons.size());
    state.counters["record icons"] = static_cast<double>(battle.recordIcons.size());
}
BENCHMARK(BM_SubStepWithEveryIconChanged)->Unit(benchmark::kMicrosecond);

void BM_UpdateLinksOfEveryIconOnTheMap(benchmark::State& state) {
    IconBattle& battle = TheBattle();
    ScenSide& side = battle.battle.intel->GetSide(0);
    std::vector<PlainForceIcon*> onMap;
    for (PlainForceIcon* icon : battle.realIcons)
        if (icon->GetForce().IsOnMap() && icon->GetForce().GetSide() == &side)
            onMap.push_back(icon);
    for (auto _ : state)
        for (PlainForceIcon* icon : onMap)
            icon->GetData().UpdateLinks();
    state.counters["icons"] = static_cast<double>(onMap.size());
    int32_t linked = 0;
    for (const PlainForceIcon* icon : onMap)
        linked += icon->GetData().GetSuperior() != nullptr || icon->GetData().GetNext() != nullptr;
    state.counters["linked"] = linked;
}
BENCHMARK(BM_UpdateLinksOfEveryIconOnTheMap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
