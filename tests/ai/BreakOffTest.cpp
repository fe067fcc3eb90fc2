#include "ai/planning/DeploymentState.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// A company defending in its own plan on open ground, outmatched two to one and in contact with a
// retreating guard, under a commander of middling determination and perfect judgement: every
// factor of the break-off chance is 1.0 but the balance, 0.01 + 0.99 x (1.0 - 0.5) (2068). A
// break-off carries the withdrawal or the abandonment out, and both answer Replan here.
class BreakOffTest : public ::testing::Test {
protected:
    BreakOffTest() {
        plan->AddTask(task);
        company->SetCurrentTask(task);
        company->SetCommander(commander);
        company->SetDeployment(kDeploymentUndeployed);
        commander->SetRating3(FixedRaw(2048));
        commander->SetRating5(CKepFloat(1));
        task->SetCasualtyLevel(FixedRaw(1024));
    }

    ScenMissionPlan* OwnPlan(int32_t type) {
        return fixture.AddOwnPlan(company, type, company->GetLocation(), 0, 600, ScenMissionPlan::kCurrent);
    }

    // The situation of this minute, as the test then shapes it.
    ScenForceSituation& Situation() {
        ScenForceSituation& situation = task->GetSituation(false);
        situation.Reset();
        situation.forceRatioA = FixedRaw(2048);
        situation.forceRating = FixedRaw(2048);
        situation.groupUnderFireA = true;
        situation.groupTakingLosses = true;
        situation.retreatingCount = 1;
        return situation;
    }

    // The verdict with the judgement draw on the side given and the break-off draw.
    int32_t CheckWith(const std::function<int32_t(ScenTask&)>& check, bool judgementHigh, int32_t draw) {
        EXPECT_TRUE(draws.SetFirstStateWhoseDraws(2, [judgementHigh, draw](const std::vector<int32_t>& next) {
            return (next[0] >= 2048) == judgementHigh && next[1] == draw;
        }));
        draws.ResetCount();
        return check(*task);
    }

    // The exact chance: a draw above it keeps the company in place after the two draws, a draw of
    // it breaks off. The break-off comes last, as it changes the company's plan.
    void ExpectChance(const std::function<int32_t(ScenTask&)>& check, int32_t chance, bool judgementHigh,
                      const std::string& what) {
        EXPECT_EQ(CheckWith(check, judgementHigh, chance + 1), kReassessContinue) << what;
        EXPECT_EQ(draws.GetCount(), 2) << what;
        EXPECT_EQ(CheckWith(check, judgementHigh, chance), kReassessReplan) << what;
    }

    // A break-off that withdraws the company from contact: its Withdraw task has started.
    void ExpectWithdrawalChance(int32_t chance, bool judgementHigh, const std::string& what) {
        ExpectChance(&TaskDoctrine::CheckWithdraw, chance, judgementHigh, what);
        EXPECT_EQ(company->GetReactionStatus(), kReactionWithdrawing) << what;
    }

    StaffFixture fixture{StaffFixture::Ground::Open};
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenTask* task = fixture.AddSideTask(fixture.Axis(), kTaskDefend, company, company->GetLocation());
    ScenMissionPlan* plan = OwnPlan(kTaskDefend);
    ScenCommander* commander = fixture.Add<ScenCommander>();
    RandomDraws draws;
};

class BreakOffFactorTest;

struct FactorCase {
    const char* what;
    void (*shape)(BreakOffFactorTest&);
    int32_t chance;
    bool judgementHigh = true;
};

// Each case shapes one factor of the chance on a fresh battle, as a withdrawal changes the plan.
class BreakOffFactorTest : public BreakOffTest, public ::testing::WithParamInterface<FactorCase> {
public:
    static std::vector<FactorCase> Cases() {
        return {
            {"all 1.0", [](BreakOffFactorTest&) {}, 2068},
            {"dug in", [](BreakOffFactorTest& t) { t.company->SetDeployment(kDeploymentDugIn); }, 413},
            {"fortified", [](BreakOffFactorTest& t) { t.company->SetDeployment(kDeploymentFortified); }, 20},
            {"rating 0", [](BreakOffFactorTest& t) { t.Situation().forceRating = CKepFloat(); }, 3102},
            {"no determination", [](BreakOffFactorTest& t) { t.commander->SetRating3(CKepFloat()); }, 2481},
            {"half disordered", [](BreakOffFactorTest& t) { t.Situation().disorderRatio = FixedRaw(2048); },
             1561},
            // The company itself shelled and losing men: in contact at its objective, half as likely
            // again.
            {"contact at the objective",
             [](BreakOffFactorTest& t) {
                 ScenForceSituation& situation = t.Situation();
                 situation.subjectUnderFireB = true;
                 situation.subjectTakingLosses = true;
             },
             3102},
            {"no judgement, read high", [](BreakOffFactorTest& t) { t.commander->SetRating5(CKepFloat()); },
             2682},
            {"no judgement, read low", [](BreakOffFactorTest& t) { t.commander->SetRating5(CKepFloat()); },
             1454, false},
            // 20 of 120 men lost against a tolerance of 30: 1.0 + 20 / 30.
            {"losses",
             [](BreakOffFactorTest& t) {
                 t.task->SetStartStrength(120);
                 t.task->GetForceGroupValues(true);
             },
             3446},
            // Under an Attack the chance halves, under a Probe it loses a quarter.
            {"attack", [](BreakOffFactorTest& t) { t.OwnPlan(kTaskAttack)->AddTask(t.task); }, 1034},
            {"probe", [](BreakOffFactorTest& t) { t.OwnPlan(kTaskProbe)->AddTask(t.task); }, 1551},
        };
    }
};

INSTANTIATE_TEST_SUITE_P(Factors, BreakOffFactorTest, ::testing::ValuesIn(BreakOffFactorTest::Cases()));

TEST_P(BreakOffFactorTest, ScalesTheWithdrawalChance) {
    const FactorCase& c = GetParam();
    fixture.SetNow(1);
    Situation();
    c.shape(*this);
    ExpectWithdrawalChance(c.chance, c.judgementHigh, c.what);
}

// Not outmatched, or outmatched but steady: no draw at all.
TEST_F(BreakOffTest, AForceAtParityOrSteadyDoesNotWithdraw) {
    Situation().forceRatioA = CKepFloat(1);
    draws.ResetCount();
    EXPECT_EQ(TaskDoctrine::CheckWithdraw(*task), kReassessContinue);
    Situation().retreatingCount = 0;
    EXPECT_EQ(TaskDoctrine::CheckWithdraw(*task), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
}

// The abandonment weighs the inferiority 1.0 - 0.5, once the group has lost more than two men.
TEST_F(BreakOffTest, AGroupThatLostMenMayGiveUpItsMission) {
    Situation();
    ForceGroupValues& values = *task->GetForceGroupValues(false);
    values.casualties = CKepFloat(2);
    draws.ResetCount();
    EXPECT_EQ(TaskDoctrine::CheckAbandonMission(*task), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    values.casualties = CKepFloat(3);
    ExpectChance(&TaskDoctrine::CheckAbandonMission, 2048, true, "abandon");
}

// Giving up its mission leaves the company defending on a standing task of its own. Looking again,
// as pressed as before, it has no mission left to give up: it keeps its place and draws nothing.
TEST_F(BreakOffTest, AForceThatGaveUpItsMissionHasNoneLeftToGiveUp) {
    Situation();
    task->GetForceGroupValues(false)->casualties = CKepFloat(3);
    ASSERT_EQ(CheckWith(&TaskDoctrine::CheckAbandonMission, true, 2048), kReassessReplan);
    const ScenOpPlan::MissionPlanList& plans = company->GetOpPlan()->GetMissionPlans();
    const auto standing =
        std::find_if(plans.begin(), plans.end(), [](const CKepIDPtr<ScenMissionPlan>& entry) {
            const ScenTask* mission = entry.Get()->GetMissionTask();
            return mission && mission->GetTaskType() == kTaskDefend &&
                   mission->GetTaskClass() == ScenTask::kClassStanding;
        });
    ASSERT_NE(standing, plans.end());
    task = standing->Get()->GetMissionTask();
    Situation();
    task->GetForceGroupValues(false)->casualties = CKepFloat(3);
    EXPECT_EQ(CheckWith(&TaskDoctrine::CheckAbandonMission, true, 2048), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(standing->Get()->GetMissionTask(), task);
}

TEST_F(BreakOffTest, TheCasualtyPressureIsOneWithoutLossesAndTwoPastTheLimit) {
    EXPECT_EQ(TaskDoctrine::GetCasualtyPressure(*task), CKepFloat(1));
    task->SetStartStrength(101);
    task->GetForceGroupValues(true);
    Situation().lossLimitExceeded = true;
    EXPECT_EQ(TaskDoctrine::GetCasualtyPressure(*task), CKepFloat(2));
}
} // namespace

namespace {
// A person who manages without staff support and has not asked his staff to break off keeps his
// forces in contact; under total staff management his staff decides.
TEST_F(BreakOffTest, APlayerWithoutStaffSupportIsNotWithdrawn) {
    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*company, "Player");
    ASSERT_EQ(player->GetPreferenceA(), 3);
    Situation();
    draws.ResetCount();
    EXPECT_EQ(TaskDoctrine::CheckWithdraw(*task), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    ExpectWithdrawalChance(2068, true, "total staff management");
}

// His third preference keeps his mission after a drawn abandonment, unless it is a Probe.
TEST_F(BreakOffTest, APlayerWithoutStaffSupportAbandonsOnlyAProbe) {
    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*company, "Player");
    ASSERT_EQ(player->GetPreferenceC(), 2);
    Situation();
    task->GetForceGroupValues(false)->casualties = CKepFloat(3);
    EXPECT_EQ(CheckWith(&TaskDoctrine::CheckAbandonMission, true, 2048), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 2);
    OwnPlan(kTaskProbe)->AddTask(task);
    ExpectChance(&TaskDoctrine::CheckAbandonMission, 1536, true, "probe");
}
} // namespace
