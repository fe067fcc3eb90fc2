/*
 * Loads a scenario from a test data folder, builds the animation scene for its first side and
 * checks what was built. The builder's objects are read back from the GameAnimManager singleton as
 * pairs of layer and kind, so one comparison covers placement, order and number. Both sides are
 * then checked for their handlers and icon counts. The singleton and the sides' handler pointers
 * outlast the builder, so the test clears them itself at the end.
 */
#include "mapview/GameAnimObjectBuilder.h"

#include "game/Win32GameDocument.h"
#include "mapview/GameAnimCrossingPoints.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimGameTaskHandler.h"
#include "mapview/GameAnimManager.h"
#include "mapview/GameAnimSelections.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "tests/fixtures/GameDataFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// What kind of object a scene entry is, by the classes of the scene.
std::string KindOf(const GameAnimObject& object) {
    if (dynamic_cast<const GameAnimCrossingPoints*>(&object))
        return "crossings";
    if (dynamic_cast<const GameAnimEliminatedUnitsHandler*>(&object))
        return "eliminated";
    if (const auto* real = dynamic_cast<const GameAnimRealForceHandler*>(&object))
        return "forces " + std::to_string(real->GetSideNumber());
    if (const auto* records = dynamic_cast<const GameAnimEnemyForceHandler*>(&object))
        return "records " + std::to_string(records->GetSideNumber());
    if (dynamic_cast<const GameAnimGameTaskHandler*>(&object))
        return "tasks";
    if (dynamic_cast<const GameAnimSelections*>(&object))
        return "selections";
    // A class not listed above still yields its type name, so an unexpected object shows up in the
    // failed comparison instead of vanishing.
    return typeid(object).name();
}

} // namespace

// The scene of a game: every object in its layer, the sides keeping their handlers, each handler
// with an icon for every force or record of its side.
TEST(GameAnimObjectBuilderTest, TheSceneLiesInItsLayers) {
    // Declared before the document so that it is destroyed after it.
    GameDataFolder folder;
    std::unique_ptr<Win32GameDocument> document =
        Win32GameDocument::Create(folder.ScenarioFile(), {folder.Path(), {}, {}});
    ScenSide* local = document->GetScenario()->GetSides()[0].Get();
    ScenSide* other = local->GetEnemySide();
    ASSERT_NE(other, nullptr);
    GameAnimGameTaskHandler* tasks = GameAnimObjectBuilder(local).Build();
    std::vector<std::pair<int32_t, std::string>> scene;
    for (const auto& [layer, object] : GameAnimManager::Instance().GetObjects())
        scene.emplace_back(layer, KindOf(*object));
    // Order counts within a layer too: the two entries at -128 must come in the order they were
    // added, side 0 before side 2.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {-512, "crossings"}, {-384, "eliminated"}, {-255, "forces 2"}, {-128, "records 0"},
        {-128, "records 2"}, {0, "forces 0"},      {128, "tasks"},     {255, "selections"}};
    EXPECT_EQ(scene, expected);
    EXPECT_NE(tasks, nullptr);
    for (ScenSide* side : {local, other}) {
        ASSERT_NE(side->GetForceAnimHandler(), nullptr);
        ASSERT_NE(side->GetEnemyAnimHandler(), nullptr);
        // Compares counts only; which force an icon stands for is not checked.
        EXPECT_EQ(side->GetForceAnimHandler()->GetIcons().size(), side->GetForces().size());
        EXPECT_EQ(side->GetEnemyAnimHandler()->GetIcons().size(), side->GetKnownEnemies().size());
    }
    GameAnimManager::DestroyInstance();
    local->SetForceAnimHandler(nullptr);
    local->SetEnemyAnimHandler(nullptr);
    other->SetForceAnimHandler(nullptr);
    other->SetEnemyAnimHandler(nullptr);
}
