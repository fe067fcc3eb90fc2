#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/VictoryLevel.h"
#include "scenario/forces/ScenForceStatus.h"
#include "tests/ai/StaffTest.h"

#include <gtest/gtest.h>

namespace {
// The Axis is beaten: its head force is a company of 100 men, its first command the company alone,
// against a Coalition command of 1000 men that has lost 150 of its own to the Axis's nothing.
class SurrenderOfferTest : public StaffTest {
protected:
    SurrenderOfferTest() {
        ScenTask* command = fixture.AddTask(kTaskHold, company);
        axisSide.AddTask(command);
        axisSide.SetTopForce(company);
        enemyCommand = fixture.GiveCommand(enemySide, 1000);
        enemySide.SetTopForce(enemyCommand);
        EnemyHasLost(150, 100);
    }

    // The enemy's men lost, scored as a share of its maximum: the Axis's second result level
    // follows from that share against its own score of nothing.
    void EnemyHasLost(int32_t men, int32_t maximum) {
        enemySide.SetExplicitMaximum(maximum);
        enemySide.SetLossValue(ScenSide::kLossPersonnel, 1);
        enemySide.SetLossMaximum(ScenSide::kLossPersonnel, 1000);
        enemySide.ResetLossCounts();
        enemySide.AddFirstKindLosses(men);
        axisSide.UpdateVictoryRatio();
    }

    bool ShouldOffer() { return StaffOf(company).ShouldOfferSurrender(); }

    ScenRealForce* company = axis.companies[0];
    ScenSide& axisSide = fixture.Axis();
    ScenSide& enemySide = fixture.Coalition();
    ScenRealForce* enemyCommand = nullptr;
};
} // namespace

// Decisive Defeat, a tenth of the enemy's strength and fewer men than the enemy has lost: the head
// force offers. Each condition on its own withholds the offer, at its bound: losses equal to the
// strength, a strength of exactly a fifth of the enemy's (819.2 raw), a Marginal Defeat.
TEST_F(SurrenderOfferTest, ABeatenHeadForceOffersOnlyWhenEveryConditionHolds) {
    EXPECT_EQ(axisSide.GetSecondResultLevel(), kDecisiveDefeat);
    EXPECT_TRUE(ShouldOffer());

    struct Case {
        int32_t enemyMen;
        int32_t enemyLost;
        int32_t maximum;
        bool offers;
    };
    const Case cases[] = {{1000, 100, 100, false},
                          {1000, 101, 100, true},
                          {500, 150, 100, false},
                          {501, 150, 100, true},
                          {1000, 150, 400, false}};
    for (const Case& c : cases) {
        enemyCommand->SetCount(c.enemyMen);
        EnemyHasLost(c.enemyLost, c.maximum);
        EXPECT_EQ(ShouldOffer(), c.offers) << c.enemyMen << " " << c.enemyLost << " " << c.maximum;
    }
}

TEST_F(SurrenderOfferTest, OnlyTheSidesHeadForceUnderTheStaffOffers) {
    axisSide.SetTopForce(axis.hq);
    EXPECT_FALSE(ShouldOffer());
    axisSide.SetTopForce(company);

    ScenHumanPlayer* player = fixture.GiveHumanPlayer(*company, "Commander");
    EXPECT_FALSE(ShouldOffer()) << "a player who gives the orders himself";
    player->SetStaffSupport(1);
    EXPECT_TRUE(ShouldOffer()) << "a player who leaves the force to the staff";
}

// The level was judged while the enemy still had men; an enemy with no strength left is no reason
// to give up, and its strength is never divided by.
TEST_F(SurrenderOfferTest, AnEnemyWithoutStrengthIsNoReasonToOffer) {
    enemyCommand->SetCount(0);
    EXPECT_EQ(axisSide.GetSecondResultLevel(), kDecisiveDefeat);
    EXPECT_EQ(enemySide.GetStrengthWithReinforcements(), 0);
    EXPECT_FALSE(ShouldOffer());
}

// A lone plan that cannot run (a Rest on enemy ground): the head force falls back to a defence and
// its side offers to surrender to the enemy's player; while the offer stands no second one is made.
TEST_F(SurrenderOfferTest, AHeadForceWithNothingLeftToDoFallsBackAndOffers) {
    fixture.GiveHumanPlayer(*enemyCommand, "Victor");
    fixture.AddWholeGroup(company)->CopyTo(*OpPlanOf(company).GetForceGroup());
    const CPtr<ScenMissionPlan> rest = AddOwnPlan(company, kTaskRest, 0, 600, ScenMissionPlan::kCurrent);
    rest->GetObjectiveTask()->SetLocation(MarkEnemyGround());
    StaffOf(company).StartMissions(true);
    EXPECT_EQ(axisSide.GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(company->GetReactionStatus(), kReactionBunkeringDown);
    const ScenMissionPlan* defence = CurrentPlanOf(company);
    ASSERT_NE(defence, nullptr);
    ASSERT_NE(defence->GetMissionTask(), nullptr);
    EXPECT_EQ(defence->GetMissionTask()->GetTaskType(), kTaskDefend);
    EXPECT_FALSE(ShouldOffer());
}
