/*
 * Walks a table of event kinds and checks each against the class registry, from the class ID to a
 * live object and its order key. An object made by its descriptor gets an object ID and goes into
 * the fixture's database before its codes are read. The two abstract parents, 126 and 139, must be
 * registered yet make nothing.
 */
#include "persistence/CKepClassRegistry.h"
#include "scenario/events/ScenEvent.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// The values index the keys array in the test, so the two orders must match.
enum class Key { kDefault, kPhase, kReinforcement };

struct KindCase {
    int32_t type;
    const char* name;
    int32_t id;
    int32_t parent;
    Key key;
};
} // namespace

// A saved game holds its pending events by class ID, so every kind is registered under its ID with
// its parent, makes its objects, answers its type code and orders itself within the minute by its
// kind's key.
TEST(EventKinds, EveryKindIsRegisteredWithItsTypeCodeAndOrderKey) {
    const KindCase cases[] = {
        {3, "ScenBombardEvent", 138, 139, Key::kPhase},
        {4, "ScenCASArrivalEvent", 88, 126, Key::kDefault},
        {5, "ScenDefendEvent", 167, 139, Key::kPhase},
        {6, "ScenDailySupplyEvent", 150, 126, Key::kDefault},
        {7, "ScenFireEvent", 146, 139, Key::kPhase},
        {9, "ScenMoveEvent", 130, 139, Key::kPhase},
        {13, "ScenStrikeEvent", 158, 126, Key::kDefault},
        {15, "ScenWeatherEvent", 124, 126, Key::kDefault},
        {16, "ScenCrossingEvent", 160, 126, Key::kDefault},
        {23, "ScenAbandonMissionEvent", 144, 126, Key::kDefault},
        {24, "ScenReassessMissionEvent", 143, 126, Key::kDefault},
        {26, "ScenReassessTaskEvent", 140, 126, Key::kDefault},
        {27, "ScenReceiveOrdersEvent", 81, 126, Key::kDefault},
        {29, "ScenDailyAirEvent", 106, 126, Key::kDefault},
        {30, "ScenReinforcementEvent", 101, 126, Key::kReinforcement},
        {32, "ScenChangeFacingEvent", 141, 126, Key::kDefault},
        {33, "ScenChangeFormationEvent", 173, 126, Key::kDefault},
        {34, "ScenRoutRecoveryEvent", 107, 126, Key::kDefault},
    };
    ScenarioFixture fixture;
    const CKepClassRegistry& registry = *CKepClassRegistry::Instance();
    // Starting at 61 and going up by 60 keeps each ID at 1 modulo 60, so the kinds with the
    // default key share 1/60, or 68 of 4096, while no two objects share an ID.
    int32_t objectID = 61;
    for (const KindCase& expected : cases) {
        SCOPED_TRACE(expected.name);
        const CKepClass* descriptor = registry.GetClass(expected.id);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STREQ(descriptor->GetName(), expected.name);
        EXPECT_EQ(descriptor->GetParentID(), expected.parent);
        auto* event = dynamic_cast<ScenEvent*>(descriptor->Create());
        ASSERT_NE(event, nullptr);
        event->SetObjectID(objectID);
        fixture.GetScenarioDatabase().Add(event);
        EXPECT_EQ(event->GetClassID(), expected.id);
        EXPECT_EQ(event->GetEventType(), expected.type);
        EXPECT_FALSE(event->IsExecuting());
        // The default key comes from the object ID. Raw -4095 sorts a phase event ahead of it, and
        // 8192, which is 2.0, sorts a reinforcement behind it.
        const int32_t keys[] = {68, -4095, 8192};
        EXPECT_EQ(event->GetOrderKey().GetRaw(), keys[static_cast<int32_t>(expected.key)]);
        objectID += 60;
    }
    // Create must return null here; the unique_ptr frees the object should a class make one after
    // all.
    for (int32_t abstractID : {126, 139})
        EXPECT_EQ(std::unique_ptr<CKepPersistent>(registry.GetClass(abstractID)->Create()), nullptr);
}
