/*
 * Exercises a real force in small scenarios built through ScenarioFixture: its defaults, its
 * current task and events, its links to parents, superiors and command, its staff load and
 * capacity, its seniority, heading and icons. The staff tests work in two steps: templates and
 * parent links set what a member weighs, then an op plan's force group decides which members
 * count. Load is then set against capacity to give the effectiveness. Several tests read the
 * change counter or a notification log to see what a call touched besides its result. Raw
 * fixed-point values appear where a fraction matters; raw 4096 is one.
 */
#include "ai/planning/ScenPlanScheduling.h"
#include "ai/planning/ScenPlanSlippage.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/events/ScenFireEvent.h"
#include "scenario/events/ScenMoveEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenVisibleThreats.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/RecordingIcons.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class RealForceTest : public ::testing::Test {
protected:
    // Sets just the three figures that the staff and seniority tests vary; the others keep the
    // defaults of EstabForce::Figures.
    EstabForce* AddTemplate(int32_t echelon, int32_t combatClass, int32_t staffCapacity = 100) {
        EstabForce::Figures figures;
        figures.echelon = echelon;
        figures.combatClass = combatClass;
        figures.staffCapacity = staffCapacity;
        return fixture.AddTemplate(figures);
    }

    // Gives the force an op plan whose group is the force with the members (and what lies below
    // them) and none of its other sub-units.
    void CommandMembers(ScenRealForce* force, const std::vector<ScenRealForce*>& members) {
        auto* plan = fixture.Add<ScenOpPlan>();
        auto* group = fixture.Add<ScenForceGroup>();
        group->SetForceAlone(force);
        // A member that the group holds as detached comes in by lifting that detachment. One with
        // no detachment to lift, such as a force from another branch of the tree, is added as an
        // attachment instead.
        for (ScenRealForce* member : members)
            if (!group->RemoveDetachment(member))
                group->AddAttachment(member);
        // Done once after the last member, so that the direct sub-units reflect the finished list
        // of detachments and attachments.
        group->RebuildDirectSubUnits();
        plan->SetForceGroup(group);
        force->SetOpPlan(plan);
    }

    // GoogleTest constructs the class anew for each test, so forces, templates and events made
    // through it do not carry over.
    ScenarioFixture fixture;
};
} // namespace

TEST_F(RealForceTest, NewForceHasTheDefaults) {
    const auto* force = fixture.Add<ScenRealForce>();
    EXPECT_EQ(force->GetReactionStatus(), kReactionNone);
    EXPECT_EQ(force->GetRecentEventType(), ScenEvent::kTypeDefend);
    // One raw step above minus one, which would be -4096, so the raw value is compared.
    EXPECT_EQ(force->GetBombardAmmoRatio().GetRaw(), -4095);
    EXPECT_EQ(force->GetLevelValue(), CKepFloat(1));
    EXPECT_EQ(force->GetStockFactor(), CKepFloat(1));
    for (int32_t stamp = 0; stamp < ScenRealForce::kTimeStampCount; ++stamp)
        EXPECT_EQ(force->GetTimeStamp(static_cast<ScenRealForce::TimeStamp>(stamp)).GetMinutes(), 0) << stamp;
    EXPECT_EQ(force->GetRoutStartTime().GetMinutes(), 0);
    EXPECT_EQ(force->GetFallbackPoint(), kNullLocation);
    EXPECT_EQ(force->GetRoutStartPoint(), kNullLocation);
    // The three helpers refer back to their force. Addresses are compared because each must refer
    // to this very object, not to an equal one.
    EXPECT_EQ(&force->GetPlanScheduling().GetForce(), force);
    EXPECT_EQ(&force->GetPlanSlippage().GetForce(), force);
    EXPECT_EQ(&force->GetVisibleThreats().GetForce(), force);
    EXPECT_TRUE(force->GetSubUnits().empty());
    EXPECT_EQ(force->GetName(), "");
    EXPECT_EQ(force->GetTaskType(), kTaskBlank);
    // The last event it had was a defence.
    EXPECT_EQ(force->GetRecentEventTaskType(), kTaskDefend);
}

TEST_F(RealForceTest, RecentEventTaskTypeFollowsTheReplacedEvent) {
    // The mapping is not one to one: 0 and 7 both read as fire, 21 and 22 both as withdraw. Types
    // with no matching task, here 27 and -1, read as blank.
    const std::pair<int32_t, int32_t> cases[] = {{0, kTaskFire},   {7, kTaskFire},      {3, kTaskBombard},
                                                 {5, kTaskDefend}, {9, kTaskMove},      {19, kTaskRest},
                                                 {20, kTaskReorg}, {21, kTaskWithdraw}, {22, kTaskWithdraw},
                                                 {27, kTaskBlank}, {-1, kTaskBlank}};
    for (const auto& [eventType, taskType] : cases) {
        auto* force = fixture.Add<ScenRealForce>();
        // The value under test speaks of the event that was replaced, so each case sets its event
        // and then clears it. A new force per case keeps the earlier event out of the result.
        force->SetCurrentEvent(fixture.AddEvent(eventType));
        force->SetCurrentEvent(nullptr);
        EXPECT_EQ(force->GetRecentEventTaskType(), taskType) << eventType;
    }
}

TEST_F(RealForceTest, ReplacingTheCurrentTaskDeletesItsEventUnlessItIsRunning) {
    auto* force = fixture.Add<ScenRealForce>();
    ScenTask* task = fixture.AddTask(kTaskFire, force);
    force->SetCurrentTask(task);
    FixtureEvent* idle = fixture.AddEvent(ScenEvent::kTypeFire);
    // Giving the current task an event also makes it the force's current event; replacing the task
    // has to undo both links.
    task->SetTaskEvent(idle);
    EXPECT_EQ(force->GetCurrentEvent(), idle);
    // Read now because the replacement deletes the event, after which idle must not be
    // dereferenced.
    const int32_t idleID = idle->GetObjectID();
    force->SetCurrentTask(fixture.AddTask(kTaskHold, force));
    EXPECT_EQ(force->GetCurrentEvent(), nullptr);
    EXPECT_EQ(task->GetTaskEvent(), nullptr);
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(FixtureEvent::kClassID, idleID), nullptr);
    // The type outlives the event: the force still answers fire although the object is gone.
    EXPECT_EQ(force->GetRecentEventTaskType(), kTaskFire);

    FixtureEvent* running = fixture.AddEvent(ScenEvent::kTypeMove);
    force->GetCurrentTask()->SetTaskEvent(running);
    // With this mark, clearing the task only unlinks the event from the force. The object stays in
    // the database, so running may still be used below.
    running->SetExecuting(1);
    force->SetCurrentTask(nullptr);
    EXPECT_EQ(force->GetCurrentEvent(), nullptr);
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(FixtureEvent::kClassID, running->GetObjectID()),
              running);
}

TEST_F(RealForceTest, PendingEventsAreRemovedFirstMatchFirst) {
    auto* force = fixture.Add<ScenRealForce>();
    FixtureEvent* event = fixture.AddEvent(ScenEvent::kTypeReassessTask);
    // The same event goes in twice. A removal takes out one entry rather than all that match, so
    // one of the two must be left at the end.
    force->AddPendingEvent(event);
    force->AddPendingEvent(nullptr);
    force->AddPendingEvent(event);
    const int32_t before = force->GetChangeCounter();
    force->RemovePendingEvent(nullptr);
    force->RemovePendingEvent(event);
    force->RemovePendingEvent(fixture.AddEvent(ScenEvent::kTypeReassessTask));
    ASSERT_EQ(force->GetPendingEvents().size(), 1u);
    EXPECT_EQ(force->GetPendingEvents()[0].Get(), event);
    // Three removal calls raise the counter by three, although the last one names an event that is
    // not in the list.
    EXPECT_EQ(force->GetChangeCounter(), before + 3);
}

TEST_F(RealForceTest, TextsAndClampedSettings) {
    auto* force = fixture.Add<ScenRealForce>();
    force->SetName("2nd Coy");
    // The size passed includes the terminating zero, so four bytes hold three characters and "2nd
    // Coy" is cut to "2nd".
    char buffer[4];
    EXPECT_STREQ(force->CopyName(buffer, sizeof(buffer)), "2nd");
    force->SetText3("Raised 1939");
    EXPECT_EQ(force->GetHistory(), "Raised 1939");
    // The level is held between 0 and 1: -1 becomes 0, and raw 5000 becomes raw 4096.
    force->SetLevelValue(CKepFloat(-1));
    EXPECT_EQ(force->GetLevelValue(), CKepFloat());
    force->SetLevelValue(CKepFloat::FromRaw(5000));
    EXPECT_EQ(force->GetLevelValue().GetRaw(), 4096);

    // This force was made without a template or strength and keeps no bridges, so setting 3 leaves
    // 0. The engineers below keep the 3 they are given, and a negative count becomes 0 for them.
    force->SetBridgeCount(3);
    EXPECT_EQ(force->GetBridgeCount(), 0);
    auto* engineers = fixture.AddForce(fixture.AddTemplate({.engagementValue = 10, .personnel = 100}), 100);
    engineers->SetBridgeCount(3);
    EXPECT_EQ(engineers->GetBridgeCount(), 3);
    engineers->SetBridgeCount(-2);
    EXPECT_EQ(engineers->GetBridgeCount(), 0);
}

TEST_F(RealForceTest, RenamingTheHeadForceIsHeardByItsCommand) {
    auto* command = fixture.Add<ScenCommand>();
    auto* head = fixture.Add<ScenRealForce>();
    auto* member = fixture.Add<ScenRealForce>();
    command->SetForce(head);
    head->SetCommand(command);
    member->SetCommand(command);
    NotificationLog log(*command);
    // Both forces belong to the command, but it reports a new name only for the force set as its
    // own through SetForce.
    member->SetText2("1st Platoon");
    EXPECT_TRUE(log.received.empty());
    head->SetText2("1st Battalion, Ridge Rifles");
    EXPECT_EQ(head->GetFullName(), "1st Battalion, Ridge Rifles");
    ASSERT_EQ(log.received.size(), 1u);
    // The data pointer is the command, not the renamed force, so an observer has to get the force
    // from it.
    EXPECT_EQ(log.received[0], (std::pair<int32_t, void*>{ScenCommand::kForceRenamed, command}));
}

TEST_F(RealForceTest, ServingASuperiorThatServedYouEndsItsService) {
    auto* a = fixture.Add<ScenRealForce>();
    auto* b = fixture.Add<ScenRealForce>();
    b->SetSuperior(a);
    // Keeping both links would make each force the other's superior, a loop with no top. The older
    // link gives way, so b ends up serving nobody.
    a->SetSuperior(b);
    EXPECT_EQ(a->GetCurrentSuperior(), b);
    EXPECT_EQ(b->GetCurrentSuperior(), nullptr);
}

TEST_F(RealForceTest, TransferMovesASubUnitBetweenParents) {
    auto* p = fixture.Add<ScenRealForce>();
    auto* q = fixture.Add<ScenRealForce>();
    auto* s = fixture.Add<ScenRealForce>();
    p->TransferSubUnit(s, true);
    // The transfer also takes s out of p's list, which keeps a sub-unit from being listed under
    // two parents.
    q->TransferSubUnit(s, true);
    EXPECT_TRUE(p->GetSubUnits().empty());
    ASSERT_EQ(q->GetSubUnits().size(), 1u);
    EXPECT_EQ(s->GetParentForce(), q);
    const int32_t pCount = p->GetChangeCounter();
    const int32_t qCount = q->GetChangeCounter();
    const int32_t sCount = s->GetChangeCounter();
    // Handing s to the parent it already has must not list it twice. It still counts as a change
    // of q, while s and the former parent p stay untouched.
    q->TransferSubUnit(s, true);
    EXPECT_EQ(q->GetSubUnits().size(), 1u);
    EXPECT_EQ(p->GetChangeCounter(), pCount);
    EXPECT_EQ(q->GetChangeCounter(), qCount + 1);
    EXPECT_EQ(s->GetChangeCounter(), sCount);

    s->SetSuperior(q);
    // Detaching clears three things at once: q's list entry, the parent link and the superior that
    // was set just above.
    q->DetachFromSuperior(s);
    EXPECT_TRUE(q->GetSubUnits().empty());
    EXPECT_EQ(s->GetParentForce(), nullptr);
    EXPECT_EQ(s->GetCurrentSuperior(), nullptr);
}

TEST_F(RealForceTest, AncestryFollowsParentLinks) {
    auto* division = fixture.Add<ScenRealForce>();
    auto* battalion = fixture.AddForceUnder(division, nullptr);
    auto* company = fixture.AddForceUnder(battalion, nullptr);
    EXPECT_TRUE(division->IsAncestorOf(company));
    EXPECT_TRUE(battalion->IsAncestorOf(company));
    EXPECT_FALSE(company->IsAncestorOf(division));
    // Ancestry reaches over several levels, as from division to company, but a force is not its
    // own ancestor while the links form a proper tree.
    EXPECT_FALSE(company->IsAncestorOf(company));
}

// A damaged file can make the parent links a cycle; the walks give up instead of hanging.
TEST_F(RealForceTest, ACycleOfParentsEndsTheWalks) {
    EstabForce* line = AddTemplate(kEchelonCompany, kCombatLine);
    auto* a = fixture.AddForce(line);
    auto* b = fixture.AddForceUnder(a, line);
    // a is already b's parent, so putting a under b closes the loop.
    b->TransferSubUnit(a, true);
    auto* outsider = fixture.AddForce(line);
    EXPECT_FALSE(outsider->IsAncestorOf(a));
    // Walking up from a leads to b and then back to a, so inside a loop a force does count as its
    // own ancestor.
    EXPECT_TRUE(a->IsAncestorOf(a));
    // The staff walks a's group down the cycle to 101 levels: b (1.0 doubled for the same echelon)
    // on the 51 odd levels, a itself (2.0 doubled) on the 50 even ones.
    CommandMembers(a, {b});
    // That is 102 + 200 = 302. The sum depends on the level at which the walk is cut off, so a
    // different depth limit would change it.
    EXPECT_EQ(a->GetRatingComponentC(), CKepFloat(51 * 2 + 50 * 4));
}

TEST_F(RealForceTest, StaffLoadWeighsMembersByTreeDistanceEchelonAndClass) {
    EstabForce* hq = AddTemplate(kEchelonBattalion, kCombatHQ);
    EstabForce* company = AddTemplate(kEchelonCompany, kCombatLine);
    EstabForce* supportCompany = AddTemplate(kEchelonCompany, kCombatSupport);
    EstabForce* platoon = AddTemplate(kEchelonPlatoon, kCombatLine);
    EstabForce* battalion = AddTemplate(kEchelonBattalion, kCombatLine);
    auto* regiment = fixture.AddForce(AddTemplate(kEchelonBrigade, kCombatHQ));
    auto* headquarters = fixture.AddForceUnder(regiment, hq);
    auto* own = fixture.AddForceUnder(headquarters, company);
    auto* otherBattalion = fixture.AddForceUnder(regiment, battalion);
    auto* cousin = fixture.AddForceUnder(otherBattalion, company);
    auto* stranger = fixture.AddForce(company);
    // The platoon hangs under a company of its own. Placed under own, it would be counted together
    // with that company, and the first case would come to 2 instead of 1.
    auto* ownPlatoon = fixture.AddForceUnder(fixture.AddForceUnder(headquarters, company), platoon);
    auto* ownSupport = fixture.AddForceUnder(headquarters, supportCompany);
    auto* ownBattalion = fixture.AddForceUnder(headquarters, battalion);

    // Distance gives the base: 1 for a direct sub-unit, 2 for one further off in the same tree, 3
    // for one outside it. Echelon and class then multiply it: the platoon is 2 x 0.5 = 1, the
    // support company 1 x 0.5, which is raw 2048, and the battalion 1 x 2 = 2.
    const std::pair<ScenRealForce*, CKepFloat> cases[] = {
        {own, CKepFloat(1)},
        {cousin, CKepFloat(2)},
        {stranger, CKepFloat(3)},
        // Two echelons below halves; a platoon of one of its companies is further down the tree.
        {ownPlatoon, CKepFloat(1)},
        {ownSupport, CKepFloat::FromRaw(2048)},
        // The same echelon doubles.
        {ownBattalion, CKepFloat(2)},
    };
    for (const auto& [member, weight] : cases) {
        // Each round puts a new op plan in place of the last, so just the one member is weighed.
        CommandMembers(headquarters, {member});
        EXPECT_EQ(headquarters->GetRatingComponentC(), weight) << member->GetObjectID();
    }
    CommandMembers(headquarters, {own, fixture.AddForceUnder(headquarters, company),
                                  fixture.AddForceUnder(headquarters, company)});
    EXPECT_EQ(headquarters->GetRatingComponentC(), CKepFloat(3));
    // The members are counted through the group: a company's platoon below it counts too, the
    // headquarters itself does not.
    fixture.AddForceUnder(own, platoon);
    // The group is not set up again, so the load is taken from the tree as it stands at the call.
    // The platoon adds 2 x 0.5 = 1 to the three companies.
    EXPECT_EQ(headquarters->GetRatingComponentC(), CKepFloat(4));
}

TEST_F(RealForceTest, StaffCapacityScalesTheTemplatesByConditionAndCommander) {
    auto* force = fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatHQ, 4));
    auto* commander = fixture.Add<ScenCommander>();
    // At a rating of zero the factor is still close to one, so the template's 4 comes through
    // unchanged. The later steps drive the factor to its upper and lower limits.
    commander->SetRating4(CKepFloat());
    force->SetCommander(commander);
    // 1.33 x 0.66 x (0.75 + 0.5 x 0.8) = 1.009 of 4, cut to a whole number.
    EXPECT_EQ(force->GetRatingComponentA(), CKepFloat(4));
    commander->SetRating4(CKepFloat(1));
    // The factor is held at 1.5.
    EXPECT_EQ(force->GetRatingComponentA(), CKepFloat(6));
    force->SetBaseEffectiveness(CKepFloat());
    // The rating goes back to zero too, because both it and the base effectiveness feed the
    // factor; the rating of one would pull it up again.
    commander->SetRating4(CKepFloat());
    // Held at 0.5 from below: 2.
    EXPECT_EQ(force->GetRatingComponentA(), CKepFloat(2));
    // Without a template there is no staff figure to scale, and the capacity is one.
    EXPECT_EQ(fixture.AddForce(nullptr)->GetRatingComponentA(), CKepFloat(1));
    // A staff of none still commands one unit.
    EXPECT_EQ(fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatHQ, 0))->GetRatingComponentA(),
              CKepFloat(1));
}

// A force without a commander is staffed as by a new commander, whose ratings are all 0.5.
TEST_F(RealForceTest, StaffCapacityWithoutACommanderIsANewCommanders) {
    // Capacity is cut to a whole number, so a larger figure shows smaller differences: at 12, a
    // change of about a twelfth in the factor can move the result, at 4 it takes about a quarter.
    EstabForce* hq = AddTemplate(kEchelonBattalion, kCombatHQ, 12);
    auto* withNew = fixture.AddForce(hq);
    withNew->SetCommander(fixture.Add<ScenCommander>());
    auto* without = fixture.AddForce(hq);
    EXPECT_EQ(without->GetRatingComponentA(), withNew->GetRatingComponentA());
}

TEST_F(RealForceTest, OverloadedStaffLowersTheEffectiveness) {
    EstabForce* company = AddTemplate(kEchelonCompany, kCombatLine);
    auto* force = fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatHQ, 4));
    auto* commander = fixture.Add<ScenCommander>();
    // Together with the template's 4 this gives a capacity of exactly 4, which the loads below are
    // measured against.
    commander->SetRating4(CKepFloat());
    force->SetCommander(commander);
    ASSERT_EQ(force->GetRatingComponentA(), CKepFloat(4));
    std::vector<ScenRealForce*> companies;
    // A load up to the capacity costs nothing. At 6 the staff is half over and loses a quarter,
    // raw 3072; at 8 it carries double and loses half, raw 2048. A load of 10 lowers it no
    // further, so 0.5 is the floor.
    const std::pair<int32_t, CKepFloat> cases[] = {{4, CKepFloat(1)},
                                                   {6, CKepFloat::FromRaw(3072)},
                                                   {8, CKepFloat::FromRaw(2048)},
                                                   {10, CKepFloat::FromRaw(2048)}};
    for (const auto& [members, effectiveness] : cases) {
        // Companies made for earlier cases are kept, so the list only grows and the cases must be
        // in rising order of members.
        while (static_cast<int32_t>(companies.size()) < members)
            companies.push_back(fixture.AddForceUnder(force, company));
        CommandMembers(force, companies);
        // Each company weighs 1, so the load equals their number. Asserting it first keeps a wrong
        // weight from showing up as a wrong effectiveness.
        ASSERT_EQ(force->GetRatingComponentC(), CKepFloat(members));
        EXPECT_EQ(force->GetEffectiveness(), effectiveness) << members;
    }
    // The load is counted through the op plan's group, so without a plan it is zero even though
    // the ten companies are still sub-units.
    force->SetOpPlan(nullptr);
    EXPECT_EQ(force->GetRatingComponentC(), CKepFloat());
}

TEST_F(RealForceTest, SeniorityPutsHeadquartersThenLineUnitsThenLargerEchelonsFirst) {
    auto* hqCompany = fixture.AddForce(AddTemplate(kEchelonCompany, kCombatHQ));
    auto* lineBattalion = fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatLine));
    auto* supportBattalion = fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatSupport));
    auto* lineCompany = fixture.AddForce(AddTemplate(kEchelonCompany, kCombatLine));
    // Class is compared before echelon: a company-sized headquarters is senior to a line
    // battalion.
    EXPECT_TRUE(hqCompany->IsSeniorTo(*lineBattalion));
    EXPECT_FALSE(lineBattalion->IsSeniorTo(*hqCompany));
    EXPECT_TRUE(lineBattalion->IsSeniorTo(*supportBattalion));
    // Line before support holds against size as well, so the larger support battalion does not
    // come before the line company. Echelon decides once the classes are equal, as in the next
    // check.
    EXPECT_FALSE(supportBattalion->IsSeniorTo(*lineCompany));
    EXPECT_TRUE(lineBattalion->IsSeniorTo(*lineCompany));

    // Alike in class and echelon, and with no commanders yet, the two are told apart by which was
    // created first.
    auto* older = fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatLine));
    auto* younger = fixture.AddForce(AddTemplate(kEchelonBattalion, kCombatLine));
    EXPECT_TRUE(older->IsSeniorTo(*younger));
    EXPECT_FALSE(younger->IsSeniorTo(*older));
    // A higher-ranking commander outranks the age; ranks compare unsigned.
    auto* colonel = fixture.Add<ScenCommander>();
    // Read as unsigned, -1 is the largest value and so the highest rank; a signed comparison would
    // put it below zero.
    colonel->SetRank(-1);
    younger->SetCommander(colonel);
    EXPECT_TRUE(younger->IsSeniorTo(*older));
}

TEST_F(RealForceTest, CapabilityIsTheTemplatesAllowedFlag) {
    auto* force = fixture.AddForce(fixture.AddTemplate({}));
    EXPECT_TRUE(force->HasCapability(kTaskMove));
    EXPECT_FALSE(force->HasCapability(kTaskAttack));
    // A task type of 27 and a force without a template both answer no, so a caller need not rule
    // out either beforehand.
    EXPECT_FALSE(force->HasCapability(27));
    EXPECT_FALSE(fixture.AddForce(nullptr)->HasCapability(kTaskMove));
}

// A force heads for its move's destination; standing, towards the aim point of its fire when that
// lies elsewhere; otherwise the way it faces. The expected sector is that of a force standing with
// no event and facing the bearing.
TEST_F(RealForceTest, HeadingFollowsTheMoveThenTheFireThenTheFacing) {
    const KSPoint<int32_t> here(3000, 3000);
    const KSPoint<int32_t> east(5000, 3000);
    const KSPoint<int32_t> west(1000, 3000);
    auto* force = fixture.AddForce(nullptr, 100);
    force->SetLocation(here);
    force->SetFacing(CKepFloat());
    // This second force never gets an event. Turned to a bearing, it supplies the expected sector,
    // so the test does not depend on how sectors are numbered.
    auto* reference = fixture.AddForce(nullptr, 100);
    reference->SetLocation(here);
    const auto headingTowards = [&](const KSPoint<int32_t>& point) {
        reference->SetFacing(here.BearingTo(point));
        return reference->GetHeadingDirection();
    };
    const int32_t standing = force->GetHeadingDirection();
    // The three sectors must differ, or a heading taken from the wrong source could pass
    // unnoticed.
    ASSERT_NE(headingTowards(east), standing);
    ASSERT_NE(headingTowards(west), standing);
    ASSERT_NE(headingTowards(west), headingTowards(east));

    // A replaced event leaves the database, so each case makes its own.
    enum Kind { kNone, kMove, kFire };
    struct Case {
        Kind kind;
        KSPoint<int32_t> target;
        KSPoint<int32_t> destination;
        int32_t heading;
    };
    // Destination and heading part ways for fire: aiming west leaves the destination at here but
    // turns the heading west. A target equal to the force's own place gives no direction, so the
    // heading falls back to the facing, which stays zero throughout.
    const Case cases[] = {
        {kNone, here, here, standing}, {kMove, east, east, headingTowards(east)},
        {kMove, here, here, standing}, {kFire, west, here, headingTowards(west)},
        {kFire, here, here, standing},
    };
    for (const Case& c : cases) {
        ScenEvent* event = nullptr;
        if (c.kind == kMove) {
            auto* move = fixture.Add<ScenMoveEvent>();
            move->SetDestination(c.target);
            event = move;
        } else if (c.kind == kFire) {
            auto* fire = fixture.Add<ScenFireEvent>();
            fire->SetAimPoint(c.target);
            event = fire;
        }
        force->SetCurrentEvent(event);
        // The streamed pointer difference is the index of the case, which identifies it when a
        // check fails.
        EXPECT_EQ(force->GetDestination(), c.destination) << (&c - cases);
        EXPECT_EQ(force->GetHeadingDirection(), c.heading) << (&c - cases);
        EXPECT_EQ(force->GetMoveStart(), here);
        EXPECT_EQ(force->GetMoveEnd(), c.destination) << (&c - cases);
    }
}

// Fire shows on the force's own icon and on the icon of the enemy's record of it, each where it
// exists.
TEST_F(RealForceTest, AnimationStateGoesToTheForcesIconAndItsRecordsIcon) {
    auto* force = fixture.AddForce(nullptr, 100);
    auto* record = fixture.Add<ScenIntelEnemyForce>();
    force->SetIntelRecord(record);
    IconStandIn own;
    IconStandIn seen;
    RecordingIcons display;
    // At state 2 only the force's own icon is attached, and at state 3 only the record's, so each
    // call has exactly one icon to reach.
    force->SetAnimationObject(own.Get());
    force->SetAnimationState(2);
    record->SetAnimationObject(seen.Get());
    force->SetAnimationObject(nullptr);
    force->SetAnimationState(3);
    // The fixture outlives the icons declared in this test, so the record must let go of its icon
    // before that icon is destroyed.
    record->SetAnimationObject(nullptr);
    // Two calls are all that is recorded: attaching an icon sets no state by itself, so the
    // record's icon, attached after state 2, is never told of it.
    EXPECT_EQ(display.calls, (std::vector<RecordingIcons::Call>{{"SetDisplayState 2", own.Get()},
                                                                {"SetDisplayState 3", seen.Get()}}));
}
