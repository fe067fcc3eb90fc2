/*
 * Loads objects from archive bytes at version 48 and requires storing them to give the same bytes
 * back. The withdrawals come first because the schedule's list names them by object ID and must
 * resolve to those same objects in the fixture's database. Deleting the schedule comes last, once
 * its contents are checked.
 */
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenWithdrawal.h"
#include "scenario/core/ScenWithdrawalSchedule.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

// Withdrawals are carried as they were read, and their schedule lets go of them without deleting
// them.
TEST(WithdrawalScheduleTest, WithdrawalsAndTheirScheduleReadBackUnchanged) {
    ScenarioFixture fixture;
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    ScenRealForce* force = fixture.AddForce(nullptr);
    auto* withdrawal = fixture.Add<ScenWithdrawal>();
    VersionedArchive stored(48, nullptr);
    // The order is the stored layout: force, point, then both times in minutes.
    stored.Reference(ScenRealForce::kClassID, force->GetObjectID()).Point(120, 340).Long(60000).Long(60010);
    ASSERT_TRUE(LoadAtVersion(*withdrawal, stored.GetBytes(), 48, database));
    EXPECT_EQ(withdrawal->GetForce(), force);
    EXPECT_EQ(withdrawal->GetPoint(), (KSPoint<int32_t>{120, 340}));
    EXPECT_EQ(withdrawal->GetFirstTime(), KSDateTime::FromMinutes(60000));
    EXPECT_EQ(withdrawal->GetSecondTime(), KSDateTime::FromMinutes(60010));
    EXPECT_EQ(StoreAtVersion(*withdrawal, 48, database), stored.GetBytes());

    auto* unset = fixture.Add<ScenWithdrawal>();
    // With no values set, the object's own first store serves as the expected bytes.
    const std::string unsetBytes = StoreAtVersion(*unset, 48, database);
    ASSERT_TRUE(LoadAtVersion(*unset, unsetBytes, 48, database));
    EXPECT_EQ(StoreAtVersion(*unset, 48, database), unsetBytes);

    auto* schedule = fixture.Add<ScenWithdrawalSchedule>();
    VersionedArchive list(48, nullptr);
    // The count leads the list and must match the references after it, here two.
    list.Long(2).Reference(ScenWithdrawal::kClassID, withdrawal->GetObjectID());
    list.Reference(ScenWithdrawal::kClassID, unset->GetObjectID());
    ASSERT_TRUE(LoadAtVersion(*schedule, list.GetBytes(), 48, database));
    ASSERT_EQ(schedule->GetWithdrawals().size(), 2U);
    EXPECT_EQ(schedule->GetWithdrawals()[0].Get(), withdrawal);
    EXPECT_EQ(StoreAtVersion(*schedule, 48, database), list.GetBytes());

    // Taken before the deletion, so the lookup needs no pointer that a cascading delete would
    // leave dangling.
    const int32_t id = withdrawal->GetObjectID();
    schedule->DeleteFromDatabase();
    EXPECT_TRUE(database->Find(ScenWithdrawal::kClassID, id, false).IsLive());
}
