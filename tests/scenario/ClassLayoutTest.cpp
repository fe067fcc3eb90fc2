/*
 * Compares the class registry with a fixed table of scenario classes. Each row is looked up by its
 * ID, the descriptor's name and parent are compared with the row, and the descriptor is then asked
 * to make an object. An object that is made must report the ID it was looked up by, which ties the
 * registration to the class's own idea of its identity.
 */
#include "persistence/CKepClassRegistry.h"
#include "persistence/CKepPersistent.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
struct ClassCase {
    int32_t id;
    const char* name;
    // -1 stands for no parent. The other values used, 76, 91, 126, 139 and 171, have rows of their
    // own in the table.
    int32_t parent;
    bool concrete;
};
} // namespace

// A database makes its objects from the class IDs stored in it, so every class of a scenario must
// be registered under its fixed ID, name and parent, and make its objects unless it is abstract.
TEST(ScenarioClassLayout, EveryStoredClassIsRegisteredUnderItsID) {
    const ClassCase cases[] = {
        {75, "ScenScenario", -1, true},
        {76, "ScenPlayer", -1, false},
        {77, "ScenHumanPlayer", 76, true},
        {78, "ScenComputerPlayer", 76, true},
        {80, "ScenCommand", -1, true},
        {81, "ScenReceiveOrdersEvent", 126, true},
        {90, "ScenSide", -1, true},
        {91, "ScenBaseForce", -1, false},
        {92, "ScenRealForce", 91, true},
        {93, "ScenMissionPlan", -1, true},
        {94, "ScenIntelEnemyForce", 91, true},
        {95, "ScenOpPlan", -1, true},
        {96, "ScenCommander", -1, true},
        {99, "ScenForceFormation", -1, true},
        {100, "ScenReinforcement", -1, true},
        {101, "ScenReinforcementEvent", 126, true},
        {102, "ScenCrossingPoint", -1, true},
        {103, "ScenTask", -1, true},
        {104, "ScenPlayerPlan", -1, true},
        {108, "ScenReinforcementSchedule", -1, true},
        {109, "ScenReport", -1, true},
        {121, "ScenWithdrawalSchedule", -1, true},
        {124, "ScenWeatherEvent", 126, true},
        {125, "ScenWithdrawal", -1, true},
        {126, "ScenEvent", -1, false},
        {128, "ScenWeatherRegion", -1, true},
        {130, "ScenMoveEvent", 139, true},
        {139, "ScenTaskEvent", 126, false},
        {140, "ScenReassessTaskEvent", 126, true},
        {143, "ScenReassessMissionEvent", 126, true},
        {144, "ScenAbandonMissionEvent", 126, true},
        {150, "ScenDailySupplyEvent", 126, true},
        {169, "ScenVictoryCondition", -1, true},
        {171, "ScenForceGroup", -1, true},
        {172, "ScenFormationSubGroup", 171, true},
    };
    const CKepClassRegistry& registry = *CKepClassRegistry::Instance();
    for (const ClassCase& expected : cases) {
        SCOPED_TRACE(expected.name);
        const CKepClass* descriptor = registry.GetClass(expected.id);
        // This stops the whole test at the first missing ID, because the checks below dereference
        // the descriptor. The other checks let the loop go on to the next row.
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STREQ(descriptor->GetName(), expected.name);
        EXPECT_EQ(descriptor->GetParentID(), expected.parent);
        const std::unique_ptr<CKepPersistent> made(descriptor->Create());
        // Create must return null for the four abstract rows, 76, 91, 126 and 139, so a null there
        // is a pass.
        EXPECT_EQ(made != nullptr, expected.concrete);
        if (made) {
            EXPECT_EQ(made->GetClassID(), expected.id);
        }
    }
}
