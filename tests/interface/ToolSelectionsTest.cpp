/*
 * Exercises the shared set of selected map objects: what selecting one kind does to the others,
 * when a change is reported, how entries near a point or rectangle are found, and how the set lets
 * go of objects that are destroyed. The base fixture takes the shared instance for each test and
 * destroys it afterwards. The map fixture adds a scenario with one own force and one enemy record
 * at fixed places, from which the expected distances are worked out. Kinds are plain numbers, and
 * some cover others: 1 and 3 both find an own force entered as 4. The last two tests search the
 * icons on the map instead of the selection.
 */
#include "interface/ToolSelections.h"

#include "foundation/ToolSelectable.h"
#include "interface/ToolForceFinder.h"
#include "interface/ToolPathDisplay.h"
#include "interface/Win32ToolFactory.h"
#include "mapview/GameAnimForceHandlers.h"
#include "mapview/GameAnimManager.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/CountingToolView.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/PlainForceIcon.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TaskDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class ToolSelectionsTest : public ::testing::Test {
protected:
    // The body runs before any member is destroyed, so the selectables still exist while the set
    // lets go of them. Without it the shared set would carry one test's selection into the next.
    ~ToolSelectionsTest() override { ToolSelections::Destroy(); }

    // The log is not emptied between checks, so this is a running total for the whole test.
    int32_t CountOfChanges() const {
        const auto codes = m_log.Codes();
        return static_cast<int32_t>(
            std::count(codes.begin(), codes.end(), ToolSelections::kSelectionChanged));
    }

    // Declared before m_log, which is built from it; members are initialized in this order.
    ToolSelections& m_selections = ToolSelections::Instance();
    NotificationLog m_log{m_selections};
    ToolSelectable m_ownForce, m_otherOwnForce, m_enemyForce, m_wayPoint, m_objective;
};

// Any number of changes before the set is told makes one 1001; a selection that changes nothing
// makes none.
TEST_F(ToolSelectionsTest, ChangesAreToldOnceUntilTheNextChange) {
    m_selections.Select({&m_ownForce, 4});
    m_selections.Select({&m_otherOwnForce, 4});
    ToolSelections::NotifyChanged();
    ToolSelections::NotifyChanged();
    EXPECT_EQ(CountOfChanges(), 1);
    EXPECT_FALSE(m_selections.IsChanged());

    // None of these three calls alters the set: m_ownForce is already in it as kind 4, kind 7 does
    // not get the objective in, and Clear(9) finds nothing to drop. The total therefore stays at
    // 1.
    m_selections.Select({&m_ownForce, 4});
    m_selections.Select({&m_objective, 7});
    EXPECT_FALSE(m_selections.Clear(9));
    ToolSelections::NotifyChanged();
    EXPECT_EQ(CountOfChanges(), 1);
    EXPECT_FALSE(m_objective.IsSelected());

    // Kind 3 covers the own forces entered as 4, so this does remove something and the next
    // notification raises the total to 2.
    EXPECT_TRUE(m_selections.Clear(3));
    ToolSelections::NotifyChanged();
    EXPECT_EQ(CountOfChanges(), 2);
}

TEST_F(ToolSelectionsTest, ASelectionOfAnotherKindReplacesWhatItExcludes) {
    m_selections.Select({&m_ownForce, 4});
    m_selections.Select({&m_wayPoint, 10});
    m_selections.Select({&m_enemyForce, 5});
    EXPECT_FALSE(m_ownForce.IsSelected());
    EXPECT_FALSE(m_wayPoint.IsSelected());
    EXPECT_TRUE(m_selections.HasSelection(5));
    EXPECT_FALSE(m_selections.HasSelection(7));

    // An enemy force can stay selected beside objects of kinds 10 and 13, but those two exclude
    // each other: the objective pushes out the way point and leaves the enemy force. Asking for 12
    // also finds the entry of kind 13.
    m_selections.Select({&m_wayPoint, 10});
    m_selections.Select({&m_objective, 13});
    EXPECT_FALSE(m_wayPoint.IsSelected());
    EXPECT_TRUE(m_enemyForce.IsSelected());
    EXPECT_TRUE(m_selections.HasSelection(12));

    // The same way point under kind 11 behaves differently from kind 10 above: it drops the enemy
    // force as well as the objective, and an own force selected after it drops it in turn.
    m_selections.Select({&m_wayPoint, 11});
    EXPECT_FALSE(m_objective.IsSelected());
    EXPECT_FALSE(m_enemyForce.IsSelected());
    EXPECT_FALSE(m_selections.HasSelection(3));
    EXPECT_TRUE(m_selections.HasSelection(8));
    m_selections.Select({&m_ownForce, 4});
    EXPECT_FALSE(m_wayPoint.IsSelected());
}

TEST_F(ToolSelectionsTest, AnObjectThatGoesLeavesTheSelectionAndDestroyClearsTheFlags) {
    auto going = std::make_unique<ToolSelectable>();
    m_selections.Select({going.get(), 4});
    m_selections.Select({&m_ownForce, 4});
    going.reset();
    ASSERT_EQ(m_selections.GetForces().size(), 1u);
    EXPECT_EQ(m_selections.GetForces().front()->GetObject(), &m_ownForce);

    ToolSelections::Destroy();
    EXPECT_FALSE(m_ownForce.IsSelected());
    // Nothing is expected of this call except that it returns although the set has been destroyed.
    ToolSelections::NotifyChanged();
}

// An entry is removed by its kind and object; a caller's handle outlives the set's.
TEST_F(ToolSelectionsTest, DeselectingAnEntryNeedsItsKindAndLeavesHeldHandles) {
    m_selections.Select({&m_ownForce, 4});
    const ToolSelectedHandle held = m_selections.GetForces().front();
    // Same object, wrong kind: the entry was made with 4, so asking for 5 removes nothing.
    EXPECT_FALSE(m_selections.Deselect(ToolSelectedObject(&m_ownForce, 5)));
    EXPECT_TRUE(m_selections.Deselect(ToolSelectedObject(&m_ownForce, 4)));
    EXPECT_FALSE(m_ownForce.IsSelected());
    EXPECT_EQ(held->GetObject(), &m_ownForce);
    // A count of 1 shows that the set has released its own reference and only the local handle
    // remains.
    EXPECT_EQ(held->GetRefCount(), 1);
    EXPECT_FALSE(m_selections.Deselect(&m_ownForce));
}

TEST_F(ToolSelectionsTest, TheSelectionKeepsThePathDisplayUntilItChanges) {
    Win32ToolFactory factory;
    m_selections.SetPathDisplay({{0, 0}, {100, 0}});
    ASSERT_NE(m_selections.GetPathDisplay(), nullptr);
    EXPECT_EQ(m_selections.GetPathDisplay()->GetPoints().size(), 2u);
    m_selections.Select({&m_ownForce, 4});
    EXPECT_EQ(m_selections.GetPathDisplay(), nullptr);
}

// Forces and way points on a small scenario, as the map shows them.
class ToolSelectionsMapTest : public ToolSelectionsTest {
protected:
    // Both forces stand on the same horizontal line, 1000 units apart; the coordinates in the
    // tests below are reckoned from these two places.
    ToolSelectionsMapTest() {
        m_own = m_scenario.AddForce(nullptr, 100);
        m_own->SetLocation({1000, 1000});
        m_record = m_scenario.Add<ScenIntelEnemyForce>();
        m_record->SetLocation({2000, 1000});
    }
    // Runs before m_scenario is destroyed, so the icons the manager owns go while the forces they
    // were built on still exist.
    ~ToolSelectionsMapTest() override { GameAnimManager::DestroyInstance(); }

    // The manager owns the icon.
    GameAnimForce* AddIcon(ScenBaseForce& force) {
        auto* icon = new PlainForceIcon(force);
        GameAnimManager::AddObject(icon, 0);
        return icon;
    }

    // Keeps the order of the list, so that a test can check which entry was found first. Each
    // entry must have a position, because the result is dereferenced directly.
    std::vector<KSPoint<int32_t>> PositionsOf(const ToolSelections::List& found) {
        std::vector<KSPoint<int32_t>> positions;
        for (const ToolSelectedHandle& held : found)
            positions.push_back(*held->GetPosition());
        return positions;
    }

    ScenarioFixture m_scenario;
    ScenRealForce* m_own;
    ScenIntelEnemyForce* m_record;
};

TEST_F(ToolSelectionsMapTest, AnIconThatGoesLeavesTheSelection) {
    // Held by the test and not given to the manager, so that the reset below really destroys the
    // icon.
    auto icon = std::make_unique<PlainForceIcon>(*m_own);
    m_selections.Select(ToolSelectedForce(icon.get(), 4));
    icon.reset();
    EXPECT_FALSE(m_selections.HasSelection(1));
    EXPECT_EQ(m_own->GetAnimationObject(), nullptr);
}

// At shift 2 a symbol covers 72 map units either side and 64 above and below: a point on the
// widened edge hits, one unit beyond does not.
TEST_F(ToolSelectionsMapTest, HitTestsWidenBySymbolFootprintEdgesIncluded) {
    PlainForceIcon icon(*m_own);
    m_selections.Select(ToolSelectedForce(&icon, 4));
    struct Case {
        int32_t kind;
        KSPoint<int32_t> point;
        bool hits;
    };
    // The force stands at 1000,1000. The first four rows vary the point: two opposite corners
    // (1000 + 72, 1000 + 64 and 1000 - 72, 1000 - 64), then one unit too far in x and in y. The
    // last four vary the kind: 1 and 3 take in an own force, while 5 and 7 miss it even at its
    // centre.
    const Case cases[] = {
        {4, {1072, 1064}, true}, {4, {928, 936}, true},   {4, {1073, 1000}, false}, {4, {1000, 1065}, false},
        {1, {1072, 1000}, true}, {3, {1000, 1000}, true}, {5, {1000, 1000}, false}, {7, {1000, 1000}, false},
    };
    ToolSelections::List found;
    for (const Case& c : cases) {
        EXPECT_EQ(m_selections.HitTestSelected(c.kind, c.point, 2, found), c.hits)
            << c.kind << " " << c.point.GetX() << "," << c.point.GetY();
        // The list is reused from case to case, so a miss has to empty it; otherwise the third
        // case would still hold the second one's entry.
        EXPECT_EQ(found.size(), c.hits ? 1u : 0u);
    }
    // The left side at 1072 just touches the symbol's widened right edge, 1000 + 72; at 1073 there
    // is a gap of one unit.
    EXPECT_TRUE(m_selections.HitTestSelected(4, KSRect<int32_t>(1072, 0, 5000, 5000), 2, found));
    EXPECT_FALSE(m_selections.HitTestSelected(4, KSRect<int32_t>(1073, 0, 5000, 5000), 2, found));
}

TEST_F(ToolSelectionsMapTest, HitTestsOfEverythingTryTheWayPointsFirst) {
    PlainForceIcon icon(*m_own);
    TaskDrawing drawing({{1010, 1000}});
    m_selections.Select(ToolSelectedForce(&icon, 4));
    // Selected after the force yet expected first in the results, so the order comes from the
    // search and not from the order of selection.
    m_selections.Select(ToolSelectedWayPoint(&drawing.WayPoint(0), 13));
    ToolSelections::List found;
    ASSERT_TRUE(m_selections.HitTestSelected(1, KSPoint<int32_t>(1000, 1000), 1, found));
    EXPECT_EQ(PositionsOf(found), (std::vector<KSPoint<int32_t>>{{1010, 1000}, {1000, 1000}}));
    ASSERT_TRUE(m_selections.HitTestSelected(13, KSPoint<int32_t>(1000, 1000), 1, found));
    EXPECT_EQ(found.size(), 1u);
}

// Found forces are own (4) or enemy records (5); hidden icons and objects not shown are not found.
TEST_F(ToolSelectionsMapTest, FindingForcesLooksAtTheShownIconsInTheWidenedRectangle) {
    AddIcon(*m_own);
    AddIcon(*m_record);
    // This force and the next two stand exactly where the found own force does, so only the state
    // of their icons can keep them out.
    ScenRealForce* hidden = m_scenario.AddForce(nullptr, 100);
    hidden->SetLocation({1000, 1000});
    AddIcon(*hidden)->SetHidden(true);
    ScenRealForce* notShown = m_scenario.AddForce(nullptr, 100);
    notShown->SetLocation({1000, 1000});
    AddIcon(*notShown)->SetShown(false);
    ScenRealForce* dead = m_scenario.AddForce(nullptr, 100);
    dead->SetLocation({1000, 1000});
    AddIcon(*dead)->SetDead();

    ToolSelections::List found;
    // The rectangle has no height and ends at x = 1928; widened by 72 it reaches 2000, so the
    // enemy record is caught exactly on the edge.
    ASSERT_TRUE(ToolSelections::FindForcesInRect(nullptr, {1000, 1000, 2000 - 72, 1000}, 2, found));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetKind(), 4);
    EXPECT_EQ(found[1]->GetKind(), 5);
    EXPECT_FALSE(ToolSelections::FindForcesAt(nullptr, {1000, 1000 + 65}, 2, found));
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(ToolSelections::FindForcesAt(nullptr, {1000, 1000 + 64}, 2, found));
    // Five icons were added and four remain: an icon marked dead does not stay in the manager's
    // list, while hidden and not-shown ones do.
    EXPECT_EQ(GameAnimManager::Instance().GetObjects().size(), 4u);
}

// A side's icons are looked at only when the view shows units from that side's point of view; the
// real forces of either side also in the view of the actual positions.
TEST_F(ToolSelectionsMapTest, TheFinderLooksOnlyAtTheIconsTheViewShows) {
    ScenSide side;
    // The second argument, 0 or 2, is what the view's perspective is matched against.
    GameAnimRealForceHandler ownReal(side, 0), otherReal(side, 2);
    GameAnimEnemyForceHandler ownRecords(side, 0), otherRecords(side, 2);
    ToolSelections::List found;
    struct Case {
        bool units;
        int32_t perspective;
        std::vector<bool> visited; // own real, other real, own records, other records
    };
    // Perspectives 0 and 2 each admit the real forces and records of the handlers with the same
    // number. Perspective 1 admits both real handlers and no records. The last row repeats 1 with
    // units switched off, which shuts out even those.
    const Case cases[] = {
        {true, 0, {true, false, true, false}},
        {true, 1, {true, true, false, false}},
        {true, 2, {false, true, false, true}},
        {false, 1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        CountingToolView view;
        view.SetShowsUnits(c.units);
        view.SetPerspective(c.perspective);
        // Only ShouldVisit is asked, so the empty rectangle and the shared result list play no
        // part.
        ToolForceFinder finder(&view, {0, 0, 0, 0}, found);
        const std::vector<bool> visited = {finder.ShouldVisit(ownReal), finder.ShouldVisit(otherReal),
                                           finder.ShouldVisit(ownRecords), finder.ShouldVisit(otherRecords)};
        EXPECT_EQ(visited, c.visited) << c.perspective;
    }
    // With no view there is nothing to filter by, so even the other side's records, refused under
    // perspectives 0 and 1, are visited.
    ToolForceFinder withoutView(nullptr, {0, 0, 0, 0}, found);
    EXPECT_TRUE(withoutView.ShouldVisit(otherRecords));
}

} // namespace
