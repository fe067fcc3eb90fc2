/*
 * Checks how an objective scores for its side as the minutes pass, and how the side finds,
 * removes, reports and stores its objectives. AddCondition puts a defender with a defend task on
 * an Axis objective, ObjectiveHeld switches the defenders between good order and rout, and Play
 * moves the clock while the side updates its conditions. The results are then read from the
 * condition, the side or a report log. The holding state has to be set before the minutes in which
 * it should count. The storage test works without a side and compares archive bytes.
 */
#include "persistence/CKepStreamArchive.h"
#include "scenario/core/ScenReport.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/core/SideReportGenerators.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Whether the objectives' defenders hold them: a defender standing on its objective holds it in
// good order and gives it up routing.
class ObjectiveHeld {
public:
    // A new defender takes the current state at once, so one added after Set behaves like those
    // already listed. The pointers are not owned here.
    void Add(ScenRealForce* defender) {
        m_defenders.push_back(defender);
        defender->SetRoutStatus(m_routStatus);
    }
    // This changes the defenders alone. Holding is judged in the side's update, so the tests play
    // at least one minute after it before they read a condition.
    void Set(bool held) {
        m_routStatus = held ? kRoutNormal : kRoutRouting;
        for (ScenRealForce* defender : m_defenders)
            defender->SetRoutStatus(m_routStatus);
    }

private:
    std::vector<ScenRealForce*> m_defenders;
    // Objectives start out lost, so a test that wants them held has to call Set(true).
    int32_t m_routStatus = kRoutRouting;
};

class VictoryConditionTest : public testing::Test {
protected:
    // The objective's task starts at minute 10, scores from minute 20 and ends at minute 30.
    static constexpr int32_t kStart = 10;
    static constexpr int32_t kObjectiveTime = 20;
    static constexpr int32_t kEnd = 30;

    // The defender stands where its task is, so its rout status alone decides whether the
    // objective is held. The condition is linked to the side and also added to the side's list,
    // because the updates run over that list.
    ScenVictoryCondition* AddCondition(int32_t bonus, int32_t pointsPerMinute) {
        ScenRealForce* defender = fixture.AddSideForce(axis, {2000, 2000});
        held.Add(defender);
        ScenTask* task = fixture.AddTask(kTaskDefend, defender);
        task->SetLocation(defender->GetLocation());
        task->SetStartMinutes(SidesFixture::AtMinute(kStart));
        task->SetHHourMinutes(SidesFixture::AtMinute(kObjectiveTime));
        task->SetEndMinutes(SidesFixture::AtMinute(kEnd));
        auto* condition = fixture.Add<ScenVictoryCondition>();
        condition->SetTask(task);
        condition->SetSide(&axis);
        condition->SetBonus(bonus);
        condition->SetPointsPerMinute(pointsPerMinute);
        axis.AddVictoryCondition(condition);
        return condition;
    }

    // The side's minute passes from one minute to another, both included.
    void Play(int32_t from, int32_t to) {
        // Nothing is reset between calls. A test can go on where it stopped, go back to minute 0
        // for a second objective, or run one minute twice.
        for (int32_t minute = from; minute <= to; ++minute) {
            fixture.SetNow(minute);
            axis.UpdateVictoryConditions();
        }
    }

    // The fixture has to stay declared before axis, which refers to a side inside it, since
    // members are initialised in the order of their declaration.
    SidesFixture fixture;
    ScenSide& axis = fixture.Axis();
    ObjectiveHeld held;
};

// A condition's stored form written by hand: no side, no task, then the fields.
std::string StoredCondition(int32_t bonus, int32_t pointsPerMinute, uint8_t heldNow, uint8_t achieved,
                            int32_t minutesHeld, std::string name, std::string description) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    int32_t none = 0;
    // A zero in both link fields reads back as null pointers, so neither a side nor a task has to
    // exist.
    archive.SerializeLong(none);
    archive.SerializeLong(none);
    archive.SerializeLong(bonus);
    archive.SerializeLong(pointsPerMinute);
    // The flags take a byte each between fields written as longs. Width and order have to match
    // Serialize, or every later field is read from the wrong place.
    archive.SerializeByte(heldNow);
    archive.SerializeByte(achieved);
    archive.SerializeLong(minutesHeld);
    archive.SerializeString(name);
    archive.SerializeString(description);
    return stream.str();
}

void Read(ScenVictoryCondition& condition, const std::string& bytes) {
    std::istringstream stream(bytes, std::ios::binary);
    CKepStreamReadArchive archive(stream);
    // Serialize handles both directions and the kind of archive decides which. That lets one
    // hand-written byte string check the reading and the writing.
    condition.Serialize(archive);
}

std::string Write(ScenVictoryCondition& condition) {
    std::ostringstream stream(std::ios::binary);
    CKepStreamWriteArchive archive(stream);
    condition.Serialize(archive);
    return stream.str();
}
} // namespace

TEST_F(VictoryConditionTest, HeldThroughItsWindowTheObjectiveScoresEveryMinuteAndTheBonus) {
    ScenVictoryCondition* condition = AddCondition(50, 3);
    held.Set(true);
    // Minutes 20 to 30 are eleven, so 11 * 3 = 33 points, and the bonus of 50 makes 83. The
    // maximum is 10 * 3 = 30, so the points so far can pass it by one minute's worth. Playing on
    // to 40 shows that later minutes add nothing.
    Play(0, 40);
    // From the objective time to the end, both included; the maximum counts one minute less.
    EXPECT_EQ(condition->GetMinutesHeld(), KSDuration(kEnd - kObjectiveTime + 1));
    EXPECT_EQ(condition->GetMaxPoints(), 30);
    EXPECT_TRUE(condition->IsAchieved());
    EXPECT_EQ(condition->GetPointsSoFar(), 33);
    EXPECT_EQ(condition->GetAchievedBonus(), 50);
    EXPECT_EQ(condition->GetFinalPoints(), 83);
    EXPECT_EQ(condition->GetCurrentPoints(), 83);
    EXPECT_EQ(axis.GetObjectivePointsEarned(), 83);
    EXPECT_EQ(axis.GetObjectivePointsHeld(), 83);
}

TEST_F(VictoryConditionTest, TheCheckRunsFromAMinuteBeforeTheStartToAMinuteAfterTheEnd) {
    ScenVictoryCondition* condition = AddCondition(50, 3);
    held.Set(true);
    // This stops at minute 8, the last one without a check. Minute 9 then has to set both the flag
    // and the marker, although the task starts at 10.
    Play(0, kStart - 2);
    EXPECT_FALSE(condition->IsHeldNow());
    EXPECT_EQ(condition->GetHeldMarker(), 0);
    Play(kStart - 1, kStart - 1);
    EXPECT_TRUE(condition->IsHeldNow());
    EXPECT_EQ(condition->GetHeldMarker(), ScenVictoryCondition::kHeldMarker);
    Play(kStart, kEnd + 1);
    // The rout comes after minute 31, the last check, so minutes 32 to 35 must leave the held flag
    // and the change counter alone.
    held.Set(false);
    const int32_t changes = condition->GetChangeCounter();
    Play(kEnd + 2, kEnd + 5);
    EXPECT_TRUE(condition->IsHeldNow());
    EXPECT_EQ(condition->GetChangeCounter(), changes);
}

TEST_F(VictoryConditionTest, TheBonusGoesByTheMinuteAfterTheEndAlone) {
    // With no points per minute the final points are the bonus or nothing. Held from 0 to 30 but
    // lost at 31, this objective ends with 0.
    ScenVictoryCondition* lostAtTheEnd = AddCondition(50, 0);
    held.Set(true);
    Play(0, kEnd);
    held.Set(false);
    Play(kEnd + 1, kEnd + 1);
    EXPECT_FALSE(lostAtTheEnd->IsAchieved());
    EXPECT_EQ(lostAtTheEnd->GetFinalPoints(), 0);

    ScenVictoryCondition* takenAtTheEnd = AddCondition(50, 0);
    // The clock goes back to minute 0 for the second objective. It is lost up to minute 30 and
    // taken at 31, which is enough for the whole bonus.
    Play(0, kEnd);
    held.Set(true);
    Play(kEnd + 1, kEnd + 1);
    EXPECT_TRUE(takenAtTheEnd->IsAchieved());
    // Achieved stays achieved; only held objectives count now.
    held.Set(false);
    Play(kEnd + 1, kEnd + 1);
    EXPECT_TRUE(takenAtTheEnd->IsAchieved());
    EXPECT_EQ(takenAtTheEnd->GetFinalPoints(), 50);
    EXPECT_EQ(takenAtTheEnd->GetCurrentPoints(), 0);
}

TEST_F(VictoryConditionTest, TheScenariosFirstMinuteDoesNotScore) {
    ScenVictoryCondition* condition = AddCondition(0, 1);
    // With start and objective time both at 0, minute 0 lies inside the scoring window. It still
    // sets the held flag but adds no minute, so after minutes 1 to 5 the count is 5 and not 6.
    condition->GetTask()->SetStartMinutes(SidesFixture::AtMinute(0));
    condition->GetTask()->SetHHourMinutes(SidesFixture::AtMinute(0));
    held.Set(true);
    Play(0, 0);
    EXPECT_TRUE(condition->IsHeldNow());
    EXPECT_EQ(condition->GetMinutesHeld(), KSDuration(0));
    Play(1, 5);
    EXPECT_EQ(condition->GetMinutesHeld(), KSDuration(5));
}

TEST_F(VictoryConditionTest, TheCommandsPlayerHearsWhenAnObjectiveIsTakenOrLost) {
    ScenRealForce* command = fixture.GiveCommand(axis, 100);
    ReportLog toPlayer(*fixture.GiveHumanPlayer(*command, "Rommel"));
    ScenVictoryCondition* condition = AddCondition(50, 0);
    condition->SetName("Hill 112");
    condition->GetTask()->SetLocation({2500, 1500});
    // The defender moves together with its task, as it must stand on the objective to hold it.
    condition->GetTask()->GetSubjectForce()->SetLocation({2500, 1500});
    held.Set(true);
    // The objective is taken at minute 10 while the command does not yet report to the player.
    // That message is not made up for later, so the log begins with the loss at minute 12.
    Play(kStart, kStart + 1);
    EXPECT_TRUE(toPlayer.reports.empty());
    command->SetReportsToPlayer(true);
    held.Set(false);
    Play(kStart + 2, kStart + 2);
    held.Set(true);
    // Two minutes pass but one report comes: the objective is retaken at 13, and at 14 nothing
    // changes.
    Play(kStart + 3, kStart + 4);
    ASSERT_EQ(toPlayer.reports.size(), 2U);
    EXPECT_EQ(toPlayer.reports[0].text, "Sir, we have lost the 'Hill 112' objective.");
    EXPECT_EQ(toPlayer.reports[1].text, "Sir, we have achieved the 'Hill 112' objective.");
    for (const PostedReport& report : toPlayer.reports) {
        EXPECT_EQ(report.force, command);
        EXPECT_EQ(report.type, kReportObjective);
        EXPECT_EQ(report.value, 2);
        EXPECT_EQ(report.location, KSPoint<int32_t>(2500, 1500));
    }
}

TEST_F(VictoryConditionTest, WithoutPointsAnObjectiveOnlyFollowsTheDoctrine) {
    ScenRealForce* command = fixture.GiveCommand(axis, 100);
    command->SetReportsToPlayer(true);
    ReportLog toPlayer(*fixture.GiveHumanPlayer(*command, "Rommel"));
    ScenVictoryCondition* condition = AddCondition(0, 0);
    // The command does report to the player here, so the empty log comes from the missing points.
    // The held flag is still kept up to date, while minutes and achievement stay untouched.
    held.Set(true);
    Play(0, 40);
    EXPECT_TRUE(toPlayer.reports.empty());
    EXPECT_TRUE(condition->IsHeldNow());
    EXPECT_FALSE(condition->IsAchieved());
    EXPECT_EQ(condition->GetMinutesHeld(), KSDuration(0));
    EXPECT_EQ(condition->GetFinalPoints(), 0);
    EXPECT_EQ(condition->GetCurrentPoints(), 0);
    EXPECT_FALSE(axis.HasScoringObjective(condition->GetTask()));
}

TEST_F(VictoryConditionTest, AnObjectiveWithoutTaskGroupOrHeadForceIsPassedOver) {
    ScenVictoryCondition* withoutHead = AddCondition(10, 1);
    ScenVictoryCondition* withoutGroup = AddCondition(10, 1);
    ScenVictoryCondition* withoutTask = AddCondition(10, 1);
    held.Set(true);
    // One minute in good order marks all three as held. Each then loses a different link of the
    // chain from condition to task, group and head force.
    Play(kStart, kStart);
    withoutHead->GetTask()->GetForceGroup()->Clear();
    withoutGroup->GetTask()->SetForceGroup(nullptr);
    withoutTask->SetTask(nullptr);
    // A check that still reached the defenders would now clear the flags. They stay set, which
    // shows that the conditions were skipped and not judged lost.
    held.Set(false);
    const int32_t changes = withoutHead->GetChangeCounter();
    Play(kStart + 1, kEnd + 1);
    for (const ScenVictoryCondition* condition : {withoutHead, withoutGroup, withoutTask}) {
        EXPECT_TRUE(condition->IsHeldNow());
        EXPECT_EQ(condition->GetMinutesHeld(), KSDuration(0));
    }
    EXPECT_EQ(withoutHead->GetChangeCounter(), changes);
    EXPECT_EQ(withoutTask->GetMaxPoints(), 0);
    EXPECT_EQ(withoutTask->GetObjectiveRadius(), 0);
    // Held now, each still counts its bonus as held.
    EXPECT_EQ(axis.GetObjectivePointsHeld(), 30);
    EXPECT_EQ(axis.GetObjectivePointsEarned(), 0);
}

TEST_F(VictoryConditionTest, TheSideFindsTheLastObjectiveOfATask) {
    ScenVictoryCondition* first = AddCondition(0, 0);
    auto* second = fixture.Add<ScenVictoryCondition>();
    // Both conditions share one task, and the one added last wins in the lookups of the side and
    // of the task. It scores through its single point per minute, while the first has no points.
    second->SetTask(first->GetTask());
    second->SetPointsPerMinute(1);
    axis.AddVictoryCondition(second);
    ScenTask* task = first->GetTask();
    EXPECT_EQ(axis.FindVictoryCondition(task), second);
    EXPECT_TRUE(axis.HasScoringObjective(task));
    EXPECT_EQ(task->FindVictoryCondition(), second);

    // A bonus of -1 cancels the 1 point per minute, so nothing is left to score. The largest bonus
    // plus 1 no longer fits 32 bits, and a wrapped, negative sum must not make the objective look
    // worthless.
    second->SetBonus(-1);
    EXPECT_FALSE(axis.HasScoringObjective(task));
    second->SetBonus(std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(axis.HasScoringObjective(task));
    EXPECT_EQ(axis.FindVictoryCondition(fixture.AddTask(kTaskDefend)), nullptr);
    EXPECT_FALSE(axis.HasScoringObjective(nullptr));
}

TEST_F(VictoryConditionTest, RemovingAnObjectiveKeepsTheOrderOfTheRest) {
    ScenVictoryCondition* first = AddCondition(1, 0);
    ScenVictoryCondition* second = AddCondition(2, 0);
    ScenVictoryCondition* third = AddCondition(3, 0);
    axis.RemoveVictoryCondition(second);
    EXPECT_EQ(second->GetSide(), nullptr);
    ASSERT_EQ(axis.GetVictoryConditions().size(), 2u);
    EXPECT_EQ(axis.GetVictoryConditions()[0].Get(), first);
    EXPECT_EQ(axis.GetVictoryConditions()[1].Get(), third);

    const int32_t changes = axis.GetChangeCounter();
    // The condition is no longer in the Axis list and now belongs to the other side. Removing it
    // from the Axis again must neither clear that link nor count as a change.
    second->SetSide(&fixture.Coalition());
    axis.RemoveVictoryCondition(second);
    EXPECT_EQ(second->GetSide(), &fixture.Coalition());
    EXPECT_EQ(axis.GetChangeCounter(), changes);

    // The ID is read first because the condition must not be used after Delete, which takes it out
    // of both the side's list and the database.
    const int32_t thirdID = third->GetObjectID();
    third->Delete();
    ASSERT_EQ(axis.GetVictoryConditions().size(), 1u);
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenVictoryCondition::kClassID, thirdID), nullptr);
}

TEST_F(VictoryConditionTest, HeldObjectivesScoreTheSecondRatioOnly) {
    // Both sides need a command with men, or the ratios would be fixed at nothing or full instead
    // of coming from the points.
    fixture.GiveCommand(axis, 100);
    fixture.GiveCommand(fixture.Coalition(), 100);
    axis.SetExplicitMaximum(200);
    AddCondition(60, 2);
    held.Set(true);
    Play(kStart, kObjectiveTime + 9);
    // Ten minutes held: 20 points earned; with the bonus 80 held.
    EXPECT_EQ(axis.GetObjectivePointsEarned(), 20);
    EXPECT_EQ(axis.GetObjectivePointsHeld(), 80);
    // Of the maximum of 200, 20 points are 10 percent and 80 are 40. Integer division turns these
    // into raw 409 and 1638, and the percent follows the first ratio.
    const ScenSide::VictoryRatios ratios = axis.ComputeVictoryRatios();
    EXPECT_EQ(ratios.percent, 10);
    EXPECT_EQ(ratios.ratio.GetRaw(), 10 * 4096 / 100);
    EXPECT_EQ(ratios.secondRatio.GetRaw(), 40 * 4096 / 100);
}

TEST(VictoryConditionStorageTest, FieldsGoInTheirOrderAndPlaceholderNamesAreDropped) {
    const std::string bytes = StoredCondition(40, 2, 1, 1, 17, "Hill 112", "Take the hill.");
    ScenVictoryCondition condition;
    Read(condition, bytes);
    EXPECT_EQ(condition.GetSide(), nullptr);
    EXPECT_EQ(condition.GetTask(), nullptr);
    EXPECT_EQ(condition.GetBonus(), 40);
    EXPECT_EQ(condition.GetPointsPerMinute(), 2);
    EXPECT_TRUE(condition.IsHeldNow());
    EXPECT_TRUE(condition.IsAchieved());
    EXPECT_EQ(condition.GetMinutesHeld(), KSDuration(17));
    EXPECT_EQ(condition.GetName(), "Hill 112");
    EXPECT_EQ(condition.GetText2(), "Take the hill.");
    EXPECT_EQ(Write(condition), bytes);

    for (const char* placeholder : {"X", "No Objective description provided."}) {
        SCOPED_TRACE(placeholder);
        ScenVictoryCondition named;
        Read(named, StoredCondition(0, 0, 0, 0, 0, placeholder, "D"));
        EXPECT_EQ(named.GetName(), "");
        EXPECT_EQ(named.GetText2(), "D");
    }
    // The whole name has to match a placeholder, so "XY" is kept, and a description of "X" is kept
    // as well.
    ScenVictoryCondition shortName;
    Read(shortName, StoredCondition(0, 0, 0, 0, 0, "XY", "X"));
    EXPECT_EQ(shortName.GetName(), "XY");
    EXPECT_EQ(shortName.GetText2(), "X");
}
