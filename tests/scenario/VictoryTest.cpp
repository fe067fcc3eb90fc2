/*
 * Checks how a side's points become a ratio, a victory level and the texts shown at the end of a
 * game. Losses are counted by kind, capped and multiplied by a value per kind, then taken as a
 * share of the maximum. UpdateVictoryRatio sets this against the enemy's share, and the difference
 * gives the level from which the result record and the letter are made. Most of these tests set
 * the scores first, update both sides and then read the results. The last one plays a whole battle
 * instead.
 */
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/VictoryLevel.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/SidesFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {
class VictoryTest : public testing::Test {
protected:
    // Both sides get a command with men, since a side without one has its ratios forced to 0. The
    // initialisers use axis and coalition, which works because the fixture and both references are
    // declared before the commands.
    VictoryTest()
        : axisCommand(fixture.GiveCommand(axis, 500)), coalitionCommand(fixture.GiveCommand(coalition, 500)) {
    }

    // Scores the side the percent of a full score of 100.
    static void Score(ScenSide& side, int32_t percent) {
        // With a value of 1 per loss and a maximum of 100, the number of losses is the percent: 30
        // losses give 30 of 100 points. The losses a side counts add to its own score.
        side.SetExplicitMaximum(100);
        side.SetLossValue(ScenSide::kLossPersonnel, 1);
        side.SetLossMaximum(ScenSide::kLossPersonnel, 100);
        // The counts are cleared so that a second call replaces the score. Without this, the
        // letter test would add up the scores of its rounds.
        side.ResetLossCounts();
        side.AddFirstKindLosses(percent);
    }

    // A side's level depends on the enemy's score too, so both sides are updated after the last
    // change and before either result is read.
    void UpdateBoth() {
        axis.UpdateVictoryRatio();
        coalition.UpdateVictoryRatio();
    }

    SidesFixture fixture;
    ScenSide& axis = fixture.Axis();
    ScenSide& coalition = fixture.Coalition();
    ScenRealForce* axisCommand;
    ScenRealForce* coalitionCommand;
};

// The two ratios are raw values where 4096 stands for 1, while percent is a whole number from 0 to
// 100.
void ExpectRatios(const ScenSide::VictoryRatios& ratios, int32_t ratio, int32_t secondRatio,
                  int32_t percent) {
    EXPECT_EQ(ratios.ratio.GetRaw(), ratio);
    EXPECT_EQ(ratios.secondRatio.GetRaw(), secondRatio);
    EXPECT_EQ(ratios.percent, percent);
}
} // namespace

TEST(VictoryLevelTest, TheBoundsAreWholeUnitsAndNotSymmetric) {
    struct Case {
        int32_t difference;
        VictoryLevel level;
    };
    // The cases lie on both sides of each bound. A difference of 614 is still a draw while -613 is
    // already a marginal defeat, and 2048 is marginal while -2047 is decisive. Comparing the
    // absolute value with one shared bound would fail here.
    const Case cases[] = {{4096, kDecisiveVictory},
                          {2049, kDecisiveVictory},
                          {2048, kMarginalVictory},
                          {615, kMarginalVictory},
                          {614, kDraw},
                          {0, kDraw},
                          {-612, kDraw},
                          {-613, kMarginalDefeat},
                          {-2046, kMarginalDefeat},
                          {-2047, kDecisiveDefeat},
                          {-4096, kDecisiveDefeat}};
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.difference);
        EXPECT_EQ(GetVictoryLevel(CKepFloat::FromRaw(expected.difference)), expected.level);
    }
    // The names are indexed by level, so the table has to keep the order of the enum.
    EXPECT_STREQ(kVictoryLevelNames[kDecisiveVictory], "Decisive Victory");
    EXPECT_STREQ(kVictoryLevelNames[kMarginalVictory], "Marginal Victory");
    EXPECT_STREQ(kVictoryLevelNames[kDraw], "Draw");
    EXPECT_STREQ(kVictoryLevelNames[kMarginalDefeat], "Marginal Defeat");
    EXPECT_STREQ(kVictoryLevelNames[kDecisiveDefeat], "Decisive Defeat");
}

TEST_F(VictoryTest, EquipmentLossesAreTalliedByKind) {
    EstabVehicle* gunCarrier = fixture.AddVehicle(kVehicleSelfPropelledArtillery);
    gunCarrier->SetSubEquipmentQuantity(fixture.AddWeapon(kWeaponGun), 1);
    gunCarrier->SetSubEquipmentQuantity(fixture.AddWeapon(kWeaponMortar), 2);
    gunCarrier->SetSubEquipmentQuantity(fixture.AddWeapon(kWeaponSmallArm), 5);
    const int32_t changes = axis.GetChangeCounter();
    // Three carriers with one gun and two mortars each give 3 * (1 + 2) = 9 indirect fire losses.
    // The small arms add nothing, and the carrier itself does not count as a vehicle. The whole
    // loss is one change.
    axis.AddEquipmentLoss(gunCarrier, 3);
    EXPECT_EQ(axis.GetLossCount(ScenSide::kLossIndirectFire), 9);
    EXPECT_EQ(axis.GetLossCount(ScenSide::kLossVehicles), 0);
    EXPECT_EQ(axis.GetChangeCounter(), changes + 1);

    struct Case {
        EstabEquipment* item;
        int32_t vehicles;
        int32_t weapons;
    };
    const Case cases[] = {
        {fixture.AddVehicle(kVehicleTank), 2, 0},
        {fixture.AddVehicle(kVehicleTankDestroyer), 2, 0},
        {fixture.AddVehicle(kVehicleAssaultGun), 2, 0},
        {fixture.AddVehicle(kVehicleArmouredCar), 2, 0},
        {fixture.AddVehicle(kVehicleOther), 2, 0},
        {fixture.AddVehicle(kVehicleTruck), 0, 0},
        {fixture.AddWeapon(kWeaponRocketLauncher), 0, 2},
        {fixture.AddWeapon(kWeaponRPG), 0, 0},
        {nullptr, 0, 0},
    };
    for (const Case& expected : cases) {
        // Each case starts from zero counts, so the expected figures are those of a single loss of
        // two items.
        coalition.ResetLossCounts();
        const int32_t before = coalition.GetChangeCounter();
        coalition.AddEquipmentLoss(expected.item, 2);
        EXPECT_EQ(coalition.GetLossCount(ScenSide::kLossVehicles), expected.vehicles);
        EXPECT_EQ(coalition.GetLossCount(ScenSide::kLossIndirectFire), expected.weapons);
        EXPECT_EQ(coalition.GetLossCount(ScenSide::kLossPersonnel), 0);
        // The counter goes up by one even when nothing is tallied, as with the truck, the RPG or
        // no item at all.
        EXPECT_EQ(coalition.GetChangeCounter(), before + 1);
    }
}

TEST_F(VictoryTest, RatiosAreTheShareOfTheFullScore) {
    const int32_t values[] = {2, 5, 10};
    const int32_t maxima[] = {100, 20, 10};
    // Loss kinds are numbered from 1, hence the shift into the arrays.
    for (int32_t kind = 1; kind <= 3; ++kind) {
        axis.SetLossValue(kind, values[kind - 1]);
        axis.SetLossMaximum(kind, maxima[kind - 1]);
    }
    // The points are 100 * 2 for the capped losses, 4 * 5 for the tanks and 1 * 10 for the gun,
    // 230 in all. The maximum is 200 + 100 + 100 for the losses and 50 for the objectives, which
    // makes 450.
    axis.SetObjectivePointsTotal(50);
    axis.AddFirstKindLosses(150); // only 100 score
    EstabVehicle* tank = fixture.AddVehicle(kVehicleTank);
    axis.AddEquipmentLoss(tank, 4);
    axis.AddEquipmentLoss(fixture.AddWeapon(kWeaponGun), 1);

    EXPECT_EQ(axis.GetLossPoints1(), 200);
    EXPECT_EQ(axis.GetLossPoints2(), 20);
    EXPECT_EQ(axis.GetLossPoints3(), 10);
    EXPECT_EQ(axis.GetMaxLossPoints(), 400);
    EXPECT_EQ(axis.GetFullVictoryPoints(), 450);
    EXPECT_EQ(axis.GetMaxVictoryPoints(), 450);
    // 230 of 450 is 51 percent.
    ExpectRatios(axis.ComputeVictoryRatios(), 51 * 4096 / 100, 51 * 4096 / 100, 51);

    // An explicit maximum takes the place of the computed 450, so 230 points are now 23 percent.
    // The ratio is made from the whole percent: 23 * 4096 / 100 is 942, also the difference to an
    // enemy without points.
    axis.SetExplicitMaximum(1000);
    EXPECT_EQ(axis.GetMaxVictoryPoints(), 1000);
    ExpectRatios(axis.ComputeVictoryRatios(), 23 * 4096 / 100, 23 * 4096 / 100, 23);

    UpdateBoth();
    EXPECT_EQ(axis.GetVictoryRatioDifference().GetRaw(), 942);
    EXPECT_EQ(coalition.GetVictoryRatioDifference().GetRaw(), -942);
    EXPECT_EQ(axis.GetResultLevel(), kMarginalVictory);
    EXPECT_EQ(coalition.GetResultLevel(), kMarginalDefeat);
}

TEST_F(VictoryTest, ScenarioWithoutAnyScoreIsADraw) {
    // No value, maximum or objective total has been set, so there is nothing to take a share of.
    // The ratios must come out as 0, and two equal sides draw.
    ExpectRatios(axis.ComputeVictoryRatios(), 0, 0, 0);
    UpdateBoth();
    EXPECT_EQ(axis.GetVictoryRatioDifference().GetRaw(), 0);
    EXPECT_EQ(axis.GetResultLevel(), kDraw);
    EXPECT_EQ(coalition.GetSecondResultLevel(), kDraw);
}

TEST_F(VictoryTest, PointsBeyondTheMaximumAreAFullVictory) {
    Score(axis, 100);
    // The maximum is lowered after Score, which sets it to 100 itself. The 100 points would be
    // 1000 percent of 10 and are held at 100.
    axis.SetExplicitMaximum(10);
    ExpectRatios(axis.ComputeVictoryRatios(), 4096, 4096, 100);
}

TEST_F(VictoryTest, ASideWhoseCommandHasNoMenHasLost) {
    Score(axis, 80);
    Score(coalition, 10);
    // Losing the last men overrides the points on both sides: the Coalition's 10 percent becomes 0
    // and the Axis' 80 becomes 100.
    coalitionCommand->SetCount(0);
    ExpectRatios(coalition.ComputeVictoryRatios(), 0, 0, 0);
    ExpectRatios(axis.ComputeVictoryRatios(), 4096, 4096, 100);

    // A side without any task has no command at all.
    ScenSide* other = fixture.AddSide("Other");
    Score(*other, 50);
    ExpectRatios(other->ComputeVictoryRatios(), 0, 0, 0);
}

TEST_F(VictoryTest, TheUpdateTellsTheObserversAndNeedsAnEnemy) {
    Score(axis, 30);
    // The log is attached after the scoring, so it holds what the update itself sends.
    NotificationLog log(axis);
    axis.UpdateVictoryRatio();
    ASSERT_EQ(log.Codes(), std::vector<int32_t>{78002});
    EXPECT_EQ(log.received[0].second, &axis);

    ScenSide* lonely = fixture.AddSide("Lonely");
    // This side has a command and points, so the missing enemy is what stops the update. It sends
    // nothing, counts no change and leaves the difference at 0.
    fixture.GiveCommand(*lonely, 10);
    Score(*lonely, 50);
    NotificationLog silent(*lonely);
    const int32_t changes = lonely->GetChangeCounter();
    lonely->UpdateVictoryRatio();
    EXPECT_TRUE(silent.Codes().empty());
    EXPECT_EQ(lonely->GetChangeCounter(), changes);
    EXPECT_EQ(lonely->GetVictoryRatioDifference().GetRaw(), 0);
}

TEST_F(VictoryTest, FiguresBeyondThirtyTwoBitsAreHeld) {
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    for (int32_t kind = 1; kind <= 3; ++kind) {
        axis.SetLossValue(kind, 100000);
        axis.SetLossMaximum(kind, 100000);
    }
    axis.SetObjectivePointsTotal(kMost);
    // The second call would take the count past the largest 32-bit number, so it stays there. The
    // cap then cuts it to 100000, and 100000 * 100000 is again too large and held at the limit. A
    // wrapped product would show as 1410065408.
    axis.AddFirstKindLosses(kMost);
    axis.AddFirstKindLosses(kMost);
    EXPECT_EQ(axis.GetLossCount(ScenSide::kLossPersonnel), kMost);
    EXPECT_EQ(axis.GetLossPoints1(), kMost);
    EXPECT_EQ(axis.GetLossPoints2(), 0);
    EXPECT_EQ(axis.GetMaxLossPoints(), kMost);
    EXPECT_EQ(axis.GetFullVictoryPoints(), kMost);
    ExpectRatios(axis.ComputeVictoryRatios(), 4096, 4096, 100);

    // A negative value drives the product below the smallest 32-bit number, where it is held as
    // well. The side must then end in a decisive defeat and not turn into a winner through a
    // wrapped sign.
    coalition.SetLossValue(ScenSide::kLossPersonnel, -100000);
    coalition.SetLossMaximum(ScenSide::kLossPersonnel, 100000);
    coalition.AddFirstKindLosses(100000);
    coalition.SetExplicitMaximum(1);
    EXPECT_EQ(coalition.GetLossPoints1(), std::numeric_limits<int32_t>::min());
    UpdateBoth();
    EXPECT_EQ(coalition.GetResultLevel(), kDecisiveDefeat);
    EXPECT_EQ(axis.GetResultLevel(), kDecisiveVictory);
}

TEST_F(VictoryTest, TheEndOfGameRecordNamesTheLevelAndTheLosses) {
    Score(axis, 45);
    // Score gives a value to the first kind alone, so these losses appear in the record but leave
    // the result at 45 percent.
    axis.AddEquipmentLoss(fixture.AddVehicle(kVehicleTank), 3);
    axis.AddEquipmentLoss(fixture.AddWeapon(kWeaponMortar), 2);
    UpdateBoth();
    EndGameResult result;
    axis.FillEndGameResult(result);
    EXPECT_EQ(result.sideName, "Axis");
    EXPECT_EQ(result.resultText, "Marginal Victory");
    EXPECT_EQ(result.victoryPercent, 45);
    EXPECT_EQ(result.lossCounts[0], 45);
    EXPECT_EQ(result.lossCounts[1], 3);
    EXPECT_EQ(result.lossCounts[2], 2);
    EXPECT_EQ(FormatOutcome(result), "Axis: Marginal Victory 45%");
    // The same record is filled again, so the name, text and percent of the Axis have to be
    // replaced. The percent is the side's own share, here 0, and not the difference.
    coalition.FillEndGameResult(result);
    EXPECT_EQ(result.sideName, "Coalition");
    EXPECT_EQ(result.resultText, "Marginal Defeat");
    EXPECT_EQ(result.victoryPercent, 0);
    EXPECT_EQ(FormatOutcome(result), "Coalition: Marginal Defeat 0%");
}

TEST_F(VictoryTest, TheLetterAndSignatureGoByResultAndSide) {
    // The letters stand in the order of the levels, decisive victory first. They are compared
    // character by character, so line breaks and double spaces count.
    const char* axisLetters[] = {
        "Heartiest Congratulations Commander, you have won a decisive victory!\n  Your operations to defeat "
        "the enemy in and around Veldmark have been conducted in a masterly fashion. The Marshal has "
        "confirmed my recommendation for your promotion effective immediately and that you be awarded the "
        "Knight's Cross for outstanding service.",
        "Congratulations Commander, you have won a marginal victory.\n  The enemy's superiority on this "
        "front has been checked temporarily and we now have an opportunity to regroup. On the basis of your "
        "success I have recommended a promotion for you.",
        "The battle has ended in stalemate.\n  The battle has ended in stalemate.  I am relieved that the "
        "enemy around Veldmark has finally been checked, but I must warn you that some at HQ are beginning "
        "to doubt whether you are the right man for the job.  Remember, neither you nor I can afford "
        "another result such as this!",
        "You have been defeated.\n  You are to report to my HQ immediately to explain how the enemy was "
        "able to defeat your forces at Veldmark. I have a new and challenging assignment for you. Be sure "
        "to pack plenty of warm clothing!",
        "Dumkopf!!!\n  What do you mean the enemy has broken through our positions at Veldmark and is "
        "continuing to advance in strength? Unfortunately, news of the debacle has reached the top and I "
        "understand a car has been sent for you. I can do nothing in this situation.",
    };
    // This list has the same order for the Coalition's own level, so the loop reads it from the
    // other end: a decisive Axis victory at index 0 goes with letter 4 here.
    const char* coalitionLetters[] = {
        "Heartiest Congratulations Commander, you have won a decisive victory!\n  I was thrilled to hear "
        "the grand news of your smashing victory at Veldmark. On to final victory!  (And by the way, my "
        "recommendation for your well-deserved promotion and Knighthood is on its way to the Palace.)",
        "Congratulations Commander, you have won a marginal victory.\n  The news of your victory at "
        "Veldmark is heartening. For your persistence and drive in achieving this success I have nominated "
        "you for a promotion.",
        "The battle has ended in stalemate.\n  I cannot conceal my disappointment at the outcome of the "
        "battle. I will continue to resist attempts by our colleagues to interfere with my command but I "
        "fear the PM may demand action if results do not improve.",
        "You have been defeated.\n  I am formally ordering you to call off the offensive as it has become "
        "clear that the enemy has succeeded in regaining the initiative around Veldmark. A security Bn in "
        "Barbados awaits you.",
        "Fool!!!\n  I have just been informed by General Harrowby of the true extent of the debacle you "
        "have perpetrated in your pathetic attempt at Veldmark. I understand there is a junior position "
        "available in the Reyjavik fish cannery. Pack your bags!!!",
    };
    // The scores that give the Axis each level, and the Coalition the mirror level.
    const std::pair<int32_t, int32_t> scores[] = {{60, 0}, {30, 0}, {0, 0}, {0, 30}, {0, 60}};
    std::string letter;
    std::string signature;
    for (size_t level = 0; level < std::size(scores); ++level) {
        SCOPED_TRACE(level);
        // A lead of 60 percent is raw 2457 and decisive, one of 30 is 1228 and marginal. Both
        // strings are reused between calls, so each call has to replace the text of the one
        // before.
        Score(axis, scores[level].first);
        Score(coalition, scores[level].second);
        UpdateBoth();
        ASSERT_EQ(axis.GetResultLevel(), static_cast<VictoryLevel>(level));
        ASSERT_EQ(coalition.GetResultLevel(), static_cast<VictoryLevel>(4 - level));
        axis.GetEndGameLetter(letter, signature);
        EXPECT_EQ(letter, axisLetters[level]);
        EXPECT_EQ(signature, "Field Marshall Konrad Selwig\nCommander Army Group Hallen");
        coalition.GetEndGameLetter(letter, signature);
        EXPECT_EQ(letter, coalitionLetters[4 - level]);
        EXPECT_EQ(signature, "Field Marshall Sir Edwin Pellbrook\nCommander 14th Army Group");
    }
}

// The fixture battle played to its end: nothing scores until the sides fight, so both draw.
TEST(FixtureBattleOutcome, PlayedToTheEndBothSidesShowTheirMirroredResult) {
    SampleBattleFixture battle;
    battle.Open();
    ScenScenario& root = battle.GetRoot();
    // The game has to start before any minute can pass, and the loop below relies on the scenario
    // reaching its end by itself.
    ASSERT_TRUE(root.StartGame());
    while (!root.IsEnded())
        root.AdvanceMinute();
    std::vector<std::string> outcomes;
    for (const CKepIDPtr<ScenSide>& side : root.GetSides()) {
        EndGameResult result;
        side->FillEndGameResult(result);
        outcomes.push_back(FormatOutcome(result));
    }
    // Both later indexes depend on there being two results, so the test stops here if there are
    // not.
    ASSERT_EQ(outcomes.size(), 2U);
    const ScenSide& first = *root.GetSides()[0].Get();
    // The levels run from 0 to 4, so a side's level and its enemy's add up to kDecisiveDefeat. For
    // a draw that is 4 - 2 = 2.
    EXPECT_EQ(first.GetResultLevel(), kDecisiveDefeat - first.GetEnemySide()->GetResultLevel());
    EXPECT_NE(outcomes[0].find(": Draw 0%"), std::string::npos) << outcomes[0];
    EXPECT_NE(outcomes[1].find(": Draw 0%"), std::string::npos) << outcomes[1];
}
