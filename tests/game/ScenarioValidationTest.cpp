/*
 * Checks which faults keep a scenario from being played and how they are worded. The fixture holds
 * a sample battle that passes, and a test spoils one thing in it, then compares the whole list of
 * problems, so an unexpected extra one fails as surely as a missing one. The last test goes
 * through CheckFileKind, which throws the same problems joined into a single message.
 */
#include "game/ScenarioValidation.h"
#include "game/GameStartupException.h"
#include "game/ScenarioVersion.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/SampleBattleFixture.h"

#include <gtest/gtest.h>

namespace {

class ScenarioValidationTest : public ::testing::Test {
protected:
    ScenarioValidationTest() {
        ScenarioVersion().Write(m_battle.GetScenarioDatabase());
        m_side = m_battle.GetRoot().GetSides()[0].Get();
        m_task = m_side->GetTasks()[0].Get();
    }

    std::vector<std::string> Problems() {
        // A new list for each call, so a test can validate again after a change without seeing the
        // earlier problems.
        std::vector<std::string> problems;
        ScenarioValidation::Validate(m_battle.GetScenarioDatabase(), problems);
        return problems;
    }

    KSDateTime Start() const { return m_battle.GetRoot().GetStartTime(); }

    // A second task of the side from start + from to the scenario's end.
    void AddTaskFrom(int32_t from) {
        ScenTask* task = m_side->CreateTask(m_task->GetTaskType());
        task->SetForceGroup(m_task->GetForceGroup());
        task->SetStartMinutes(Start() + KSDuration(from));
        task->SetEndMinutes(m_battle.GetRoot().GetEndTime());
        m_side->AddTask(task);
    }

    std::string CoverageProblem() const {
        return "Side '" + m_side->GetName() +
               "' does not have tasks that cover the whole period of the scenario!";
    }

    SampleBattleFixture m_battle;
    ScenSide* m_side;
    ScenTask* m_task;
};

TEST_F(ScenarioValidationTest, TheFixtureBattleIsPlayable) {
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ScenarioValidationTest, TasksCoverThePeriodWithoutAGapOfMoreThanAMinute) {
    m_task->SetEndMinutes(Start() + KSDuration(60));
    EXPECT_EQ(Problems(), std::vector<std::string>{CoverageProblem()});
    // The first task ends at minute 60 and this one begins at 61. That step of one minute still
    // counts as covered; the next test begins at 62 and does not.
    AddTaskFrom(61);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ScenarioValidationTest, AGapStopsTheCoverage) {
    m_task->SetEndMinutes(Start() + KSDuration(60));
    AddTaskFrom(62);
    EXPECT_EQ(Problems(), std::vector<std::string>{CoverageProblem()});
}

TEST_F(ScenarioValidationTest, OrdersMustBeginAtTheStart) {
    // The task still runs to the end, so the late start is the one problem listed; the five empty
    // minutes are not reported as a coverage gap too.
    m_task->SetStartMinutes(Start() + KSDuration(5));
    EXPECT_EQ(Problems(), std::vector<std::string>{"Side '" + m_side->GetName() +
                                                   "' does not have any task that starts at the beginning of "
                                                   "the scenario!"});
}

TEST_F(ScenarioValidationTest, UnitsWithoutPersonnelUnlessDestroyed) {
    ScenRealForce* force = m_side->GetForces()[1].Get();
    force->SetCount(0);
    EXPECT_EQ(Problems(), std::vector<std::string>{"Unit '" + force->GetName() + "' has no Personnel!"});
    // The count is still 0 here; the destroyed status alone removes the problem.
    force->SetMapStatus(kMapStatusDestroyed);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(ScenarioValidationTest, TheMessageListsEveryReason) {
    ScenRealForce* force = m_side->GetForces()[1].Get();
    force->SetCount(0);
    try {
        ScenarioValidation::CheckFileKind(m_battle.GetScenarioDatabase(), 0);
        FAIL();
    } catch (const GameStartupException& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "This scenario cannot be played for the following reason:\n\nUnit '" + force->GetName() +
                      "' has no Personnel!");
    }
    // The unit still has no personnel, so there are now two reasons. The heading turns to the
    // plural, and the side's problem comes before the unit's on a line of its own.
    m_task->SetStartMinutes(Start() + KSDuration(5));
    try {
        ScenarioValidation::CheckFileKind(m_battle.GetScenarioDatabase(), 0);
        FAIL();
    } catch (const GameStartupException& failure) {
        const std::string text = failure.what();
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a test of the prefix.
        EXPECT_EQ(text.rfind("This scenario cannot be played for the following reasons:\n\nSide '", 0), 0u)
            << text;
        EXPECT_NE(text.find("!\nUnit '"), std::string::npos) << text;
    }
}

} // namespace
