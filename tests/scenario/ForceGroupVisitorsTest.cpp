/*
 * Runs functions over whole force groups: comparing two groups, collecting forces, ordering groups
 * by echelon and gathering the cells under attack. The group tests share a battalion of four
 * forces; each builds a group from a subject and everything below it, then passes it to a function
 * or walks it with a visitor that writes into the caller's vector. Tasks and map status are set
 * before the walk that reads them. A cache of such cells is tested by itself.
 */
#include "data/estab/EstabCodes.h"
#include "scenario/forces/ForceGroupQueries.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// A battalion headquarters with three companies: a and b line companies, h a headquarters company
// (h artillery in one test).
class ForceGroupVisitorsTest : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, not of this list: the scenario
    // first, then the templates made in it, then the forces that use them. Keep top ahead of a, b
    // and h, which are placed under it.
    ForceGroupVisitorsTest()
        : headquarters(fixture.AddTemplate(
              {.echelon = kEchelonBattalion, .combatClass = kCombatHQ, .engagementValue = 100})),
          company(fixture.AddTemplate(
              {.echelon = kEchelonCompany, .combatClass = kCombatLine, .engagementValue = 100})),
          staff(fixture.AddTemplate({.echelon = kEchelonCompany, .combatClass = kCombatHQ})),
          top(fixture.AddForceUnder(nullptr, headquarters)), a(fixture.AddForceUnder(top, company)),
          b(fixture.AddForceUnder(top, company)), h(fixture.AddForceUnder(top, staff)) {
        top->SetLocation({0, 0});
        a->SetLocation({1000, 0});
        b->SetLocation({0, 1000});
        h->SetLocation({0, 2000});
        for (ScenRealForce* force : {top, a, b, h})
            force->SetCount(force->GetEstabForce()->GetFigures().personnel);
    }

    // The force with everything below it.
    ScenForceGroup* GroupOf(ScenRealForce* subject) { return fixture.AddWholeGroup(subject); }

    ScenarioFixture fixture;
    EstabForce* headquarters;
    EstabForce* company;
    EstabForce* staff;
    ScenRealForce* top;
    ScenRealForce* a;
    ScenRealForce* b;
    ScenRealForce* h;
};

TEST_F(ForceGroupVisitorsTest, VerifyPartOfKeepsWhatTheOtherGroupHolds) {
    ScenForceGroup& whole = *GroupOf(top);
    ScenForceGroup same;
    whole.CopyTo(same);
    // The results seen here are 0 when the groups match, 1 when they differ but the first keeps
    // its subject, and 2 when the subject is not in the other group, which leaves the first
    // without one.
    EXPECT_EQ(VerifyPartOf(same, whole), 0);
    EXPECT_TRUE(same == whole);

    ScenForceGroup part;
    part.SetForceAlone(top);
    part.RemoveDetachment(a);
    part.RebuildDirectSubUnits();
    ScenForceGroup checked;
    whole.CopyTo(checked);
    EXPECT_EQ(VerifyPartOf(checked, part), 1);
    EXPECT_TRUE(checked.Contains(a));

    // Uses the copy left by the previous check, so the order of the two checks matters.
    ScenForceGroup onlyA;
    onlyA.SetForceAlone(a);
    EXPECT_EQ(VerifyPartOf(checked, onlyA), 2);
    EXPECT_EQ(checked.GetSubject(), nullptr);
}

TEST_F(ForceGroupVisitorsTest, OnMapHeadquartersThatAreNotArtilleryAreCollected) {
    std::vector<CKepPtr<ScenRealForce>> forces;
    CollectOnMapForces(*GroupOf(top), forces);
    // The battalion headquarters is the group's subject and is not collected, although its class
    // would fit; a and b are line companies.
    EXPECT_EQ(forces, (std::vector<CKepPtr<ScenRealForce>>{CKepPtr<ScenRealForce>(h)}));
    EstabForce::Figures figures = staff->GetFigures();
    figures.branch = kBranchArtillery;
    // The force shares this template, so the change reaches h without touching the force.
    staff->SetFigures(figures);
    forces.clear();
    CollectOnMapForces(*GroupOf(top), forces);
    EXPECT_TRUE(forces.empty());
}

TEST_F(ForceGroupVisitorsTest, SmallerFormationsSortFirstAndEqualEchelonsNeither) {
    const CKepPtr<ScenForceGroup> battalion(GroupOf(top));
    const CKepPtr<ScenForceGroup> first(GroupOf(a));
    const CKepPtr<ScenForceGroup> second(GroupOf(b));
    // Equal echelons must give false both ways, as a sort needs a strict ordering.
    EXPECT_TRUE(CompareGroupsByEchelon(first, battalion));
    EXPECT_FALSE(CompareGroupsByEchelon(battalion, first));
    EXPECT_FALSE(CompareGroupsByEchelon(first, second));
    EXPECT_FALSE(CompareGroupsByEchelon(second, first));
}
} // namespace

#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TargetedSuperGridCache.h"
#include "scenario/forces/TaskType.h"

namespace {
// Companies a and b attack the same objective, h probes another; only units on the map count, and
// an objective is listed once.
TEST_F(ForceGroupVisitorsTest, AttackingUnitsAddTheirObjectivesCellOnce) {
    const auto give = [this](ScenRealForce* unit, int32_t type, const KSPoint<int32_t>& objective) {
        ScenMissionPlan* plan = fixture.AddMissionPlan(-1, type);
        // The objective goes on the plan's mission task and not on the unit's own task, so the
        // visitor has to reach it through the plan.
        plan->GetMissionTask()->SetLocation(objective);
        ScenTask* task = fixture.AddTask(type, unit);
        task->SetMissionPlan(plan);
        unit->SetCurrentTask(task);
    };
    give(a, kTaskAttack, {5000, 5000});
    give(b, kTaskAttack, {5010, 5010});
    give(h, kTaskProbe, {9000, 1000});
    give(top, kTaskDefend, {0, 0});
    // An entry already present must survive, which shows that the visitor appends. The objectives
    // of a and b, ten metres apart, share one cell, and the defending headquarters adds none.
    std::vector<GridLoc> cells{GridLoc(1, 1)};
    GetTargetedEnemySuperGridsFunction visitor(cells);
    ForceGroupWalk(*GroupOf(top), visitor, false, nullptr);
    EXPECT_EQ(cells, (std::vector<GridLoc>{GridLoc(1, 1), GridLoc(KSPoint<int32_t>{5000, 5000}),
                                           GridLoc(KSPoint<int32_t>{9000, 1000})}));
    h->SetMapStatus(kMapStatusReinforcement);
    // The visitor refers to this vector, so it can be reused once the vector is emptied.
    cells.clear();
    ForceGroupWalk(*GroupOf(top), visitor, false, nullptr);
    EXPECT_EQ(cells.size(), 1U);
}

TEST(TargetedSuperGridCacheTest, ADoctrinesOwnCacheTakesItsReachAndCells) {
    TargetedSuperGridCache cache;
    EXPECT_EQ(cache.GetComputedAt(), KSDateTime::FromMinutes(0));
    cache.SetReach(2500);
    cache.SetCells({GridLoc(2, 3), GridLoc(4, 5)});
    EXPECT_EQ(cache.GetReach(), 2500);
    EXPECT_EQ(cache.GetCells().size(), 2U);
    EXPECT_FALSE(cache.IsAlongRoute());
}
} // namespace
