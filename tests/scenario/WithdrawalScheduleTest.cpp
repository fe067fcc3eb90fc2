#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWithdrawal.h"
#include "scenario/core/ScenWithdrawalSchedule.h"
#include "tests/fixtures/ReopenedDatabase.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

// Withdrawals are carried data: a scenario saves and loads its sides' schedules unchanged, a
// withdrawal whose force and times were never set included.
TEST(WithdrawalSchedule, ASideKeepsItsSchedulesThroughSavingAndLoading) {
    SidesFixture fixture;
    ScenRealForce* force = fixture.AddSideForce(fixture.Axis(), {500, 500});
    auto* timed = fixture.Add<ScenWithdrawal>();
    timed->SetForce(force);
    timed->SetPoint({1200, 800});
    timed->SetTimes(ScenarioFixture::AtMinute(120), ScenarioFixture::AtMinute(240));
    auto* untimed = fixture.Add<ScenWithdrawal>();
    auto* schedule = fixture.Add<ScenWithdrawalSchedule>();
    schedule->AddWithdrawal(timed);
    schedule->AddWithdrawal(untimed);
    fixture.Axis().AddWithdrawalSchedule(fixture.Add<ScenWithdrawalSchedule>());
    fixture.Axis().AddWithdrawalSchedule(schedule);
    fixture.Axis().SetCurrentWithdrawalSchedule(schedule);

    ReopenedDatabase reopened(fixture.GetScenarioDatabase());
    const ScenSide* side = reopened.Load(&fixture.Axis());
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->GetWithdrawalSchedules().size(), 2U);
    EXPECT_TRUE(side->GetWithdrawalSchedules()[0]->GetWithdrawals().empty());
    const ScenWithdrawalSchedule* loaded = side->GetCurrentWithdrawalSchedule();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetObjectID(), schedule->GetObjectID());
    ASSERT_EQ(loaded->GetWithdrawals().size(), 2U);
    const ScenWithdrawal* first = loaded->GetWithdrawals()[0].Get();
    ASSERT_NE(first->GetForce(), nullptr);
    EXPECT_EQ(first->GetForce()->GetObjectID(), force->GetObjectID());
    EXPECT_EQ(first->GetPoint(), KSPoint<int32_t>(1200, 800));
    EXPECT_EQ(first->GetFirstTime(), ScenarioFixture::AtMinute(120));
    EXPECT_EQ(first->GetSecondTime(), ScenarioFixture::AtMinute(240));
    const ScenWithdrawal* second = loaded->GetWithdrawals()[1].Get();
    EXPECT_EQ(second->GetForce(), nullptr);
    EXPECT_EQ(second->GetPoint(), kNullLocation);
    EXPECT_EQ(second->GetFirstTime(), KSDateTime());
    EXPECT_EQ(second->GetSecondTime(), KSDateTime());
}
