#include "ai/plans/PlanSecure.h"
#include "ai/planning/EchelonMeasures.h"
#include "ai/planning/RouteRequests.h"
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/plans/PlanDenyCrossing.h"
#include "ai/plans/PlanSecureCrossing.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabForce.h"
#include "data/route/KSRouteOutput.h"
#include "foundation/KSDuration.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenSideIntel.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/CapableTemplate.h"
#include "tests/fixtures/PlanSubTasks.h"
#include "tests/fixtures/PlanningFixture.h"
#include "tests/fixtures/RandomDraws.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

namespace {
// The Axis formation of so many companies, its companies firing 40 at every band, its headquarters
// knowing so much more enemy strength in each of the cells than the stamped grids hold.
ScenRealForce* ArmAgainstEnemyCells(PlanningFixture& fixture, int32_t companies,
                                    const std::vector<GridLoc>& cells, uint32_t strength) {
    EstabFireValueRow fire;
    fire.soft.fill(40);
    for (const int32_t row : {0, 1})
        fixture.GetCompanyTemplate()->SetFireValues(row, fire);
    // A force's share of its template's fire follows its men once it knows its template.
    for (ScenRealForce* unit : fixture.AxisWith(companies).subUnits)
        unit->SetCount(unit->GetCount());
    fixture.StampIntelligence();
    ScenRealForce* hq = fixture.AxisWith(companies).hq;
    for (const GridLoc& cell : cells)
        for (const int32_t layer :
             {ScenSideIntel::kEnemyFireA, ScenSideIntel::kEnemyPersonnel, ScenSideIntel::kEnemyTotal})
            hq->GetSideIntel()->AddAt(layer, cell, strength);
    return hq;
}

class PlanSecureTest : public PlanDoctrineSuite {
protected:
    // The six-company headquarters at (2000, 9600) is to secure a place beyond the river's southern
    // end; the Coalition's two companies stand some 4.5 km north-east of it with about 300 of
    // strength in their cell.
    static inline const KSPoint<int32_t> kBeyondTheRiver{7000, 10500};
    static inline const GridLoc kEnemyCell{KSPoint<int32_t>(9150, 6450)};

    ScenMissionPlan* AddScreenedSecure(int32_t taskType = kTaskSecure) {
        ScenRealForce* hq = ArmAgainstEnemyCells(fixture, 6, {kEnemyCell}, 300);
        ScenMissionPlan* plan = fixture.AddPlan(hq, taskType, kBeyondTheRiver);
        plan->GetObjectiveTask()->SetPriority(CKepFloat(5));
        return plan;
    }

    ScenTask* AddScreen(ScenMissionPlan& plan, const KSPoint<int32_t>& at, CKepFloat priority) {
        ScenRealForce* force = plan.GetForce();
        ScenTask* screen = force->GetPlanScheduling().CreateTask(force, kTaskDelay, &plan, 0);
        screen->SetLocation(at);
        screen->SetPriority(priority);
        plan.AddSecondaryTask(screen);
        return screen;
    }
};
} // namespace

// How much the first enemy's lead over the second weighs in dropping a screen.
TEST(SecureLeadTime, TheLeadOfTheFirstEnemyWeighsLessTheLongerItIs) {
    struct Case {
        int32_t first, second, factor;
    } cases[] = {{30, 20, 8192},  {30, 60, 6144},  {30, 89, 6144}, {30, 90, 5120},
                 {30, 149, 5120}, {30, 150, 4096}, {0, 120, 4096}, {0, 360, 2785},
                 {0, 720, 819},   {0, 721, 410},   {0, 800, 410}};
    for (const Case& c : cases)
        EXPECT_EQ(PlanSecure::GetLeadTimeFactor(KSDuration(c.first), KSDuration(c.second)).GetRaw(), c.factor)
            << c.first << " " << c.second;
}

// The crossing doctrines plan as the secure doctrine does; only what they bring to the dealing of
// sub-units differs.
TEST(SecureAllocationValue, EachDoctrineOfTheFamilyBringsItsOwn) {
    EXPECT_EQ(PlanSecure::Instance()->GetAllocationValue().GetRaw(), 0);
    EXPECT_EQ(PlanSecureCrossing::Instance()->GetAllocationValue().GetRaw(), 20480);
    EXPECT_EQ(PlanDenyCrossing::Instance()->GetAllocationValue().GetRaw(), 40960);
    EXPECT_EQ(PlanDoctrine::ForTaskType(kTaskSecure), PlanSecure::Instance());
    EXPECT_EQ(PlanDoctrine::ForTaskType(kTaskSecureBridge), PlanSecureCrossing::Instance());
    EXPECT_EQ(PlanDoctrine::ForTaskType(kTaskDenyBridge), PlanDenyCrossing::Instance());
}

// The formation's own task takes ten times the held-back share, at most Max. The screens stand
// 1000, 500, 0 and 2500 m from the objective (mean 1000 m): at the mean a screen keeps its
// priority, at half of it doubles it, at the objective triples it, and at two and a half times it
// keeps 0.4 of it; a second pass takes them up to Max and down to Minimum.
TEST_F(PlanSecureTest, NearerScreensGetHigherPriority) {
    ScenMissionPlan* plan = fixture.AddPlan(fixture.AxisWith(4).hq, kTaskSecure, {3000, 6000});
    ScenTask* atMean = AddScreen(*plan, {4000, 6000}, CKepFloat(1));
    ScenTask* atHalf = AddScreen(*plan, {3500, 6000}, CKepFloat(1));
    ScenTask* atObjective = AddScreen(*plan, {3000, 6000}, CKepFloat::FromRaw(2048));
    ScenTask* farOff = AddScreen(*plan, {5500, 6000}, CKepFloat(1));
    PlanSecure::SetScreenPriorities(*plan, CKepFloat::FromRaw(1229));
    EXPECT_EQ(plan->GetMissionTask()->GetPriority().GetRaw(), 12290);
    EXPECT_EQ(atMean->GetPriority().GetRaw(), 4096);
    EXPECT_EQ(atHalf->GetPriority().GetRaw(), 8192);
    EXPECT_EQ(atObjective->GetPriority().GetRaw(), 6144);
    EXPECT_EQ(farOff->GetPriority().GetRaw(), 1638);
    PlanSecure::SetScreenPriorities(*plan, CKepFloat(1));
    EXPECT_EQ(plan->GetMissionTask()->GetPriority().GetRaw(), 20480);
    EXPECT_EQ(atMean->GetPriority().GetRaw(), 4096);
    EXPECT_EQ(atHalf->GetPriority().GetRaw(), 16384);
    EXPECT_EQ(atObjective->GetPriority().GetRaw(), 18432);
    EXPECT_EQ(farOff->GetPriority().GetRaw(), 1024);
}

// A force that reports to the player, or a formation of its headquarters alone, defends the
// objective with nothing else planned; an objective the enemy holds is taken by the whole
// formation on the move.
TEST_F(PlanSecureTest, WithoutScreensTheFormationDefendsOrMovesOntoTheObjective) {
    const KSPoint<int32_t> own(2600, 6900);
    const KSPoint<int32_t> enemyHeld(9000, 6000);
    ScenRealForce* reporting = fixture.AxisWith(4).hq;
    reporting->SetReportsToPlayer(true);
    ScenMissionPlan* toPlayer = fixture.AddPlan(reporting, kTaskSecure, own);
    RandomDraws draws;
    EXPECT_EQ(PlanSecure::Instance()->MakePlan(*toPlayer), 0);
    ASSERT_EQ(toPlayer->GetPlanTasks().size(), 1u);
    EXPECT_EQ(toPlayer->GetPlanTasks()[0]->GetTaskType(), kTaskDefend);
    EXPECT_EQ(toPlayer->GetPlanTasks()[0]->GetLocation(), own);
    EXPECT_TRUE(toPlayer->GetSecondaryTasks().empty());

    ScenRealForce* alone = fixture.AxisWith(1).subUnits[0];
    ScenMissionPlan* single = fixture.AddPlan(alone, kTaskSecure, alone->GetLocation());
    EXPECT_EQ(PlanSecure::Instance()->MakePlan(*single), 0);
    EXPECT_EQ(SubTasksOf(*single).front().type, kTaskDefend);
    EXPECT_TRUE(single->GetSecondaryTasks().empty());

    ScenRealForce* mover = fixture.AxisWith(2).hq;
    ASSERT_EQ(mover->GetSide()->GetCellState(enemyHeld), 2);
    ScenMissionPlan* taking = fixture.AddPlan(mover, kTaskSecure, enemyHeld);
    draws.ResetCount();
    EXPECT_EQ(PlanSecure::Instance()->MakePlan(*taking), 0);
    EXPECT_EQ(SubTasksOf(*taking).front().type, kTaskMove);
    EXPECT_EQ(taking->GetCurrentTask(), nullptr);
}

// Strong enough against the one enemy cell within its screening range, the formation sends one
// screen out: a Delay task on the enemy's approach, delaying from a start point out on that route
// back to the objective, with a share of the companies; the formation's own task, turned Defend,
// keeps the rest and, away from the objective, first moves there. 23 draws: eight for the plan, one
// for each of the seven sub-units' scores against the two tasks, and one for the weather's weight in
// the hasty attack the move looks at, which finds no threat along the way (so the move keeps its
// route). A Secure Bridge or Deny Bridge plans the same: only the engineering strength that its
// formation's own task asks for in the dealing of sub-units (5.0 and 10.0) differs.
TEST_F(PlanSecureTest, AStrongFormationScreensTheEnemysApproach) {
    for (const int32_t type : {kTaskSecure, kTaskSecureBridge, kTaskDenyBridge}) {
        SCOPED_TRACE(type);
        ScenMissionPlan* plan = AddScreenedSecure(type);
        RandomDraws draws;
        EXPECT_EQ(PlanDoctrine::ForTaskType(type)->MakePlan(*plan), 0);
        const std::vector<SubTask> expected{
            {kTaskDelay, 15, 1, ToEnd(), kBeyondTheRiver},
            {kTaskMove, 15, 1, ToEnd(), kBeyondTheRiver},
        };
        EXPECT_EQ(SubTasksOf(*plan), expected);
        EXPECT_EQ(draws.GetCount(), 23);
        ASSERT_EQ(plan->GetSecondaryTasks().size(), 1u);
        const ScenTask* screen = plan->GetSecondaryTasks()[0].Get();
        EXPECT_EQ(screen->GetForceGroup()->GetDirectSubUnits().size(), 5u);
        EXPECT_EQ(plan->GetPlanTasks()[1]->GetForceGroup()->GetDirectSubUnits().size(), 1u);
        EXPECT_EQ(screen->GetRoutePath().back(), kBeyondTheRiver);
        EXPECT_EQ(screen->GetRoutePath().front(), KSPoint<int32_t>(8750, 8850));
        EXPECT_EQ(plan->GetMissionTask()->GetPriority().GetRaw(), 20480);
        EXPECT_EQ(screen->GetPriority().GetRaw(), 20480);
        // The next doctrine screens the same approach afresh.
        plan->GetForce()->GetSide()->RemoveDelayTask(screen);
    }
}

// An approach one of the side's screens already delays on needs no second screen: the next plan
// for the objective only takes the formation there.
TEST_F(PlanSecureTest, AnApproachAlreadyScreenedIsLeftAlone) {
    ScenMissionPlan* first = AddScreenedSecure();
    ASSERT_EQ(PlanSecure::Instance()->MakePlan(*first), 0);
    ASSERT_EQ(first->GetSecondaryTasks().size(), 1u);
    ScenMissionPlan* second = fixture.AddPlan(fixture.AxisWith(6).hq, kTaskSecure, kBeyondTheRiver);
    second->GetObjectiveTask()->SetPriority(CKepFloat(5));
    EXPECT_EQ(PlanSecure::Instance()->MakePlan(*second), 0);
    EXPECT_TRUE(second->GetSecondaryTasks().empty());
    const std::vector<SubTask> expected{{kTaskMove, 15, 1, ToEnd(), kBeyondTheRiver}};
    EXPECT_EQ(SubTasksOf(*second), expected);
}

// The cells nearest the objective are taken while their enemy stays within the budget: the one that
// reaches it is the last, one that would take the sum to 1.1 times the budget is not taken and
// ends the picking, and one where no enemy force stands is passed over whatever its fire.
TEST(SecureScreenCells, TheNearestCellsAreTakenWithinTheBudget) {
    struct Cell {
        int32_t fire;
        bool forceThere;
    };
    struct Case {
        std::vector<Cell> cells;
        size_t taken;
    } cases[] = {
        // 1.1 in 20.12 is 4506: 110 is below 1.1 x 100, 111 is not.
        {{{60, true}, {51, true}, {10, true}}, 1},
        {{{60, true}, {50, true}, {10, true}}, 2},
        {{{60, true}, {40, true}, {10, true}}, 2},
        {{{60, false}, {50, true}, {30, true}, {31, true}}, 2},
    };
    for (const Case& c : cases) {
        PlanningFixture fixture;
        ScenRealForce* hq = fixture.AxisWith(1).hq;
        ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskSecure, GridLoc(2, 2).GetCentre());
        ScenSideIntel& intel = *hq->GetSideIntel();
        std::vector<GridLoc> cells;
        // Given farthest first, four cells apart, so that their blocks do not touch.
        for (size_t i = c.cells.size(); i-- > 0;) {
            const GridLoc cell(2, 6 + 4 * static_cast<int32_t>(i));
            intel.AddAt(ScenSideIntel::kEnemyFireA, cell, static_cast<uint32_t>(c.cells[i].fire));
            if (c.cells[i].forceThere)
                intel.AddAt(ScenSideIntel::kEnemyTotal, cell, 1);
            cells.push_back(cell);
        }
        std::vector<GridLoc> picked;
        PlanSecure::PickScreenCells(*plan, 100, cells, picked);
        ASSERT_EQ(picked.size(), c.taken);
        const size_t first = c.cells.front().forceThere ? 0 : 1;
        for (size_t i = 0; i < picked.size(); ++i)
            EXPECT_EQ(picked[i], GridLoc(2, 6 + 4 * static_cast<int32_t>(first + i)));
    }
}

// A screen whose company stands where the enemy's approach sets out keeps the whole approach; one
// whose company stands by the objective cannot start out on it, so it moves at Max rate and
// delays from its own place on the route. Either way its location becomes the objective.
TEST_F(PlanSecureTest, AScreenDelaysOnItsStretchOfTheApproach) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenRealForce* company = fixture.AxisWith(4).subUnits[0];
    struct Case {
        KSPoint<int32_t> approachStart;
        KSPoint<int32_t> objective;
        bool keepsWholeRoute;
    } cases[] = {
        {company->GetLocation(), {company->GetLocation().GetX(), 2500}, true},
        {{company->GetLocation().GetX(), 2500}, company->GetLocation(), false},
    };
    for (const Case& c : cases) {
        ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskSecure, c.objective);
        KSRouteOutput approach;
        ASSERT_TRUE(SearchGridRoute(approach, c.approachStart, c.objective, kMovementFoot));
        const KSPoint<int32_t> middle = approach.GetWayPoints()[approach.GetWayPoints().size() / 2];
        ScenTask* screen = AddScreen(*plan, middle, CKepFloat(1));
        screen->GetForceGroup()->SetForceAlone(company);
        screen->SetRoutePath(approach);
        screen->SetMoveRate(kMoveRateNormal);
        PlanSecure::Instance()->PlaceDelayStartPoints(*plan);
        EXPECT_EQ(screen->GetLocation(), c.objective);
        EXPECT_EQ(screen->GetRoutePath().back(), approach.GetWayPoints().back());
        if (c.keepsWholeRoute) {
            EXPECT_EQ(screen->GetRoutePath().size(), approach.GetWayPoints().size());
            EXPECT_EQ(screen->GetMoveRate(), kMoveRateNormal);
        } else {
            EXPECT_EQ(screen->GetRoutePath().front(), middle);
            EXPECT_EQ(screen->GetMoveRate(), kMoveRateMax);
        }
    }
}

namespace {
// The Coalition's first company sets out from (9000, 6300) on its 83-point approach round the
// river to an objective at (1700, 8000), its template slowed to 1.25 km/h at Normal (2.42 km/h in
// road column as the side knows it); the screening company (3 km/h, ready in 309 minutes) stands on
// the route.
// From point 60 the enemy needs 361 minutes: half the 51 spare minutes at the speed ratio, 31,
// less 9 to cover its own extent, carry it a whole kilometre, 8 steps of 118 m, towards the enemy,
// though never before its own place on the route. At point 20 the enemy comes in 143 minutes,
// before the screen is ready: it delays from there.
TEST_F(PlanSecureTest, ASpareLeadMovesTheDelayStartTowardsTheEnemy) {
    ScenRealForce* hq = fixture.AxisWith(4).hq;
    ScenRealForce* company = fixture.AxisWith(4).subUnits[0];
    ScenRealForce* enemy = fixture.GetCoalition().subUnits[0];
    EstabForce* slow = AddCapableTemplate(fixture, kCombatLine, kEchelonCompany, 120);
    EstabForce::Figures figures = slow->GetFigures();
    figures.speeds = {CKepFloat(5), CKepFloat::FromRaw(5120)};
    slow->SetFigures(figures);
    enemy->SetEstabForce(slow);
    const KSPoint<int32_t> objective{1700, 8000};
    KSRouteOutput approach;
    ASSERT_TRUE(SearchGridRoute(approach, enemy->GetLocation(), objective, kMovementFoot));
    const auto& points = approach.GetWayPoints();
    ASSERT_EQ(points.size(), 83U);
    const struct {
        size_t companyAt;
        size_t screenAt;
        size_t startsAt;
    } cases[] = {{20, 5, 20}, {60, 5, 52}, {60, 55, 55}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.companyAt << " " << c.screenAt);
        ScenMissionPlan* plan = fixture.AddPlan(hq, kTaskSecure, objective);
        company->SetLocation(points[c.companyAt]);
        ScenTask* screen = AddScreen(*plan, points[c.screenAt], CKepFloat(1));
        screen->GetForceGroup()->SetForceAlone(company);
        screen->SetRoutePath(approach);
        screen->SetMoveRate(kMoveRateNormal);
        PlanSecure::Instance()->PlaceDelayStartPoints(*plan);
        EXPECT_EQ(screen->GetLocation(), objective);
        EXPECT_EQ(screen->GetMoveRate(), kMoveRateNormal);
        const auto& stretch = screen->GetRoutePath();
        ASSERT_EQ(stretch.size(), points.size() - c.startsAt);
        EXPECT_EQ(stretch.front(), points[c.startsAt]);
    }
}
} // namespace

namespace {
// The held-back share is 0.1, give or take the commander's caution (1 - rating 5) / 5 by the first
// draw, within 0.025 and 0.25; when the objective has strong points, (1 + 2 x the caution) / ratio
// when that is larger. With the fifth rating at 1.0 it is 0.1 whichever way the draw goes, or
// 1 / ratio: at ratio 2.0 half of the formation stays back, at 10.0 (1 / 10 just below 0.1) still
// 0.1. At rating 0.5 the caution is 409 raw: 0.1 less it is held at 0.025, 0.1 more is 819, and
// against strong points at ratio 2.0 the shares are (4096 -+ 818) / 2. The one screen faces the
// whole enemy and gives none of its share back; the second draw is its force ratio's.
TEST_F(PlanSecureTest, ATenthOrOneOverTheRatioIsHeldBack) {
    ScenMissionPlan* plan = AddScreenedSecure();
    ScenCommander& commander = *plan->GetForce()->GetCommander();
    const ForceGroupValues& values = *plan->GetCoreForceGroup()->GetValues();
    struct Case {
        int32_t rating5;
        int32_t firstDraw;
        uint32_t objectiveEnemy;
        int32_t ratio;
        int32_t held;
    } cases[] = {
        {4096, 0, 0, 8192, 410},    {4096, 4095, 50, 8192, 2048}, {4096, 0, 50, 40960, 410},
        {4096, 0, 50, 16384, 1024}, {2048, 0, 0, 8192, 102},      {2048, 4095, 0, 8192, 819},
        {2048, 0, 50, 8192, 1639},  {2048, 4095, 50, 8192, 2457},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.rating5 << " " << c.firstDraw << " " << c.objectiveEnemy << " " << c.ratio);
        commander.SetRating5(CKepFloat::FromRaw(c.rating5));
        IntelStrengthSummary objectiveEnemy;
        objectiveEnemy.AddToSlot(0, c.objectiveEnemy);
        CKepFloat held(1);
        ScreenGroups groups;
        ScreenPositions positions;
        RandomDraws draws;
        RandomDraws::SetNextDraw(c.firstDraw);
        PlanSecure::Instance()->PlanScreen(*plan, values, objectiveEnemy, {kEnemyCell},
                                           CKepFloat::FromRaw(c.ratio), held, groups, positions);
        EXPECT_EQ(held.GetRaw(), c.held);
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_EQ(draws.GetCount(), 2);
        // The next case screens the same approach afresh.
        for (const auto& group : groups) {
            plan->GetForce()->GetSide()->RemoveDelayTask(group->subTask);
            plan->RemoveSecondaryTask(group->subTask);
        }
    }
}
} // namespace

namespace {
// Two enemy cells to screen against a secure beyond the river's southern end at (7000, 10500):
// one north-east of it, whose 45-point approach comes down the river's east bank, the other as far
// west of the river, whose 47-point approach comes round the river's end; both hold the same
// strength added to what the grids hold, with a Coalition company seen in each.
struct TwoApproaches {
    static inline const KSPoint<int32_t> kObjective{7000, 10500};
    static inline const GridLoc kEastCell{KSPoint<int32_t>(9150, 6450)};
    static inline const GridLoc kWestCell{KSPoint<int32_t>(3150, 6450)};

    TwoApproaches(int32_t companies, uint32_t strength, int32_t objectiveFrontage) {
        ScenRealForce* hq = ArmAgainstEnemyCells(fixture, companies, {kEastCell, kWestCell}, strength);
        // Known there; the grids keep it where the Coalition stands.
        ScenRealForce* enemy = fixture.GetCoalition().subUnits[1];
        enemy->SetLocation(kWestCell.GetCentre());
        enemy->GetIntelRecord()->UpdateFromObservation(CKepFloat::FromRaw(3277));
        plan = fixture.AddPlan(hq, kTaskSecure, kObjective);
        plan->GetObjectiveTask()->SetPriority(CKepFloat(5));
        if (objectiveFrontage > 0)
            plan->GetObjectiveTask()->SetFrontage(objectiveFrontage);
    }

    PlanningFixture fixture;
    ScenMissionPlan* plan = nullptr;
};

// The approaches run together over their last stretch. A formation with room for a second screen
// splits the two where they part, and each screen blocks its own approach. The one-company
// formation has no room: one screen takes both, placed at point 39 of the shorter (eastern)
// approach, the last where the western still runs within 800 m, two points short of where the walk
// began (45 points less 584 m of objective radius in steps of 118 m). With an objective 3000 m
// wide (radius 1500 m) the walk begins at point 33, where the approaches have already parted. With
// the commander's rating 2 at 1.0 and rating 5 at 0 (the fourth draw making the caution 0.8, the
// western enemy arriving within the hour of the eastern: 1.5), the screen is dropped, its whole share
// going back to the formation, when the fifth draw is at most 1.5 x 0.75 x 0.8 x 0.9 (3317 raw);
// above it the screen stands one point nearer the objective, at point 34.
TEST(SecureScreenGroups, ApproachesThatPartSplitTheScreensOrDropOrPlaceTheOne) {
    struct Case {
        const char* name;
        int32_t companies;
        uint32_t strength;
        int32_t frontage;
        std::optional<int32_t> dropDraw;
        std::vector<KSPoint<int32_t>> screens;
        int32_t held;
        int32_t draws;
    } cases[] = {
        {"split", 2, 100, 0, {}, {{9050, 7850}, {4650, 8150}}, 102, 3},
        {"parted on the way", 1, 30, 0, {}, {{7550, 10050}}, 102, 3},
        {"dropped", 1, 30, 3000, 3317, {}, 4095, 5},
        {"placed nearer", 1, 30, 3000, 3318, {{8050, 9550}}, 102, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoApproaches ground(c.companies, c.strength, c.frontage);
        ScenMissionPlan& plan = *ground.plan;
        ScenCommander& commander = *plan.GetForce()->GetCommander();
        commander.SetRating2(CKepFloat(1));
        commander.SetRating5(CKepFloat());
        IntelStrengthSummary objectiveEnemy;
        CKepFloat held(1);
        ScreenGroups groups;
        ScreenPositions positions;
        RandomDraws draws;
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(5, [&c](const std::vector<int32_t>& next) {
            return next[0] < 2048 && next[3] < 2048 && (!c.dropDraw || next[4] == *c.dropDraw);
        }));
        PlanSecure::Instance()->PlanScreen(plan, *plan.GetCoreForceGroup()->GetValues(), objectiveEnemy,
                                           {TwoApproaches::kEastCell, TwoApproaches::kWestCell}, CKepFloat(2),
                                           held, groups, positions);
        std::vector<KSPoint<int32_t>> screens;
        for (const auto& entry : plan.GetSecondaryTasks())
            screens.push_back(entry->GetLocation());
        EXPECT_EQ(screens, c.screens);
        EXPECT_EQ(positions.size(), 2u);
        EXPECT_EQ(held.GetRaw(), c.held);
        EXPECT_EQ(draws.GetCount(), c.draws);
    }
}
} // namespace
