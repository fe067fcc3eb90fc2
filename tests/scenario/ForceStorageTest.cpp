/*
 * Checks that a real force reads from and writes to its stored form across data versions, and that
 * deleting a force clears away what belongs to it. ForceBytes writes the expected layout by hand,
 * so a read followed by a write can be compared byte for byte. Damaged links, an overlong text and
 * a cycle of sub-units cover bad files. The deletion tests note class and object IDs beforehand
 * and ask the database afterwards, since the objects themselves may be gone.
 */
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenCommander.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenReinforcement.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenSide.h"
#include "scenario/events/ScenReassessTaskEvent.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// ForceBytes and the loads must agree on the version, as it decides which fields the bytes
// contain.
constexpr int32_t kCurrentVersion = 48;

class ForceStorageTest : public ::testing::Test {
protected:
    // The side, sub-unit and event are real stored objects because the bytes refer to them by ID,
    // and a link to an object the database lacks would read as none.
    ForceStorageTest()
        : side(fixture.Add<ScenSide>()), subUnit(fixture.AddForce(nullptr)), pending(fixture.AddEvent(5)) {}

    // The stored bytes of a real force as a file of the data version lays them out, item by item, with
    // values unlike every default. The bombardment placeholder of files before version 39 carries the
    // given value.
    std::string ForceBytes(int32_t version, int32_t placeholder = 0,
                           const std::string& history = "Raised 1940.") {
        // The order and width of every item here is the format itself. A field added to the force
        // needs its own version check at the right place, or the later items shift and older files
        // no longer read.
        VersionedArchive bytes(version, nullptr);
        // The base part.
        bytes.NoReference()
            .Byte(2)
            .Point(1234, 5678)
            .Long(1000)
            .Long(2000)
            .Byte(3)
            .Byte(5)
            .Long(450)
            .Long(350);
        bytes.Byte(9).Byte(4).Long(3000).Long(640);
        // Sixteen consecutive numbers, so that a value read from the wrong place shows at once:
        // stubbornness must come back as 108, the ninth of them.
        for (int32_t value = 100; value < 116; ++value)
            bytes.Long(value);
        // The real force's own part.
        bytes.NoReference().Byte(1).Text("Alpha").Text("Alpha Company").Text(history);
        bytes.NoReference().Reference(ScenSide::kClassID, side->GetObjectID()).NoReference().NoReference();
        bytes.Byte(3).NoReference().Byte(7);
        // A list is stored as its count followed by its entries, here a single event.
        bytes.Long(1).Reference(FixtureEvent::kClassID, pending->GetObjectID());
        bytes.Point(11, 12);
        // The rout start, minute 5000 at (13, 14), exists only from version 40 on. Older files go
        // straight on to the next item, so nothing may be written in its place.
        if (version >= 40)
            bytes.Long(5000).Point(13, 14);
        // The slot is there in every version but holds the ratio only from 39 on. Before that the
        // number in it has no bearing on the force, which is why callers can choose it.
        bytes.Long(version >= 39 ? -2000 : placeholder);
        bytes.Long(21).Long(22).Long(2048);
        bytes.NoReference().NoReference().NoReference();
        bytes.Long(1).Reference(ScenRealForce::kClassID, subUnit->GetObjectID());
        bytes.Long(23);
        // One equipment line whose item the establishment does not have.
        bytes.Long(1).NoReference().Long(7);
        bytes.Long(31).Long(32).Long(33).Long(34);
        // The bridge count sits between two runs of longs, so reading it from an older file would
        // shift all that follows.
        if (version >= 48)
            bytes.Long(2);
        bytes.Long(0).Long(41).Long(42).Long(43).Long(44).Long(45);
        bytes.Byte(1).Byte(0).Byte(1).Byte(1);
        // Nine time stamps in sequence: the last move reads as 6001 and the last loss as 6009.
        for (int32_t minute = 6001; minute <= 6009; ++minute)
            bytes.Long(minute);
        // The arrival time is a tenth stamp, stored from version 44 on.
        if (version >= 44)
            bytes.Long(6010);
        for (int16_t count = 1; count <= 8; ++count)
            bytes.Short(count);
        // The second set of eight counts mirrors the first with the sign turned, so a mix-up of
        // the two, or a lost sign, changes the bytes written back.
        for (int16_t count = 1; count <= 8; ++count)
            bytes.Short(static_cast<int16_t>(-count));
        bytes.Short(99).Short(98).Long(4096);
        return bytes.GetBytes();
    }

    // Both directions of each link are set: the side lists the force and the force names its side,
    // and likewise for parent and sub-unit. Deletion has to undo both ends, so a link set one way
    // only would leave part of it untested.
    ScenRealForce* AddUnder(ScenRealForce* parent) {
        ScenRealForce* force = fixture.AddForce(nullptr);
        force->SetSide(side);
        side->AddForce(force);
        if (parent) {
            parent->TransferSubUnit(force, true);
            force->SetSuperior(parent);
        }
        return force;
    }

    // Who an object is, to ask after it once it may be gone.
    using Identity = std::pair<int32_t, int32_t>;
    static Identity IdentityOf(const CKepPersistent* object) {
        return {object->GetClassID(), object->GetObjectID()};
    }

    // A deleted object no longer loads by its IDs, which makes this usable when a pointer to it
    // would dangle.
    bool IsStored(const Identity& identity) {
        return database->LoadByID(identity.first, identity.second) != nullptr;
    }

    // The fixture has to stay the first member, since the database pointer and the constructor's
    // objects are all taken from it.
    ScenarioFixture fixture;
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    ScenSide* side;
    ScenRealForce* subUnit;
    FixtureEvent* pending;
};
} // namespace

TEST_F(ForceStorageTest, EveryFieldReadsBackAndIsWrittenAgainByteForByte) {
    const std::string stored = ForceBytes(kCurrentVersion);
    ScenRealForce force;
    ASSERT_TRUE(LoadAtVersion(force, stored, kCurrentVersion, database));
    // Comparing the whole output covers fields that have no getter check below, such as the
    // sixteen short counts. The checks that follow then make sure that values landed in the right
    // fields, which a matching read and write alone would not show.
    EXPECT_EQ(StoreAtVersion(force, kCurrentVersion, database), stored);
    EXPECT_EQ(force.GetMapStatus(), kMapStatusReinforcement);
    EXPECT_EQ(force.GetLocation(), (KSPoint<int32_t>{1234, 5678}));
    EXPECT_EQ(force.GetCount(), 640);
    EXPECT_EQ(force.GetStubbornness().GetRaw(), 108);
    EXPECT_TRUE(force.ReportsToPlayer());
    EXPECT_EQ(force.GetFullName(), "Alpha Company");
    EXPECT_EQ(force.GetSide(), side);
    EXPECT_EQ(force.GetRecentEventType(), 7);
    EXPECT_EQ(force.GetPendingEvents().front().Get(), pending);
    EXPECT_EQ(force.GetRoutStartPoint(), (KSPoint<int32_t>{13, 14}));
    EXPECT_EQ(force.GetBombardAmmoRatio().GetRaw(), -2000);
    EXPECT_EQ(force.GetSubUnits().front().Get(), subUnit);
    EXPECT_EQ(force.GetEquipment().front().quantity, 7);
    EXPECT_EQ(force.GetBridgeCount(), 2);
    EXPECT_EQ(force.GetSuppression().GetRaw(), 45);
    EXPECT_EQ(force.GetTimeStamp(ScenRealForce::kLastMove).GetMinutes(), 6001);
    EXPECT_EQ(force.GetTimeStamp(ScenRealForce::kArrival).GetMinutes(), 6010);
}

// Files before version 40 lack the rout start, before 39 hold a placeholder for the bombardment
// ratio, before 44 lack the arrival time and before 48 the bridge count.
TEST_F(ForceStorageTest, OlderFilesLeaveTheLaterFieldsAtTheirDefaults) {
    struct Case {
        int32_t version;
        int32_t routStartMinute;
        int32_t bombardRatio;
        int32_t arrivalMinute;
    };
    // Each version lies just below a change of format: 38 lacks all the later fields, 43 has the
    // rout start and the ratio but no arrival time, and 47 lacks only the bridge count.
    for (const Case& test : {Case{38, 0, -4095, 0}, Case{43, 5000, -2000, 0}, Case{47, 5000, -2000, 6010}}) {
        ScenRealForce force;
        // The placeholder of 777 matters only for version 38, where it must be ignored: the ratio
        // then takes its default of -4095.
        ASSERT_TRUE(LoadAtVersion(force, ForceBytes(test.version, 777), test.version, database))
            << test.version;
        EXPECT_EQ(force.GetRoutStartTime().GetMinutes(), test.routStartMinute) << test.version;
        EXPECT_EQ(force.GetRoutStartPoint(), test.version < 40 ? kNullLocation : KSPoint<int32_t>(13, 14));
        EXPECT_EQ(force.GetBombardAmmoRatio().GetRaw(), test.bombardRatio) << test.version;
        EXPECT_EQ(force.GetTimeStamp(ScenRealForce::kArrival).GetMinutes(), test.arrivalMinute)
            << test.version;
        EXPECT_EQ(force.GetBridgeCount(), 0) << test.version;
        // The last loss is the stamp just before the optional arrival time, so it shows that the
        // read was still in step at that point.
        EXPECT_EQ(force.GetTimeStamp(ScenRealForce::kLastLoss).GetMinutes(), 6009) << test.version;
        // Writing at the old version must leave out the later fields again, and the placeholder
        // goes out as 0 whatever was read.
        EXPECT_EQ(StoreAtVersion(force, test.version, database), ForceBytes(test.version, 0)) << test.version;
    }
}

TEST_F(ForceStorageTest, ANoHistoryTextReadsAsEmpty) {
    // Only the two exact texts count as no history. A longer text starting with the same letter,
    // or a shortened form of the sentence, is kept as it is.
    const std::pair<std::string, std::string> cases[] = {{"x", ""},
                                                         {"No unit history available.", ""},
                                                         {"xy", "xy"},
                                                         {"No unit history.", "No unit history."}};
    for (const auto& [stored, read] : cases) {
        ScenRealForce force;
        ASSERT_TRUE(LoadAtVersion(force, ForceBytes(kCurrentVersion, 0, stored), kCurrentVersion, database));
        EXPECT_EQ(force.GetHistory(), read) << stored;
    }
    ScenRealForce force;
    // The replacement happens on reading, not on setting or writing: the force in memory keeps its
    // "x", and only the loaded copy is empty.
    force.SetText3("x");
    ScenRealForce loaded;
    ASSERT_TRUE(
        LoadAtVersion(loaded, StoreAtVersion(force, kCurrentVersion, database), kCurrentVersion, database));
    EXPECT_EQ(force.GetHistory(), "x");
    EXPECT_EQ(loaded.GetHistory(), "");
}

// A damaged file can name an object it lost, or one of another class: the link reads as none.
TEST_F(ForceStorageTest, ALinkToAMissingObjectOrOneOfAnotherClassReadsAsNone) {
    const std::string stored = ForceBytes(kCurrentVersion);
    // The bytes of the side's link are built separately so that they can be found in the stored
    // force and exchanged for a damaged link.
    const std::string sideLink = VersionedArchive(kCurrentVersion, nullptr)
                                     .Reference(ScenSide::kClassID, side->GetObjectID())
                                     .GetBytes();
    // The first link names a side ID that is not in the database. The second names an event that
    // does exist, but where a side is expected.
    for (const std::string& damagedLink :
         {VersionedArchive(kCurrentVersion, nullptr).Reference(ScenSide::kClassID, 999).GetBytes(),
          VersionedArchive(kCurrentVersion, nullptr)
              .Reference(FixtureEvent::kClassID, pending->GetObjectID())
              .GetBytes()}) {
        std::string damaged = stored;
        damaged.replace(damaged.find(sideLink), sideLink.size(), damagedLink);
        ScenRealForce force;
        ASSERT_TRUE(LoadAtVersion(force, damaged, kCurrentVersion, database));
        EXPECT_EQ(force.GetSide(), nullptr);
        // The pending event is stored after the side, so reading it correctly shows that the bad
        // link was consumed in full and the rest stayed in step.
        EXPECT_EQ(force.GetPendingEvents().front().Get(), pending);
    }
}

TEST_F(ForceStorageTest, ATextLongerThanTheFormAllowsRefusesTheRead) {
    std::string stored = ForceBytes(kCurrentVersion);
    const std::string name = VersionedArchive(kCurrentVersion, nullptr).Text("Alpha").GetBytes();
    VersionedArchive tooLong(kCurrentVersion, nullptr);
    tooLong.Long(65537);
    // Only the four bytes of the length in front of "Alpha" are replaced. The read has to refuse
    // on the stated length of 65537 itself, before trying to take that many characters.
    stored.replace(stored.find(name), 4, tooLong.GetBytes());
    ScenRealForce force;
    EXPECT_THROW(LoadAtVersion(force, stored, kCurrentVersion, database), CKepBadDataException);
}

// Sub-units are taken in list order and leave the database only after their own sub-units.
TEST_F(ForceStorageTest, DeletingAForceDeletesItsWholeSubtreeDepthFirst) {
    // The battalion has two companies, and only the first has units below it, three levels deep.
    // That tells depth first apart from level by level, which would delete the second company
    // before the platoon.
    ScenRealForce* battalion = AddUnder(nullptr);
    ScenRealForce* first = AddUnder(battalion);
    ScenRealForce* firstPlatoon = AddUnder(first);
    ScenRealForce* section = AddUnder(firstPlatoon);
    ScenRealForce* second = AddUnder(battalion);
    // The list is declared before the logs that hold a reference to it, so it outlives them.
    std::vector<int32_t> deleted;
    std::vector<std::unique_ptr<NotificationLog>> logs;
    for (ScenRealForce* force : {battalion, first, firstPlatoon, section, second}) {
        // Each log adds its force's ID to the shared list when the deletion is announced. The ID
        // is copied at the start, so noting it does not need the force.
        struct Order : NotificationLog {
            Order(ScenRealForce& force, std::vector<int32_t>& order)
                : NotificationLog(force), id(force.GetObjectID()), order(order) {}
            void ReceiveNotification(int32_t code, void* data) override {
                if (code == ScenBaseForce::kForceDeleted)
                    order.push_back(id);
                NotificationLog::ReceiveNotification(code, data);
            }
            int32_t id;
            std::vector<int32_t>& order;
        };
        logs.push_back(std::make_unique<Order>(*force, deleted));
    }
    // The IDs are collected before the deletion, as the forces cannot be asked afterwards.
    const std::vector<int32_t> expected = {section->GetObjectID(), firstPlatoon->GetObjectID(),
                                           first->GetObjectID(), second->GetObjectID(),
                                           battalion->GetObjectID()};
    // A force of the same side outside the subtree shows that the side's list loses just the
    // deleted ones.
    ScenRealForce* keeper = AddUnder(nullptr);
    battalion->Delete();
    EXPECT_EQ(deleted, expected);
    for (const int32_t id : expected)
        EXPECT_EQ(database->LoadByID(ScenRealForce::kClassID, id), nullptr) << id;
    ASSERT_EQ(side->GetForces().size(), 1U);
    EXPECT_EQ(side->GetForces().front().Get(), keeper);
}

TEST_F(ForceStorageTest, DeletingAForceTakesWhatDependsOnItAndUnlinksTheRest) {
    ScenRealForce* parent = AddUnder(nullptr);
    ScenRealForce* force = AddUnder(parent);
    auto* commander = fixture.Add<ScenCommander>();
    force->SetCommander(commander);
    auto* plan = fixture.Add<ScenOpPlan>();
    force->SetOpPlan(plan);
    auto* command = fixture.Add<ScenCommand>();
    // Command and force point at each other, so both ends are set here.
    command->SetForce(force);
    force->SetCommand(command);
    auto* record = fixture.Add<ScenIntelEnemyForce>();
    force->SetIntelRecord(record);
    auto* schedule = fixture.Add<ScenReinforcementSchedule>();
    side->AddReinforcementSchedule(schedule);
    // The schedule also holds an arrival for the parent. It must survive, so the deletion has to
    // pick entries by their force and not empty the schedule.
    auto* other = fixture.Add<ScenReinforcement>();
    other->SetForce(parent);
    auto* arrival = fixture.Add<ScenReinforcement>();
    arrival->SetForce(force);
    schedule->AddReinforcement(other);
    schedule->AddReinforcement(arrival);
    auto* group = fixture.Add<ScenForceGroup>();
    // The same force is put in both lists of the group, since each has to be cleared; the group
    // itself is not among the dependants.
    group->AddAttachment(force);
    group->AddDetachment(force);
    // The parent is the top force, so deleting its sub-unit must leave that link alone, and
    // deleting the parent must clear it.
    side->SetTopForce(parent);
    std::vector<Identity> dependants;
    for (const CKepPersistent* dependant :
         std::initializer_list<const CKepPersistent*>{commander, plan, command, record, arrival})
        dependants.push_back(IdentityOf(dependant));
    force->Delete();
    for (const Identity& dependant : dependants)
        EXPECT_FALSE(IsStored(dependant)) << dependant.first;
    EXPECT_EQ(schedule->GetReinforcements().size(), 1U);
    EXPECT_TRUE(group->GetAttachments().empty());
    EXPECT_TRUE(group->GetDetachments().empty());
    EXPECT_TRUE(parent->GetSubUnits().empty());
    // Only a force without a parent was the side's top force.
    EXPECT_EQ(side->GetTopForce(), parent);
    parent->Delete();
    EXPECT_EQ(side->GetTopForce(), nullptr);
    EXPECT_TRUE(side->GetForces().empty());
}

// The game thread runs an event now and removes it when done: deleting the force only drops its
// link to it.
TEST_F(ForceStorageTest, EventsRunningNowOutliveTheForce) {
    ScenRealForce* force = AddUnder(nullptr);
    FixtureEvent* current = fixture.AddEvent(ScenEvent::kTypeMove);
    // Being in the event queue as well, the running event must also keep its place there, which
    // the queue size checks below.
    fixture.GetRoot().ScheduleEvent(current);
    force->SetCurrentEvent(current);
    auto* reassessment = fixture.Add<ScenReassessTaskEvent>();
    reassessment->SetForce(force);
    // The running event is created between two that are not running, so the deletion has to pass
    // over one and still reach those after it.
    auto* running = fixture.Add<ScenReassessTaskEvent>();
    running->SetForce(force);
    auto* later = fixture.Add<ScenReassessTaskEvent>();
    later->SetForce(force);
    FixtureEvent* plain = fixture.AddEvent(ScenEvent::kTypeChangeFacing);
    force->AddPendingEvent(plain);
    // The executing mark is what sets these two apart: current is the force's current event,
    // running is one of its pending events.
    current->SetExecuting(1);
    running->SetExecuting(1);
    // This pointer keeps the force object alive after its deletion, so its lists can still be read
    // below.
    const CPtr<ScenRealForce> held = force;
    const Identity gone[] = {IdentityOf(reassessment), IdentityOf(later), IdentityOf(plain)};
    force->Delete();
    EXPECT_TRUE(IsStored(IdentityOf(current)));
    EXPECT_EQ(fixture.GetRoot().GetEventQueue().size(), 1U);
    EXPECT_TRUE(IsStored(IdentityOf(running)));
    for (const Identity& event : gone)
        EXPECT_FALSE(IsStored(event)) << event.second;
    ASSERT_EQ(force->GetPendingEvents().size(), 1U);
    // The running event stays in the force's pending list, while the link to the current event is
    // cleared.
    EXPECT_EQ(force->GetPendingEvents().front().Get(), running);
    EXPECT_EQ(force->GetCurrentEvent(), nullptr);
}

// A damaged file can make the sub-units a cycle: the deletion ends.
TEST_F(ForceStorageTest, ACycleOfSubUnitsEndsTheDeletion) {
    ScenRealForce* a = AddUnder(nullptr);
    ScenRealForce* b = AddUnder(a);
    // This makes a the sub-unit of its own sub-unit. Deletion works down through sub-units first,
    // so without a stop it would go from a to b and back to a without end.
    b->TransferSubUnit(a, false);
    const Identity forces[] = {IdentityOf(a), IdentityOf(b)};
    a->Delete();
    for (const Identity& force : forces)
        EXPECT_FALSE(IsStored(force)) << force.second;
}
