/*
 * Fixes who belongs to a force group, how a group is edited, stored and valued, and in what order
 * it is walked. A group is a subject with the tree below it, corrected by two lists: a detachment
 * cuts a subtree out and an attachment brings a force in. RebuildDirectSubUnits then prunes these
 * lists and brings the direct sub-units up to date, so tests that walk an edited group rebuild it
 * first. Members asks Contains about the ten forces of the fixture, and Recorder logs the calls of
 * a walk.
 */
#include "data/estab/EstabCodes.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ForceGroupWalk.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {
// A battalion and, apart from it, a company of its own:
//
//   top (battalion headquarters)        other (company)
//     a (company)   b (company)   c        o1 (platoon)
//       a1 (platoon)   a2            b1
//         a11 (section)
class ForceGroupTest : public ::testing::Test {
protected:
    // The forces are created in declaration order, each after the parent it is placed under. a11
    // comes from the same template as a1, so echelon does not separate the two.
    ForceGroupTest()
        : headquarters(fixture.AddTemplate({.echelon = kEchelonBattalion, .combatClass = kCombatHQ})),
          company(fixture.AddTemplate({.echelon = kEchelonCompany, .combatClass = kCombatLine})),
          platoon(fixture.AddTemplate({.echelon = kEchelonPlatoon, .combatClass = kCombatLine})),
          top(fixture.AddForceUnder(nullptr, headquarters)), a(fixture.AddForceUnder(top, company)),
          a1(fixture.AddForceUnder(a, platoon)), a11(fixture.AddForceUnder(a1, platoon)),
          a2(fixture.AddForceUnder(a, platoon)), b(fixture.AddForceUnder(top, company)),
          b1(fixture.AddForceUnder(b, platoon)), c(fixture.AddForceUnder(top, company)),
          other(fixture.AddForceUnder(nullptr, company)), o1(fixture.AddForceUnder(other, platoon)) {}

    // The force with everything below it.
    ScenForceGroup* GroupOf(ScenRealForce* subject) { return fixture.AddWholeGroup(subject); }

    // Keeps the stored order, so comparisons with the result also check order.
    static std::vector<ScenRealForce*> ListOf(const ScenForceGroup::ForceList& list) {
        std::vector<ScenRealForce*> forces;
        for (const CKepIDPtr<ScenRealForce>& entry : list)
            forces.push_back(entry.Get());
        return forces;
    }

    // Which of the forces of the fixture the group contains, in the order above.
    std::vector<ScenRealForce*> Members(const ScenForceGroup& group) const {
        // Listed in the order of the fixture, not of the group. A force created inside a test does
        // not show up here.
        std::vector<ScenRealForce*> members;
        for (ScenRealForce* force : {top, a, a1, a11, a2, b, b1, c, other, o1})
            if (group.Contains(force))
                members.push_back(force);
        return members;
    }

    ScenarioFixture fixture;
    EstabForce* headquarters;
    EstabForce* company;
    EstabForce* platoon;
    ScenRealForce* top;
    ScenRealForce* a;
    ScenRealForce* a1;
    ScenRealForce* a11;
    ScenRealForce* a2;
    ScenRealForce* b;
    ScenRealForce* b1;
    ScenRealForce* c;
    ScenRealForce* other;
    ScenRealForce* o1;
};

using Forces = std::vector<ScenRealForce*>;
} // namespace

TEST_F(ForceGroupTest, ADetachmentCutsOffItsSubtreeUnlessAForceBelowIsAttached) {
    ScenForceGroup* group = GroupOf(top);
    EXPECT_EQ(Members(*group), (Forces{top, a, a1, a11, a2, b, b1, c}));
    group->AddDetachment(a);
    // A detachment works before any rebuild: a goes, and a1, a11 and a2 with it.
    EXPECT_EQ(Members(*group), (Forces{top, b, b1, c}));
    group->AddAttachment(a11);
    group->AddAttachment(o1);
    group->RebuildDirectSubUnits();
    EXPECT_EQ(Members(*group), (Forces{top, a11, b, b1, c, o1}));
    // The sub-units left in the tree come first, then the attachments in the order they were
    // added.
    EXPECT_EQ(ListOf(group->GetDirectSubUnits()), (Forces{b, c, a11, o1}));
    // Attached and detached at once is no member.
    group->AddDetachment(o1);
    EXPECT_FALSE(group->Contains(o1));
}

TEST_F(ForceGroupTest, ARebuildDropsTheExceptionsTheTreeAlreadySettles) {
    ScenForceGroup* group = GroupOf(top);
    // Attached below a member: no lasting effect.
    EXPECT_EQ(group->AddAttachment(a1), 1);
    // A second attachment of the same force changes nothing and answers 0.
    EXPECT_EQ(group->AddAttachment(a1), 0);
    group->RebuildDirectSubUnits();
    EXPECT_TRUE(group->GetAttachments().empty());
    EXPECT_TRUE(group->Contains(a1));
    // Detached below a force that has left the group.
    group->AddDetachment(a1);
    group->AddDetachment(a);
    group->RebuildDirectSubUnits();
    // Only a is kept: a1 leaves with it, so its own entry adds nothing.
    EXPECT_EQ(ListOf(group->GetDetachments()), Forces{a});
    EXPECT_EQ(ListOf(group->GetDirectSubUnits()), (Forces{b, c}));
}

// An attachment below a member that is not detached is reached through that member: it stays
// attached but is no top-level member.
TEST_F(ForceGroupTest, AnAttachmentBelowAnUndetachedSubUnitIsNoDirectSubUnit) {
    ScenForceGroup* group = GroupOf(top);
    group->AddDetachment(a1);
    group->AddAttachment(a11);
    group->RebuildDirectSubUnits();
    EXPECT_EQ(ListOf(group->GetAttachments()), Forces{a11});
    // a11 hangs below a, which is still a member. In the first test a itself was detached, so no
    // member stood between a11 and the subject, and a11 was listed.
    EXPECT_EQ(ListOf(group->GetDirectSubUnits()), (Forces{a, b, c}));
    EXPECT_EQ(Members(*group), (Forces{top, a, a11, a2, b, b1, c}));
}

TEST_F(ForceGroupTest, AMergeIsHeadedByTheMoreSeniorSubjectWhicheverGroupTakesIt) {
    for (const bool intoTheJunior : {false, true}) {
        ScenForceGroup* battalion = GroupOf(top);
        // b is detached beforehand to show that the exception survives the merge in both
        // directions: b and b1 are missing from the result.
        battalion->AddDetachment(b);
        battalion->RebuildDirectSubUnits();
        ScenForceGroup* company = GroupOf(other);
        ScenForceGroup* merged = intoTheJunior ? company : battalion;
        EXPECT_EQ(merged->Merge(intoTheJunior ? *battalion : *company), 1);
        EXPECT_EQ(merged->GetSubject(), top) << intoTheJunior;
        EXPECT_EQ(Members(*merged), (Forces{top, a, a1, a11, a2, c, other, o1})) << intoTheJunior;
    }
    ScenForceGroup* empty = fixture.Add<ScenForceGroup>();
    EXPECT_EQ(empty->Merge(*GroupOf(b)), 1);
    EXPECT_EQ(*empty, *GroupOf(b));
}

TEST_F(ForceGroupTest, RemovingTheSubjectEmptiesTheGroupOrPromotesItsMostSeniorAttachment) {
    ScenForceGroup* alone = GroupOf(top);
    // Remove answers 2 when the group is left empty, even if it was empty before, 1 when only part
    // of it goes and 0 when the two share nothing.
    EXPECT_EQ(alone->Remove(*GroupOf(top)), 2);
    EXPECT_EQ(alone->GetSubject(), nullptr);
    EXPECT_TRUE(Members(*alone).empty());
    EXPECT_EQ(alone->Remove(*GroupOf(top)), 2);

    // staff has the battalion headquarters template and other that of a company, so staff is
    // promoted although it is attached second.
    ScenRealForce* staff = fixture.AddForceUnder(nullptr, headquarters);
    ScenForceGroup* group = GroupOf(top);
    group->AddAttachment(other);
    group->AddAttachment(staff);
    EXPECT_EQ(group->Remove(*GroupOf(top)), 1);
    EXPECT_EQ(group->GetSubject(), staff);
    EXPECT_EQ(ListOf(group->GetAttachments()), Forces{other});
    // staff heads the group but is not among the ten forces that Members asks about.
    EXPECT_EQ(Members(*group), (Forces{other, o1}));
}

TEST_F(ForceGroupTest, RemovingAPartDetachesItAndKeepsWhatThePartLeftOut) {
    ScenForceGroup* group = GroupOf(top);
    ScenForceGroup* part = GroupOf(a);
    part->AddDetachment(a2);
    part->RebuildDirectSubUnits();
    EXPECT_EQ(group->Remove(*part), 1);
    EXPECT_EQ(Members(*group), (Forces{top, a2, b, b1, c}));
    // Detaching a would take a2 along, so a2 is attached to stay in.
    EXPECT_EQ(ListOf(group->GetAttachments()), Forces{a2});
    EXPECT_EQ(group->Remove(*GroupOf(other)), 0);
}

TEST_F(ForceGroupTest, ExtractingTakesTheExceptionsBelowTheHead) {
    ScenForceGroup* group = GroupOf(top);
    group->AddDetachment(a1);
    group->AddDetachment(b1);
    group->RebuildDirectSubUnits();
    ScenForceGroup part;
    group->ExtractSubGroup(a, part);
    EXPECT_EQ(part.GetSubject(), a);
    // b1 is detached too, but it lies outside a and is not carried over.
    EXPECT_EQ(ListOf(part.GetDetachments()), Forces{a1});
    EXPECT_EQ(Members(part), (Forces{a, a2}));
    group->ExtractSubGroup(top, part);
    EXPECT_EQ(part, *group);
}

// The top force is off the map: the most senior force on the map below it heads the group, which
// takes every mobile force on the map below the top force and none of the others.
TEST_F(ForceGroupTest, ASidesGroupIsItsMobileForcesOnTheMap) {
    auto* side = fixture.Add<ScenSide>();
    side->SetTopForce(top);
    top->SetMapStatus(kMapStatusInactive);
    b->SetMapStatus(kMapStatusReinforcement);
    // The static template alone keeps c out of the group; its map status is not touched.
    c->SetEstabForce(fixture.AddTemplate({.echelon = kEchelonCompany, .combatClass = kCombatStatic}));
    ScenForceGroup group;
    group.SetSubjectFromForce(*side);
    EXPECT_EQ(group.GetSubject(), a);
    EXPECT_EQ(Members(group), (Forces{a, a1, a11, a2, b1}));
    a->SetMapStatus(kMapStatusInactive);
    // With a gone, the candidates are a1, a11, a2 and b1, all of the platoon echelon; the
    // headquarters class decides for b1.
    b1->SetEstabForce(fixture.AddTemplate({.echelon = kEchelonPlatoon, .combatClass = kCombatHQ}));
    group.SetSubjectFromForce(*side);
    EXPECT_EQ(group.GetSubject(), b1);
}

TEST_F(ForceGroupTest, AReinforcementGroupTakesTheForcesNotYetOnTheirWay) {
    a->SetMapStatus(kMapStatusInactive);
    a1->SetMapStatus(kMapStatusInactive);
    a11->SetMapStatus(kMapStatusInactive);
    // a2 is already marked as a reinforcement, so the new group leaves it out by a detachment,
    // while the three inactive forces are taken in and marked.
    a2->SetMapStatus(kMapStatusReinforcement);
    ScenForceGroup group;
    group.SetAsReinforcement(a);
    EXPECT_EQ(group.GetKind(), ScenForceGroup::kKindReinforcement);
    EXPECT_EQ(a->GetMapStatus(), kMapStatusReinforcement);
    EXPECT_EQ(a11->GetMapStatus(), kMapStatusReinforcement);
    EXPECT_EQ(ListOf(group.GetDetachments()), Forces{a2});
    EXPECT_EQ(Members(group), (Forces{a, a1, a11}));
}

TEST_F(ForceGroupTest, TheDistanceIsToTheNearestOfTheSubjectAndTheDirectSubUnits) {
    top->SetLocation({0, 0});
    a->SetLocation({3000, 4000});
    b->SetLocation({600, 800});
    c->SetLocation({9000, 0});
    a1->SetLocation({5000, 5000});
    // b is nearest: offsets of 600 and 800 give 1000, while top is 2000 away and a 3000. In the
    // second check a1 stands on the point itself.
    EXPECT_EQ(GroupOf(top)->GetMinDistanceTo({1200, 1600}), 1000);
    EXPECT_EQ(GroupOf(a)->GetMinDistanceTo({5000, 5000}), 0);
}

TEST_F(ForceGroupTest, GroupsAreEqualByTheirSubjectAndDirectSubUnitsInAnyOrder) {
    ScenForceGroup* first = GroupOf(top);
    ScenForceGroup* second = GroupOf(top);
    EXPECT_EQ(*first, *second);
    second->AddAttachment(other);
    second->RebuildDirectSubUnits();
    EXPECT_FALSE(*first == *second);
    first->AddDetachment(b);
    first->AddAttachment(other);
    first->AddAttachment(b);
    first->RemoveDetachment(b);
    // By now b is attached with its detachment lifted, and the rebuild leaves a, b, c and other as
    // direct sub-units of both groups.
    first->RebuildDirectSubUnits();
    EXPECT_EQ(*first, *second);
}

// Start of game copies a group into every task's stored group: a save must see the copy.
TEST_F(ForceGroupTest, ClearingAndCopyingCountOneChange) {
    ScenForceGroup* stored = GroupOf(top);
    int32_t counter = stored->GetChangeCounter();
    // A copy replaces the subject and the lists together, yet it must move the counter by exactly
    // one, as must a clear.
    GroupOf(other)->CopyTo(*stored);
    EXPECT_EQ(stored->GetChangeCounter(), ++counter);
    stored->Clear();
    EXPECT_EQ(stored->GetChangeCounter(), ++counter);
    EXPECT_EQ(stored->GetSubject(), nullptr);
}

TEST_F(ForceGroupTest, ACycleOfParentsEndsTheMembershipTest) {
    // Now a is below a1 and a1 below a. The climb from a11 never meets other and would go round
    // these two for ever without a bound.
    a1->TransferSubUnit(a, true);
    EXPECT_FALSE(GroupOf(other)->Contains(a11));
}

// Subject, attachments, detachments, the kind as one byte, then the direct sub-units.
TEST_F(ForceGroupTest, TheKindSurvivesCopyingAndStorageAsOneByte) {
    ScenForceGroup arriving;
    arriving.SetAsReinforcement(b);
    ScenForceGroup copy;
    arriving.CopyTo(copy);
    ASSERT_EQ(copy.GetKind(), ScenForceGroup::kKindReinforcement);
    copy.AddAttachment(o1);
    // Forces are stored as class and object ID, so loading needs the database that holds them.
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    // b1 was never made inactive, so SetAsReinforcement detached it; that is the one detachment.
    // The closing zero is the count of direct sub-units: o1 was attached without a rebuild.
    VersionedArchive expected(48, nullptr);
    expected.Reference(ScenRealForce::kClassID, b->GetObjectID())
        .Long(1)
        .Reference(ScenRealForce::kClassID, o1->GetObjectID())
        .Long(1)
        .Reference(ScenRealForce::kClassID, b1->GetObjectID())
        .Byte(2)
        .Long(0);
    const std::string stored = StoreAtVersion(copy, 48, database);
    EXPECT_EQ(stored, expected.GetBytes());
    ScenForceGroup loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, stored, 48, database));
    EXPECT_EQ(loaded.GetKind(), ScenForceGroup::kKindReinforcement);
    EXPECT_EQ(loaded, copy);
    EXPECT_EQ(ListOf(loaded.GetAttachments()), Forces{o1});
}

// The values sum what the walk visits: here the battalion without company b.
TEST_F(ForceGroupTest, TheValuesAreRebuiltAtMostOnceAGameMinute) {
    ScenForceGroup* group = GroupOf(top);
    group->AddDetachment(b);
    group->RebuildDirectSubUnits();
    // The pointer leads to the group's own values, which are refilled in place: the stamp read
    // through it below follows a later rebuild.
    const ForceGroupValues* values = group->GetValues();
    // These are top, a, a1, a11, a2 and c, with 100 men each; b and b1 are out.
    EXPECT_EQ(values->unitCount, 6);
    EXPECT_EQ(values->lineCount, 5);
    EXPECT_EQ(values->hqCount, 0);
    EXPECT_EQ(values->personnel, 600);
    EXPECT_EQ(values->stamp, ScenarioFixture::AtMinute(0));

    a->SetCount(40);
    EXPECT_EQ(group->GetValues(), values);
    EXPECT_EQ(values->personnel, 600) << "a second request in the minute walks nobody";
    // Passing true forces a rebuild within the minute: 600 less the 60 men taken from a.
    EXPECT_EQ(group->GetValues(true)->personnel, 540);

    a->SetCount(100);
    fixture.SetNow(1);
    EXPECT_EQ(group->GetValues()->personnel, 600);
    EXPECT_EQ(values->stamp, ScenarioFixture::AtMinute(1));

    // It is still minute 1, so time alone would not refresh the values. other and o1 make 6 + 2 =
    // 8.
    group->Merge(*GroupOf(other));
    EXPECT_EQ(group->GetValues()->unitCount, 8) << "a change of members makes the values stale";
}

// A static member counts in a group headed by a static force only.
TEST_F(ForceGroupTest, StaticMembersCountUnderAStaticSubject) {
    EstabForce* fort = fixture.AddTemplate({.echelon = kEchelonCompany, .combatClass = kCombatStatic});
    ScenRealForce* bunker = fixture.AddForceUnder(c, fort);
    // The bunker below c is skipped; after the transfer it counts with the static fortress.
    EXPECT_EQ(GroupOf(c)->GetValues()->unitCount, 1);
    ScenRealForce* fortress = fixture.AddForceUnder(nullptr, fort);
    fortress->TransferSubUnit(bunker, true);
    EXPECT_EQ(GroupOf(fortress)->GetValues()->unitCount, 2);
}

namespace {
using Visit = std::tuple<ScenRealForce*, ScenRealForce*, int32_t>;

// Records every call; answers true at the unit it is told to stop at.
class Recorder : public ForceGroupProcessFunction, public ForceGroupAfterSubUnitsProcessFunction {
public:
    // Both recorders of a test share one list of calls, so it shows how their calls interleave.
    // The list is held by reference and must outlive them.
    explicit Recorder(std::vector<std::string>& calls, const std::string& kind,
                      ScenRealForce* stopAt = nullptr)
        : m_calls(calls), m_kind(kind), m_stopAt(stopAt) {}

    // One override serves both base classes, so the same type can be passed as visitor and as
    // after-visitor. The call is recorded before the answer is given, so the unit stopped at is
    // logged as well.
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override {
        visits.emplace_back(parent, unit, depth);
        m_calls.push_back(m_kind + std::to_string(unit->GetObjectID()));
        return unit == m_stopAt;
    }

    std::vector<Visit> visits;

private:
    std::vector<std::string>& m_calls;
    std::string m_kind;
    ScenRealForce* m_stopAt;
};

class ForceGroupWalkTest : public ForceGroupTest {
protected:
    std::string Name(const ScenRealForce* force) const { return std::to_string(force->GetObjectID()); }

    std::vector<std::string> calls;
};
} // namespace

TEST_F(ForceGroupWalkTest, ASubjectAloneIsAllThatIsVisited) {
    Recorder visitor(calls, "v");
    ScenForceGroup group;
    group.SetForceAlone(c);
    ForceGroupWalk(group, visitor, false, nullptr);
    EXPECT_EQ(visitor.visits, std::vector<Visit>{Visit(nullptr, c, 0)});
    ForceGroupWalk(ScenForceGroup(), visitor, false, nullptr);
    EXPECT_EQ(visitor.visits.size(), 1U);
}

// Depth first in sub-unit order, each unit before its sub-units and the after-visitor after them,
// the subject's last of all.
TEST_F(ForceGroupWalkTest, TheWalkGoesDepthFirstWithTheAfterVisitorBehind) {
    ScenForceGroup* group = GroupOf(a);
    group->AddDetachment(a2);
    group->RebuildDirectSubUnits();
    Recorder visitor(calls, "v");
    Recorder after(calls, "after");
    ForceGroupWalk(*group, visitor, false, &after);
    EXPECT_EQ(calls, (std::vector<std::string>{"v" + Name(a), "v" + Name(a1), "v" + Name(a11),
                                               "after" + Name(a11), "after" + Name(a1), "after" + Name(a)}));
    EXPECT_EQ(visitor.visits, (std::vector<Visit>{{nullptr, a, 0}, {a, a1, 1}, {a1, a11, 2}}));
    EXPECT_EQ(after.visits, (std::vector<Visit>{{a1, a11, 2}, {a, a1, 1}, {nullptr, a, 0}}));
}

// a11 is reached through a, below the detached a1: its parent is the nearest visited unit, and its
// depth counts the level it skipped.
TEST_F(ForceGroupWalkTest, AnAttachmentBelowADetachmentIsVisitedUnderItsNearestVisitedAncestor) {
    ScenForceGroup* group = GroupOf(top);
    group->AddDetachment(a1);
    group->AddAttachment(a11);
    group->RebuildDirectSubUnits();
    Recorder visitor(calls, "v");
    ForceGroupWalk(*group, visitor, false, nullptr);
    // a11 stands where its detached parent would have been, before a2.
    EXPECT_EQ(
        visitor.visits,
        (std::vector<Visit>{
            {nullptr, top, 0}, {top, a, 1}, {a, a11, 3}, {a, a2, 2}, {top, b, 1}, {b, b1, 2}, {top, c, 1}}));
}

TEST_F(ForceGroupWalkTest, ATrueAnswerEndsTheWalkAtOnce) {
    Recorder stopAtSubject(calls, "v", top);
    Recorder after(calls, "after");
    // The stop also suppresses the after-visitor, even for top, which has been visited.
    ForceGroupWalk(*GroupOf(top), stopAtSubject, false, &after);
    EXPECT_EQ(calls, std::vector<std::string>{"v" + Name(top)});
    calls.clear();
    Recorder visitor(calls, "v");
    Recorder stopAfterA(calls, "after", a);
    ForceGroupWalk(*GroupOf(top), visitor, false, &stopAfterA);
    EXPECT_EQ(calls.back(), "after" + Name(a));
    // These are top, a, a1, a11 and a2; the walk ends before b.
    EXPECT_EQ(visitor.visits.size(), 5U);
}

TEST_F(ForceGroupWalkTest, MembersOnlyStopsAtTheDirectSubUnits) {
    Recorder visitor(calls, "v");
    Recorder after(calls, "after");
    ForceGroupWalk(*GroupOf(top), visitor, true, &after);
    EXPECT_EQ(visitor.visits, (std::vector<Visit>{{nullptr, top, 0}, {top, a, 1}, {top, b, 1}, {top, c, 1}}));
    // Only the subject has its sub-units visited, so only it gets an after call; a, b and c get
    // none.
    EXPECT_EQ(after.visits, std::vector<Visit>{Visit(nullptr, top, 0)});
}

// A damaged file can make the sub-units a cycle; the walk gives up below any real chain of command.
TEST_F(ForceGroupWalkTest, ACycleOfSubUnitsEndsTheWalk) {
    ScenForceGroup* group = GroupOf(a);
    // The group is built before the cycle exists, so only the walk has to cope with it: a1 and a11
    // now lead to each other.
    a11->TransferSubUnit(a1, false);
    Recorder visitor(calls, "v");
    ForceGroupWalk(*group, visitor, false, nullptr);
    int32_t deepest = 0;
    for (const Visit& visit : visitor.visits)
        deepest = std::max(deepest, std::get<2>(visit));
    // The walk visits one level past the limit and turns back there. It gives up only that branch,
    // since a2 is still visited afterwards.
    EXPECT_EQ(deepest, ScenRealForce::kParentWalkLimit + 1);
    EXPECT_EQ(visitor.visits.back(), Visit(a, a2, 1));
}
