/*
 * Checks the stored form of a task against bytes laid out by hand. TaskBytes writes the items for
 * a given data version, a task is loaded from them, and storing it at the same version must give
 * the same bytes again. Getters then show that the values reached the right members, and older
 * versions show which fields fall back to defaults.
 */
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// The newest layout TaskBytes knows; its version checks and this number have to move together when
// a field is added.
constexpr int32_t kCurrentVersion = 48;

class TaskStorageTest : public ::testing::Test {
protected:
    TaskStorageTest()
        : plan(fixture.Add<ScenMissionPlan>()), next(fixture.Add<ScenTask>()),
          assigner(fixture.AddForce(nullptr)), group(fixture.Add<ScenForceGroup>()) {}

    // The stored bytes of a task as a file of the data version lays them out, item by item, with
    // values unlike every default, the route's own form in place.
    std::string TaskBytes(int32_t version) {
        VersionedArchive bytes(version, nullptr);
        // A reference is stored as a class ID and an object ID, so the objects named here must be
        // in the database that the load is given.
        bytes.Byte(1).Reference(ScenMissionPlan::kClassID, plan->GetObjectID());
        bytes.Long(70000).Long(71000).Long(70500);
        bytes.NoReference().Reference(ScenTask::kClassID, next->GetObjectID());
        bytes.Byte(3).Long(69000).Long(4);
        bytes.Reference(ScenRealForce::kClassID, assigner->GetObjectID())
            .Reference(ScenForceGroup::kClassID, group->GetObjectID());
        bytes.Byte(3).Byte(2);
        // These two bytes sit in the middle of the record. Reading them from an older file would
        // shift every later item by two bytes. The copy is 9 where the type is 3, so a stored
        // value can be told from the default.
        if (version >= 48)
            bytes.Byte(9).Byte(1);
        // A count of two, then the points; the last one, (300, 400), is the task's location. The
        // three single points follow without a count.
        bytes.Long(2).Point(100, 200).Point(300, 400);
        bytes.Point(5, 6).Point(7, 8).Point(9, 10);
        bytes.NoReference();
        // The route: one path point and its statistics, a leader index list, the step under way.
        bytes.Long(1).Point(50, 60);
        for (int32_t statistic = 1; statistic <= 11; ++statistic)
            bytes.Long(statistic);
        bytes.Long(1).Short(3).Long(0).Long(0).Long(1).Point(50, 60).Long(100).Long(4096);
        bytes.NoReference().Byte(8).NoReference();
        if (version >= 43)
            bytes.Byte(1);
        bytes.Long(800).Long(600).Long(1234).Byte(0).Byte(0);
        bytes.Long(3000).Long(2000).Long(1000);
        bytes.Byte(2).Byte(1).Byte(2);
        if (version >= 41)
            bytes.Byte(1);
        bytes.NoReference().Long(3500).Long(640).Byte(1).Long(15).Byte(1);
        bytes.Long(1).Reference(ScenMissionPlan::kClassID, plan->GetObjectID()).Long(0);
        bytes.Byte(4).Byte(1);
        return bytes.GetBytes();
    }

    // Members are built in the order they are declared, so the fixture has to stand before the
    // pointers that the constructor fills from it.
    ScenarioFixture fixture;
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    ScenMissionPlan* plan;
    ScenTask* next;
    ScenRealForce* assigner;
    ScenForceGroup* group;
};
} // namespace

TEST_F(TaskStorageTest, EveryFieldReadsBackAndIsWrittenAgainByteForByte) {
    const std::string stored = TaskBytes(kCurrentVersion);
    ScenTask task;
    ASSERT_TRUE(LoadAtVersion(task, stored, kCurrentVersion, database));
    // Equal bytes alone would miss two fields of the same width swapped in both directions, which
    // is why the getters are asked as well.
    EXPECT_EQ(StoreAtVersion(task, kCurrentVersion, database), stored);
    EXPECT_EQ(task.GetMissionPlan(), plan);
    EXPECT_EQ(task.GetNextTask(), next);
    EXPECT_EQ(task.GetAssigner(), assigner);
    EXPECT_EQ(task.GetForceGroup(), group);
    EXPECT_EQ(task.GetObjectiveTime().GetMinutes(), 70500);
    EXPECT_EQ(task.GetTypeCopy(), 9);
    EXPECT_TRUE(task.GetRebuildBridge());
    EXPECT_EQ(task.GetLocation(), (KSPoint<int32_t>{300, 400}));
    EXPECT_EQ(task.GetThirdPoint(), (KSPoint<int32_t>{9, 10}));
    EXPECT_TRUE(task.FollowsSuperFormation());
    EXPECT_TRUE(task.GetArtyDirectSupportOnly());
    EXPECT_EQ(task.GetFireMissionTime().GetMinutes(), 15);
    EXPECT_EQ(task.GetBossPlans().front().Get(), plan);
    EXPECT_EQ(task.GetTaskClass(), ScenTask::kClassObjective);
    EXPECT_TRUE(task.GetCasualtyReported());
}

// Version 48 brought the type copy and the rebuild flag, 43 the follow flag, 41 the direct-support
// flag; older files give their defaults.
TEST_F(TaskStorageTest, OlderFilesGiveTheLaterFieldsTheirDefaults) {
    // Each version lies just below one that added something: 47 lacks the version 48 fields, 42
    // also the follow flag, and 40 all of them.
    for (const int32_t version : {47, 42, 40}) {
        ScenTask task;
        ASSERT_TRUE(LoadAtVersion(task, TaskBytes(version), version, database)) << version;
        EXPECT_EQ(task.GetTypeCopy(), task.GetTaskType()) << version;
        EXPECT_FALSE(task.GetRebuildBridge()) << version;
        EXPECT_EQ(task.FollowsSuperFormation(), version >= 43) << version;
        EXPECT_EQ(task.GetArtyDirectSupportOnly(), version >= 41) << version;
        // The priority is stored behind every field that depends on the version, so a right value
        // shows that none of them was read by mistake.
        EXPECT_EQ(task.GetPriority().GetRaw(), 3500) << version;
        EXPECT_EQ(StoreAtVersion(task, version, database), TaskBytes(version)) << version;
    }
}

// Codes are stored as single bytes; an empty objective is a single 4-byte 0.
TEST_F(TaskStorageTest, ATypeAbove255LosesItsHighBits) {
    ScenTask task;
    // 256 + 3 is 259, or 0x103; the single stored byte keeps 3, which is kTaskAttack.
    task.SetTaskType(256 + kTaskAttack);
    ScenTask loaded;
    ASSERT_TRUE(
        LoadAtVersion(loaded, StoreAtVersion(task, kCurrentVersion, database), kCurrentVersion, database));
    EXPECT_EQ(loaded.GetTaskType(), kTaskAttack);
    EXPECT_EQ(loaded.GetObjectiveObject(), nullptr);
}
