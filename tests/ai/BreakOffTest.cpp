#include "ai/planning/DeploymentState.h"
#include "ai/tasks/ReassessVerdict.h"
#include "ai/tasks/TaskDoctrine.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceSituation.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/StaffFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {
constexpr CKepFloat F(int32_t raw) {
    return CKepFloat::FromRaw(raw);
}

// A company defending in its own plan, outmatched two to one and in contact with a retreating
// guard, under a commander of middling determination and perfect judgement: every factor of the
// break-off chance is 1.0 but the balance, 0.01 + 0.99 x (1.0 - 0.5) (2068). A break-off gives Replan.
class BreakOffTest : public ::testing::Test {
protected:
    BreakOffTest() {
        plan->AddTask(task);
        company->SetCurrentTask(task);
        company->SetCommander(commander);
        company->SetDeployment(kDeploymentUndeployed);
        commander->SetRating3(F(2048));
        commander->SetRating5(CKepFloat(1));
        task->SetCasualtyLevel(F(1024));
        TaskDoctrine::OverrideFallBackVerdict(kReassessReplan);
    }
    ~BreakOffTest() override { TaskDoctrine::OverrideFallBackVerdict(std::nullopt); }

    // The situation of this minute, as the test then shapes it.
    ScenForceSituation& Situation() {
        ScenForceSituation& situation = task->GetSituation(false);
        situation.Reset();
        situation.forceRatioA = F(2048);
        situation.forceRating = F(2048);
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

    // The exact chance: a draw of it breaks off, one above it does not.
    void ExpectChance(const std::function<int32_t(ScenTask&)>& check, int32_t chance, bool judgementHigh,
                      const std::string& what) {
        EXPECT_EQ(CheckWith(check, judgementHigh, chance), kReassessReplan) << what;
        EXPECT_EQ(draws.GetCount(), 2) << what;
        EXPECT_EQ(CheckWith(check, judgementHigh, chance + 1), kReassessContinue) << what;
    }

    StaffFixture fixture;
    ScenRealForce* company = fixture.GetAxis().companies[0];
    ScenTask* task = fixture.AddSideTask(fixture.Axis(), kTaskDefend, company, company->GetLocation());
    ScenMissionPlan* plan = fixture.AddMissionPlan(kTaskDefend, kTaskDefend);
    ScenCommander* commander = fixture.Add<ScenCommander>();
    RandomDraws draws;
};

TEST_F(BreakOffTest, EachFactorScalesTheWithdrawalChance) {
    struct Case {
        const char* what;
        std::function<void()> shape;
        int32_t chance;
        bool judgementHigh = true;
    };
    const Case cases[] = {
        {"all 1.0", [] {}, 2068},
        {"dug in", [this] { company->SetDeployment(kDeploymentDugIn); }, 413},
        {"fortified", [this] { company->SetDeployment(kDeploymentFortified); }, 20},
        {"rating 0", [this] { Situation().forceRating = CKepFloat(); }, 3102},
        {"no determination", [this] { commander->SetRating3(CKepFloat()); }, 2481},
        {"half disordered", [this] { Situation().disorderRatio = F(2048); }, 1561},
        {"no judgement, read high", [this] { commander->SetRating5(CKepFloat()); }, 2682},
        {"no judgement, read low", [this] { commander->SetRating5(CKepFloat()); }, 1454, false},
        // 20 of 120 men lost against a tolerance of 30: 1.0 + 20 / 30.
        {"losses",
         [this] {
             task->SetStartStrength(120);
             task->GetForceGroupValues(true);
         },
         3446},
    };
    for (const Case& c : cases) {
        fixture.SetNow(1);
        Situation();
        c.shape();
        ExpectChance(&TaskDoctrine::CheckWithdraw, c.chance, c.judgementHigh, c.what);
        company->SetDeployment(kDeploymentUndeployed);
        commander->SetRating3(F(2048));
        commander->SetRating5(CKepFloat(1));
        task->SetStartStrength(0);
        task->GetForceGroupValues(true);
    }
}

// Under an Attack the chance halves, under a Probe it loses a quarter.
TEST_F(BreakOffTest, AttackingForcesBreakOffLess) {
    for (const auto& [type, chance] : {std::pair{kTaskAttack, 1034}, std::pair{kTaskProbe, 1551}}) {
        ScenMissionPlan* attacking = fixture.AddMissionPlan(type, type);
        attacking->AddTask(task);
        Situation();
        ExpectChance(&TaskDoctrine::CheckWithdraw, chance, true, "attack");
    }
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
// forces in contact; under total staff management, or for the abandonment, his staff decides.
TEST_F(BreakOffTest, APlayerWithoutStaffSupportIsNotWithdrawnButMayAbandon) {
    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*company, "Player");
    ASSERT_EQ(player->GetPreferenceA(), 3);
    Situation();
    draws.ResetCount();
    EXPECT_EQ(TaskDoctrine::CheckWithdraw(*task), kReassessContinue);
    EXPECT_EQ(draws.GetCount(), 0);
    task->GetForceGroupValues(false)->casualties = CKepFloat(3);
    ExpectChance(&TaskDoctrine::CheckAbandonMission, 2048, true, "abandon");
    player->SetStaffSupport(ScenHumanPlayer::kTotalStaffManagement);
    ExpectChance(&TaskDoctrine::CheckWithdraw, 2068, true, "total staff management");
}
} // namespace
