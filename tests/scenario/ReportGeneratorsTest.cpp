/*
 * Checks the functions that turn an event of the game into a report for a player: the wording, the
 * codes, the place and the force it carries, and who receives it. SetUp builds two sides with a
 * human player each and gives every object a place or name of its own, so that a report shows
 * where its data came from. The table kGenerators holds one row for each kind of report and drives
 * two tests, one in which the reports arrive and one in which none may be made. The remaining
 * tests cover Hold tasks, finished tasks, reasons without a text and the report that goes to the
 * other side.
 */
#include "scenario/core/ReportGenerators.h"
#include "scenario/core/ScenCrossingPoint.h"
#include "scenario/core/ScenReport.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// The two crossing reports are expected to carry this point instead of the company's place.
const KSPoint<int32_t> kNoLocation(-1, -1);

// A company of the Axis player that reports to him, with an Attack task running for an hour and a
// mission whose objective is an Attack; the Coalition has a player too, and a rifle company.
class ReportGeneratorsTest : public ::testing::Test {
public:
    void SetUp() override {
        ScenRealForce* axisTop = fixture.GiveCommand(fixture.Axis(), 500);
        fixture.Axis().SetTopForce(axisTop);
        axisPlayer = fixture.GiveHumanPlayer(*axisTop, "Varga");
        ScenRealForce* coalitionTop = fixture.GiveCommand(fixture.Coalition(), 500);
        fixture.Coalition().SetTopForce(coalitionTop);
        coalitionPlayer = fixture.GiveHumanPlayer(*coalitionTop, "Hale");

        company = fixture.AddSideForce(fixture.Axis(), {2500, 4100});
        company->SetText2("2nd Company");
        // The command is the company's link to the player: the test that takes it away expects no
        // report at all.
        company->SetCommand(axisTop->GetCommand());
        company->SetReportsToPlayer(true);
        other = fixture.AddSideForce(fixture.Axis(), {2600, 4000});
        // The name has to differ from the company's, because the report of a disbanded force
        // quotes both.
        other->SetText2("3rd Company");

        task = fixture.AddTask(kTaskAttack, company);
        // Task, objective and company stand at three different places, so the location of a report
        // tells which of them it was taken from: an abandoned task is reported at the task, an
        // abandoned mission at its objective, a completed or failed one at the company.
        task->SetLocation({3000, 4500});
        // The tests set the clock to 30, when the task still runs, and to 60, when it is over.
        task->SetEndMinutes(ScenarioFixture::AtMinute(60));
        // The two task types differ on purpose: reports that say Attack must have taken the name
        // from the objective, not from the Move.
        mission = fixture.AddMissionPlan(kTaskAttack, kTaskMove);
        mission->GetObjectiveTask()->SetLocation({3200, 4700});

        EstabForce* rifles = fixture.AddTemplate({});
        // An enemy is reported by the name of its template, so the expected text says 'Rifle
        // Company'.
        rifles->SetName("Rifle Company");
        enemy = fixture.AddSideForce(fixture.Coalition(), {6000, 3000});
        enemy->SetEstabForce(rifles);
        crossing = fixture.Add<ScenCrossingPoint>();
        crossing->SetKind(ScenCrossingPoint::kKindMediumRoadBridge);
    }

    // The members are public because the lambdas in kGenerators stand outside the class and reach
    // them directly.
    SidesFixture fixture;
    ScenHumanPlayer* axisPlayer = nullptr;
    ScenHumanPlayer* coalitionPlayer = nullptr;
    ScenRealForce* company = nullptr;
    ScenRealForce* other = nullptr;
    ScenRealForce* enemy = nullptr;
    ScenTask* task = nullptr;
    ScenMissionPlan* mission = nullptr;
    ScenCrossingPoint* crossing = nullptr;
};

// One row of the table: a call that posts a report, and what that report must hold.
struct GeneratorCase {
    const char* name;
    // It takes the fixture as an argument because the table is built once, before any test has a
    // fixture.
    std::function<void(ReportGeneratorsTest&)> post;
    // Whether the report carries the company itself. Where this is false, as for a force destroyed
    // or surrendered, the report's force must be null and only the text names it.
    bool aboutTheForce;
    int32_t type;
    int32_t value;
    KSPoint<int32_t> location;
    // Compared character by character, odd spacing included: the enemy destroyed row has two
    // blanks after "Sir," and the routing row ends in one.
    const char* text;
    // Posted only while the force reports to the player.
    bool aboutOrders;
};

using Test = ReportGeneratorsTest;

// Type and value do not always tell two reports apart: a completed and a failed mission both have
// 12 and 2, and bunkered down and withdrawn both have 10 and 0. There the text alone shows that
// the right one was posted.
const GeneratorCase kGenerators[] = {
    {"reinforcement",
     [](Test& t) { ReportReinforcementArrived(t.company); },
     true,
     5,
     1,
     {2500, 4100},
     "Sir, Reinforcement '2nd Company' has arrived.",
     false},
    {"task abandoned",
     [](Test& t) { ReportTaskAbandoned(t.company, t.task, kAbandonNoValidRoute); },
     true,
     7,
     2,
     {3000, 4500},
     "Sir, '2nd Company' has abandoned its Attack task - no valid route!",
     true},
    {"mission completed",
     [](Test& t) { ReportMissionResult(t.company, t.mission, false); },
     true,
     12,
     2,
     {2500, 4100},
     "Sir, '2nd Company' has successfully completed its Attack mission.",
     true},
    {"mission failed",
     [](Test& t) { ReportMissionResult(t.company, t.mission, true); },
     true,
     12,
     2,
     {2500, 4100},
     "Sir, '2nd Company' has failed to complete its Attack mission.",
     true},
    {"mission abandoned",
     [](Test& t) { ReportMissionAbandoned(t.company, t.mission, kAbandonBridgeBlown); },
     true,
     13,
     1,
     {3200, 4700},
     "Sir, '2nd Company' has abandoned its Attack mission- bridge blown!",
     true},
    {"bunkered down",
     [](Test& t) { ReportBunkeredDown(t.company); },
     true,
     10,
     0,
     {2500, 4100},
     "Sir, '2nd Company' has temporarily bunkered down.",
     true},
    {"withdrawn",
     [](Test& t) { ReportWithdrawn(t.company); },
     true,
     10,
     0,
     {2500, 4100},
     "Sir, '2nd Company' has temporarily withdrawn.",
     true},
    {"surrendered",
     [](Test& t) { ReportForceSurrendered(t.company); },
     false,
     3,
     0,
     {2500, 4100},
     "Sir, I regret to inform you that '2nd Company' has surrendered!",
     false},
    {"destroyed",
     [](Test& t) { ReportForceDestroyed(t.company); },
     false,
     3,
     0,
     {2500, 4100},
     "Sir, I regret to inform you that '2nd Company' has been destroyed.",
     false},
    {"disbanded",
     [](Test& t) { ReportForceDisbanded(t.company, t.other); },
     false,
     23,
     0,
     {2500, 4100},
     "Sir, '2nd Company' has been disbanded. Merged with '3rd Company'.",
     false},
    {"enemy destroyed",
     [](Test& t) { ReportEnemyDestroyed(t.company, t.enemy); },
     false,
     3,
     1,
     {6000, 3000},
     "Sir,  '2nd Company' has destroyed the enemy 'Rifle Company' unit.",
     false},
    {"by air strike",
     [](Test& t) { ReportDestroyedByAirStrike(t.company); },
     false,
     3,
     1,
     {2500, 4100},
     "Sir, I regret to inform you that '2nd Company' has been destroyed by an air strike",
     false},
    {"by bombardment",
     [](Test& t) { ReportDestroyedByBombardment(t.company); },
     false,
     3,
     0,
     {2500, 4100},
     "Sir, I regret to inform you that '2nd Company' has been destroyed during a bombardment.",
     false},
    {"by demolition",
     [](Test& t) { ReportDestroyedByDemolition(t.company); },
     false,
     3,
     0,
     {2500, 4100},
     "Sir, I regret to inform you that '2nd Company' has been destroyed during a demolition.",
     false},
    {"reformed",
     [](Test& t) { ReportForceReformed(t.company); },
     false,
     3,
     0,
     {2500, 4100},
     "Sir, '2nd Company' was destroyed but has been reformed.",
     false},
    {"crossing blown", [](Test& t) { ReportCrossingBlown(t.company, t.crossing); }, false, 15, 0, kNoLocation,
     "Sir, the 'Medium Road Bridge' has been blown.", false},
    {"blow failed", [](Test& t) { ReportCrossingBlowFailed(t.company, t.crossing); }, false, 16, 0,
     kNoLocation, "Sir, 2nd Company has failed to blow the Medium Road Bridge.", false},
    {"casualty threshold",
     [](Test& t) { ReportCasualtyThreshold(t.company, t.task); },
     true,
     20,
     1,
     {2500, 4100},
     "Sir, '2nd Company' has exceeded the casualty threshold for its Attack task.",
     true},
    {"routing",
     [](Test& t) { ReportRouting(t.company); },
     true,
     21,
     0,
     {2500, 4100},
     "Sir, 2nd Company has broken and is Routing! ",
     false},
};
} // namespace

// Every generator's text, type, value, place and force, posted to the force's own player, stored
// as a report dated now; those about the force's orders only while it reports to the player.
TEST_F(ReportGeneratorsTest, EachGeneratorPostsItsReportToTheForcesPlayer) {
    // Minute 30 lies before the end of the task at 60; once the task is over, the casualty
    // threshold row would post nothing.
    fixture.SetNow(30);
    for (const GeneratorCase& expected : kGenerators) {
        SCOPED_TRACE(expected.name);
        // The previous row ended with this switched off.
        company->SetReportsToPlayer(true);
        // A new log for each row starts the count at zero, while the player's own list of reports
        // keeps growing; that is why the stored report is read from its back.
        ReportLog log(*axisPlayer);
        expected.post(*this);
        // Stops the test here if nothing was posted, since the next line reads the first entry.
        ASSERT_EQ(log.reports.size(), 1U);
        const PostedReport& report = log.reports[0];
        EXPECT_EQ(report.text, expected.text);
        EXPECT_EQ(report.type, expected.type);
        EXPECT_EQ(report.value, expected.value);
        EXPECT_EQ(report.location, expected.location);
        EXPECT_EQ(report.force, expected.aboutTheForce ? company : nullptr);
        const ScenReport* stored = axisPlayer->GetReports().back().Get();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetPlayer(), axisPlayer);
        EXPECT_EQ(stored->GetTime(), ScenarioFixture::AtMinute(30));

        company->SetReportsToPlayer(false);
        expected.post(*this);
        // The second call adds a report only where the row is not about orders: the count goes
        // from 1 to 2 for a destroyed force but stays at 1 for an abandoned task.
        EXPECT_EQ(log.reports.size(), expected.aboutOrders ? 1U : 2U);
    }
}

TEST_F(ReportGeneratorsTest, NothingGoesToAComputerPlayerOrForNothing) {
    // Counts the report objects in the database rather than using a log, so a report made without
    // reaching a player would be noticed too.
    const int32_t reportsBefore = fixture.GetScenarioDatabase().GetObjectCount(ScenReport::kClassID);
    // Without a command the company has no human player to report to.
    company->SetCommand(nullptr);
    for (const GeneratorCase& expected : kGenerators) {
        SCOPED_TRACE(expected.name);
        expected.post(*this);
    }
    // The generators also have to accept a missing task, mission, crossing, enemy or force and
    // make nothing of it.
    ReportTaskAbandoned(other, nullptr, kAbandonNoEnemy);
    ReportMissionResult(other, nullptr, false);
    ReportCrossingBlown(other, nullptr);
    ReportEnemyDestroyed(other, nullptr);
    ReportRouting(nullptr);
    EXPECT_EQ(fixture.GetScenarioDatabase().GetObjectCount(ScenReport::kClassID), reportsBefore);
}

// A Hold never makes a report, whatever the reason; nor a task over by now.
TEST_F(ReportGeneratorsTest, HoldsAndFinishedTasksAreNotReported) {
    ReportLog log(*axisPlayer);
    ScenTask* hold = fixture.AddTask(kTaskHold, company);
    ReportTaskAbandoned(company, hold, kAbandonLackOfTime);
    ReportCasualtyThreshold(company, hold);
    // Both task types are Hold, so it makes no difference which of them the generator looks at.
    ScenMissionPlan* holding = fixture.AddMissionPlan(kTaskHold, kTaskHold);
    ReportMissionResult(company, holding, true);
    ReportMissionAbandoned(company, holding, kAbandonLackOfTime);
    // The task ends at minute 60, and that minute already counts as over: the call that posts a
    // report at minute 30 posts none now.
    fixture.SetNow(60);
    ReportCasualtyThreshold(company, task);
    EXPECT_TRUE(log.reports.empty());
}

// Reasons without a text leave the task text ending in " task " and the mission's in " mission",
// among them whatever a damaged file's reason byte holds above the table.
TEST_F(ReportGeneratorsTest, ReasonsWithoutATextAddNothing) {
    // The lookup has to take any number: 200 and 255 lie above the table, -1 below it, and the
    // others are numbers that have no text.
    for (const int32_t reason : {0, 6, 9, 19, 21, 23, 200, 255, -1}) {
        SCOPED_TRACE(reason);
        EXPECT_EQ(GetAbandonReasonText(reason), "");
    }
    ReportLog log(*axisPlayer);
    ReportTaskAbandoned(company, task, 6);
    ReportMissionAbandoned(company, mission, 21);
    // A reason without a text shortens the report but does not hold it back.
    ASSERT_EQ(log.reports.size(), 2U);
    EXPECT_EQ(log.reports[0].text, "Sir, '2nd Company' has abandoned its Attack task ");
    EXPECT_EQ(log.reports[1].text, "Sir, '2nd Company' has abandoned its Attack mission");
    // The texts begin with the dash and no blank. The task report brings a blank of its own, as in
    // "task - no valid route!", and the mission report has none, as in "mission- bridge blown!".
    // Those two texts are checked through the rows of kGenerators.
    const std::pair<int32_t, const char*> texts[] = {
        {2, "- out of range!"},      {3, "- no capability!"},
        {4, "- lack of time!"},      {10, "- boss is replanning!"},
        {11, "- morale failure!"},   {12, "- bad weather!"},
        {13, "- no enemy!"},         {14, "- enemy already under attack!"},
        {15, "- no line of sight!"}, {16, "- scared!"},
        {17, "- not interested!"},   {18, "- resting!"},
        {22, "- not feasible!"},
    };
    for (const auto& [reason, text] : texts)
        EXPECT_EQ(GetAbandonReasonText(reason), text) << reason;
}

// The enemy's surrender goes to the other side's player.
TEST_F(ReportGeneratorsTest, AnEnemySurrenderIsToldToTheOtherSide) {
    // Both players are listened to, so the test also shows that the side which lost the company
    // hears nothing.
    ReportLog toAxis(*axisPlayer);
    ReportLog toCoalition(*coalitionPlayer);
    ReportEnemySurrendered(company);
    EXPECT_TRUE(toAxis.reports.empty());
    ASSERT_EQ(toCoalition.reports.size(), 1U);
    EXPECT_EQ(toCoalition.reports[0].text, "Sir, The enemy unit '2nd Company' has surrendered en masse!");
    EXPECT_EQ(toCoalition.reports[0].type, 3);
    // Type 3 with value 1 is also what the report of a destroyed enemy carries.
    EXPECT_EQ(toCoalition.reports[0].value, 1);
    EXPECT_EQ(toCoalition.reports[0].location, KSPoint<int32_t>(2500, 4100));
    // The other side is told the name and the place, but the report does not carry the force
    // itself.
    EXPECT_EQ(toCoalition.reports[0].force, nullptr);
}
