#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

namespace {
// A company of a human player that reports to the player, with an Attack task running for an hour.
class ReportGeneratorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        force = fixture.AddForce(fixture.AddTemplate({}), 100);
        force->SetText2("2nd Company");
        force->SetLocation({2500, 4100});
        force->SetReportsToPlayer(true);
        player = fixture.Add<ScenHumanPlayer>();
        auto* command = fixture.Add<ScenCommand>();
        command->SetPlayer(player);
        force->SetCommand(command);
        task = fixture.AddTask(kTaskAttack, force);
        task->SetEndMinutes(ScenarioFixture::AtMinute(60));
    }

    ScenarioFixture fixture;
    ScenRealForce* force = nullptr;
    ScenHumanPlayer* player = nullptr;
    ScenTask* task = nullptr;
};
} // namespace

TEST_F(ReportGeneratorsTest, CasualtyThresholdTellsThePlayerWhichTask) {
    ReportLog log(*player);
    ReportCasualtyThreshold(*force, *task);
    ASSERT_EQ(log.reports.size(), 1u);
    const PostedReport& report = log.reports[0];
    EXPECT_EQ(report.text, "Sir, '2nd Company' has exceeded the casualty threshold for its Attack task.");
    EXPECT_EQ(report.type, 20);
    EXPECT_EQ(report.value, 1);
    EXPECT_EQ(report.force, force);
    EXPECT_EQ(report.location, KSPoint<int32_t>(2500, 4100));
}

// Nothing for a Hold task, a force that does not report to the player, a task already over, or a
// force without a human player.
TEST_F(ReportGeneratorsTest, CasualtyThresholdIsNotReportedWhereItDoesNotMatter) {
    ReportLog log(*player);
    task->SetTaskType(kTaskHold);
    ReportCasualtyThreshold(*force, *task);
    task->SetTaskType(kTaskAttack);

    force->SetReportsToPlayer(false);
    ReportCasualtyThreshold(*force, *task);
    force->SetReportsToPlayer(true);

    fixture.SetNow(60);
    ReportCasualtyThreshold(*force, *task);
    fixture.SetNow(59);

    force->SetCommand(nullptr);
    ReportCasualtyThreshold(*force, *task);
    EXPECT_TRUE(log.reports.empty());
}
