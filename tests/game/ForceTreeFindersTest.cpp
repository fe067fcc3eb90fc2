#include "game/GamePlan.h"
#include "game/SeniorUnitFinders.h"
#include "mapview/GetCursorUnitsFunction.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RecordingIcons.h"
#include "tests/fixtures/SampleBattleFixture.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <string>

namespace {

// A small force tree, each unit with its own icon:
//   A
//   +- B
//   |  +- B1
//   |  +- B2
//   +- C
//   |  +- C1
//   +- D
class CursorUnitsTest : public ::testing::Test {
protected:
    CursorUnitsTest() {
        Add("A", nullptr);
        Add("B", units["A"]);
        Add("B1", units["B"]);
        Add("B2", units["B"]);
        Add("C", units["A"]);
        Add("C1", units["C"]);
        Add("D", units["A"]);
        group = fixture.AddWholeGroup(units["A"]);
    }
    ~CursorUnitsTest() override {
        for (auto& [name, unit] : units)
            unit->SetAnimationObject(nullptr);
    }

    void Add(const std::string& name, ScenRealForce* parent) {
        ScenRealForce* unit =
            parent ? fixture.AddForceUnder(parent, nullptr) : fixture.AddForce(nullptr, 100);
        unit->SetAnimationObject(icons[units.size()].Get());
        units[name] = unit;
        names[unit->GetAnimationObject()] = name;
    }

    std::string NameOf(GameAnimForce* icon) { return icon ? names[icon] : "-"; }

    ScenarioFixture fixture;
    std::array<IconStandIn, 7> icons;
    std::map<std::string, ScenRealForce*> units;
    std::map<GameAnimForce*, std::string> names;
    ScenForceGroup* group = nullptr;
};

} // namespace

// Superior, first subordinate, previous and next sibling of each unit; a unit off the map is no
// one's previous sibling, and a unit without an icon ends the search.
TEST_F(CursorUnitsTest, EachUnitFindsItsNeighboursInTheTree) {
    struct Case {
        std::function<void()> change;
        std::string force;
        std::array<std::string, 4> links; // superior, first subordinate, previous, next
    };
    const Case cases[] = {
        {[] {}, "A", {"-", "B", "-", "-"}},
        {[] {}, "B", {"A", "B1", "-", "C"}},
        {[] {}, "C", {"A", "C1", "B", "D"}},
        {[] {}, "B2", {"B", "-", "B1", "-"}},
        {[] {}, "D", {"A", "-", "C", "-"}},
        {[&] { units["B"]->SetMapStatus(kMapStatusDestroyed); }, "C", {"A", "C1", "-", "D"}},
        {[&] { units["C1"]->SetAnimationObject(nullptr); }, "D", {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        c.change();
        GetCursorUnitsFunction links(units[c.force]);
        GetCursorAfterSubUnitsFunction after(links);
        ForceGroupWalk(*group, links, false, &after);
        const std::array<std::string, 4> found{NameOf(links.superior), NameOf(links.firstSubordinate),
                                               NameOf(links.previous), NameOf(links.next)};
        EXPECT_EQ(found, c.links) << c.force;
    }
}

namespace {

// The sample side's plan with orders for its first two formations.
class SeniorUnitTest : public ::testing::Test {
protected:
    SeniorUnitTest() {
        ScenSide* side = m_battle.GetRoot().GetSides()[0].Get();
        CKepPtr<ScenForceGroup> whole = new ScenForceGroup;
        whole->SetSubjectFromForce(*side);
        m_plan.PruneTasks(whole.Get());
        const auto& subUnits = side->GetTopForce()->GetSubUnits();
        m_first = subUnits[0].Get();
        m_second = subUnits[1].Get();
        m_plan.NewTaskForForces(kTaskMove, {1000, 1000}, {m_first}, -1);
        m_plan.NewTaskForForces(kTaskMove, {2000, 1000}, {m_second}, -1);
        if (m_second->IsSeniorTo(*m_first))
            std::swap(m_first, m_second);
    }

    SampleBattleFixture m_battle;
    GamePlan m_plan;
    ScenRealForce* m_first = nullptr; // the more senior of the two
    ScenRealForce* m_second = nullptr;
};

} // namespace

// Tab steps through the tasked formations by seniority and wraps round.
TEST_F(SeniorUnitTest, TabStepsThroughTheTaskedFormationsBySeniority) {
    NextSeniorUnitFinder next(m_plan, false);
    ForceGroupWalk(m_plan.GetMasterGroup(), next, false, nullptr);
    ASSERT_EQ(next.forces.size(), 2u);
    EXPECT_EQ(next.GetNextAfter(m_first), m_second);
    EXPECT_EQ(next.GetNextAfter(m_second), m_first);
    EXPECT_EQ(next.GetNextAfter(nullptr), m_first);
    SeniorUnitFinder senior(m_plan, false);
    ForceGroupWalk(m_plan.GetMasterGroup(), senior, false, nullptr);
    EXPECT_EQ(senior.senior, m_first);
}

// With Shift, the forces in no task: none of the tasks' forces, and the most senior of the rest.
TEST_F(SeniorUnitTest, ShiftTabLooksAtTheForcesInNoTask) {
    NextSeniorUnitFinder next(m_plan, true);
    ForceGroupWalk(m_plan.GetMasterGroup(), next, false, nullptr);
    ASSERT_FALSE(next.forces.empty());
    SeniorUnitFinder senior(m_plan, true);
    ForceGroupWalk(m_plan.GetMasterGroup(), senior, false, nullptr);
    ASSERT_NE(senior.senior, nullptr);
    for (ScenRealForce* force : next.forces) {
        EXPECT_FALSE(m_plan.IsForceTasked(force));
        EXPECT_FALSE(force->IsSeniorTo(*senior.senior));
    }
    EXPECT_EQ(next.GetNextAfter(nullptr), senior.senior);
    NextSeniorUnitFinder empty(m_plan, false);
    EXPECT_EQ(empty.GetNextAfter(m_first), nullptr);
}
