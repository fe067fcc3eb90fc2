#include "ai/planning/FormationType.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/AssaultLayoutMeasures.h"
#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanAttack.h"
#include "data/estab/EstabFormationEffects.h"
#include "foundation/FixedMath.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
constexpr CKepFloat kFourKmh = CKepFloat(4);

// Two tasks of Line depths 400 and 600 m and Vee depths 300 and 500 m: the second's forming-up
// point 800 m behind the first's, its location 650 m beyond the objective; the rear depth ends at
// 1100 m, the forward at 900 m, and at 4 km/h the assault takes 30 minutes more, the approach 16.
TEST(AssaultLayoutMeasuresTest, TheInDepthExampleAddsThirtyAndSixteenMinutes) {
    const int32_t rear = GetNextLayoutDistance(600, 400 / 2);
    const int32_t forward = GetNextLayoutDistance(500, 300 / 2);
    EXPECT_EQ(rear, 800);
    EXPECT_EQ(forward, 650);
    const int32_t rearDepth = rear + 600 / 2;
    const int32_t forwardDepth = forward + 500 / 2;
    EXPECT_EQ(rearDepth, 1100);
    EXPECT_EQ(forwardDepth, 900);
    EXPECT_EQ(GetLayoutMinutes(rearDepth + forwardDepth, kFourKmh), 30);
    EXPECT_EQ(GetLayoutMinutes(rearDepth, kFourKmh), 16);
}

TEST(AssaultLayoutMeasuresTest, TheGapIsHalfTheDepthWithinOneAndFiveHundredMetres) {
    const std::pair<int32_t, int32_t> cases[] = {{60, 100}, {100, 100}, {300, 300}, {500, 500}, {800, 500}};
    for (const auto& [half, gap] : cases)
        EXPECT_EQ(GetLayoutGap(half), gap) << half;
}

// A group that cannot move at all gives the layout no time to add, where the division has no result.
TEST(AssaultLayoutMeasuresTest, AStandstillAddsNoTime) {
    EXPECT_EQ(GetLayoutMinutes(2000, CKepFloat()), 0);
    EXPECT_EQ(GetLayoutMinutes(0, kFourKmh), 0);
}

// The two-company headquarters at (2000, 4200) attacks eastwards: objective (5000, 4200), forming-up
// point (3500, 4200), with its companies' attack tasks given to one option.
class PlanAttackLayoutTest : public PlanDoctrineSuite {
protected:
    static inline const KSPoint<int32_t> kObjective{5000, 4200};
    static inline const KSPoint<int32_t> kFormingUp{3500, 4200};

    PlanAttackLayoutTest() {
        PlanningFixture::Formation& formation = fixture.AxisWith(4);
        plan = fixture.AddPlan(formation.hq, kTaskAttack, kObjective);
        option.SetFormingUpPoint(kFormingUp);
        option.SetAssaultDuration(KSDuration(40));
        option.SetFormUpDuration(KSDuration(20));
        option.SetApproachDuration(KSDuration(60));
        option.SetTotalDuration(KSDuration(120));
        const KSDateTime now = fixture.GetRoot().GetCurrentTime();
        option.SetApproachStart(now + KSDuration(100));
        option.SetFormUpStart(now + KSDuration(160));
        option.SetAssaultStart(now + KSDuration(180));
        hq = formation.hq;
        companies = formation.subUnits;
    }

    ScenTask* AddTaskFor(ScenRealForce* company) {
        ScenTask* task = hq->GetPlanScheduling().CreateTask(company, kTaskAttack, plan, 0);
        task->GetForceGroup()->SetForceAlone(company);
        option.AddTask(task);
        return task;
    }

    KSDuration Since(const KSDateTime& time) { return time - fixture.GetRoot().GetCurrentTime(); }

    ScenMissionPlan* plan = nullptr;
    ScenRealForce* hq = nullptr;
    std::vector<ScenRealForce*> companies;
    AttackOption option;
};

TEST_F(PlanAttackLayoutTest, InDepthTheFirstHoldsTheAxisEndsAndTheOthersLieBehindAndBeyond) {
    ScenTask* first = AddTaskFor(companies[0]);
    ScenTask* second = AddTaskFor(companies[1]);
    ScenTask* third = AddTaskFor(companies[2]);
    RandomDraws draws;
    PlanAttack::Instance()->LayOutInDepth(*plan, option);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(first->GetLocation(), kObjective);
    EXPECT_EQ(first->GetFirstPoint(), kFormingUp);
    for (const ScenTask* task : {second, third}) {
        EXPECT_LE(std::abs(task->GetFirstPoint().GetY() - 4200), 5);
        EXPECT_LE(std::abs(task->GetLocation().GetY() - 4200), 5);
    }
    EXPECT_LT(second->GetFirstPoint().GetX(), kFormingUp.GetX());
    EXPECT_LT(third->GetFirstPoint().GetX(), second->GetFirstPoint().GetX());
    EXPECT_GT(second->GetLocation().GetX(), kObjective.GetX());
    EXPECT_GT(third->GetLocation().GetX(), second->GetLocation().GetX());

    // The assault grows by d1 and starts that much earlier; the approach grows by d2 and the
    // form-up keeps its length between them.
    const int32_t d1 = option.GetAssaultDuration().GetMinutes() - 40;
    const int32_t d2 = option.GetApproachDuration().GetMinutes() - 60;
    EXPECT_GT(d1, d2);
    EXPECT_GT(d2, 0);
    EXPECT_EQ(option.GetTotalDuration().GetMinutes(), 120 + d1 + d2);
    EXPECT_EQ(Since(option.GetAssaultStart()).GetMinutes(), 180 - d1);
    EXPECT_EQ(Since(option.GetFormUpStart()).GetMinutes(), 160 - d1);
    EXPECT_EQ(Since(option.GetApproachStart()).GetMinutes(), 100 - d1 - d2);
    EXPECT_EQ(option.GetApproachStart() + option.GetApproachDuration(), option.GetFormUpStart());
}

// A pair stands either side of the axis, fronts touching; a third task on the axis behind the pair
// and beyond it, without a draw of its own. Only the approach grows.
TEST_F(PlanAttackLayoutTest, LineAbreastPairsStandEitherSideAndTheOddOneOnTheAxis) {
    ScenTask* first = AddTaskFor(companies[0]);
    ScenTask* second = AddTaskFor(companies[1]);
    ScenTask* third = AddTaskFor(companies[2]);
    RandomDraws draws;
    RandomDraws::SetNextDraw(2048);
    PlanAttack::Instance()->LayOutLineAbreast(*plan, option);
    EXPECT_EQ(draws.GetCount(), 1);
    // Equal frontages: equal offsets, one north of the axis and one south, level with F and O
    // (fixed-point bearings put points a few metres off).
    const int32_t firstOffset = first->GetLocation().GetY() - 4200;
    const int32_t secondOffset = second->GetLocation().GetY() - 4200;
    EXPECT_NE(firstOffset, 0);
    EXPECT_LE(std::abs(firstOffset + secondOffset), 5);
    EXPECT_LE(std::abs(first->GetLocation().GetX() - kObjective.GetX()), 5);
    EXPECT_LE(std::abs(first->GetFirstPoint().GetX() - kFormingUp.GetX()), 5);
    EXPECT_EQ(first->GetFirstPoint().GetY() - 4200, firstOffset);
    EXPECT_LE(std::abs(third->GetLocation().GetY() - 4200), 5);
    EXPECT_GT(third->GetLocation().GetX(), kObjective.GetX());
    EXPECT_LT(third->GetFirstPoint().GetX(), kFormingUp.GetX());

    const int32_t d = option.GetApproachDuration().GetMinutes() - 60;
    EXPECT_GT(d, 0);
    EXPECT_EQ(option.GetAssaultDuration().GetMinutes(), 40);
    EXPECT_EQ(option.GetTotalDuration().GetMinutes(), 120 + d);
    EXPECT_EQ(Since(option.GetAssaultStart()).GetMinutes(), 180);
    EXPECT_EQ(Since(option.GetApproachStart()).GetMinutes(), 100 - d);
}

// Line frontages of 600 and 400 m (a Line record of frontage factor 2.0, groups of 799 and 466 men)
// make a front of 1000 m centred on the axis: the wider task stands 200 m to one side, the narrower
// 300 m to the other, at the objective and at the forming-up point alike. A draw of 2048 sends the
// first task to the axis's left (north of an eastward axis), 2049 to its right.
TEST_F(PlanAttackLayoutTest, LineAbreastFrontagesOfSixAndFourHundredStandTwoAndThreeHundredOut) {
    EstabFormationEffects::Figures figures =
        fixture.GetRoot().GetFormationEffects(kFormationLine)->GetFigures();
    figures.frontageFactor = CKepFloat(2);
    fixture.AddEstab<EstabFormationEffects>()->SetFigures(figures);
    fixture.GetRoot().TakeFormationEffects(fixture.GetEstablishment());
    companies[0]->SetCount(799);
    companies[1]->SetCount(466);
    ScenTask* wide = AddTaskFor(companies[0]);
    ScenTask* narrow = AddTaskFor(companies[1]);
    const EstabFormationEffects& line = *fixture.GetRoot().GetFormationEffects(kFormationLine);
    ASSERT_EQ(ToInt(line.GetTotalFrontage(wide->GetForceGroupValues(true)->personnel, false)), 600);
    ASSERT_EQ(ToInt(line.GetTotalFrontage(narrow->GetForceGroupValues(true)->personnel, false)), 400);
    struct Case {
        int32_t draw;
        int32_t wideSide;
    };
    for (const Case& c : {Case{2048, -1}, Case{2049, 1}}) {
        SCOPED_TRACE(c.draw);
        AttackOption laidOut = option;
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.draw);
        PlanAttack::Instance()->LayOutLineAbreast(*plan, laidOut);
        EXPECT_EQ(wide->GetLocation(), KSPoint<int32_t>(5000, 4200 + c.wideSide * 200));
        EXPECT_EQ(wide->GetFirstPoint(), KSPoint<int32_t>(3500, 4200 + c.wideSide * 200));
        EXPECT_EQ(narrow->GetLocation(), KSPoint<int32_t>(5000, 4200 - c.wideSide * 300));
        EXPECT_EQ(narrow->GetFirstPoint(), KSPoint<int32_t>(3500, 4200 - c.wideSide * 300));
    }
}

// The draw decides which of the pair goes to the left of the axis.
TEST_F(PlanAttackLayoutTest, TheDrawSwapsThePairsSides) {
    ScenTask* first = AddTaskFor(companies[0]);
    AddTaskFor(companies[1]);
    RandomDraws draws;
    RandomDraws::SetNextDraw(2048);
    AttackOption copy = option;
    PlanAttack::Instance()->LayOutLineAbreast(*plan, option);
    const int32_t lowDraw = first->GetLocation().GetY();
    RandomDraws::SetNextDraw(2049);
    PlanAttack::Instance()->LayOutLineAbreast(*plan, copy);
    EXPECT_LE(std::abs((first->GetLocation().GetY() - 4200) + (lowDraw - 4200)), 5);
}
} // namespace
