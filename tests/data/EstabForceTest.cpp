/*
 * Checks how a force template works out its answers (fire values by range band, speeds,
 * capabilities, formations, supplies, ammunition users) and what deleting an object does to those
 * that refer to it. Tests of plain figures use a template on its own, while those with quantity
 * lines put their objects into a CKepDatabase. The EstabForceDeletion fixture builds one small web
 * of references afresh for each test, which then deletes one object and looks at the lists and
 * slots that named it. The last test repeats a deletion on a saved file in which one template has
 * been made unreadable.
 */
#include "data/estab/EstabForce.h"
#include "ai/planning/FormationType.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "data/estab/RangeBand.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TraceCapture.h"
#include "tools/sample/SampleObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Soft values 10, 20, ... 80 and hard values 100, 200, ... 800 by band in the deployed row.
EstabFireValueRow BandNumbered() {
    EstabFireValueRow row;
    for (int32_t band = 0; band < kRangeBandCount; ++band) {
        // The values differ in every band and between soft and hard, so a wrong band or a wrong
        // array shows in the number itself: 40 can only be soft band 3.
        row.soft[static_cast<size_t>(band)] = static_cast<int16_t>(10 * (band + 1));
        row.hard[static_cast<size_t>(band)] = static_cast<int16_t>(100 * (band + 1));
    }
    return row;
}

std::vector<int32_t> Formations(uint16_t mask, bool secondary = false) {
    EstabCapability capability;
    (secondary ? capability.secondFormations : capability.firstFormations) = mask;
    // The list starts with two stray numbers, so the comparison also proves that the call replaces
    // the contents and does not append to them.
    std::vector<int32_t> formations = {99, 98};
    if (secondary)
        capability.GetSecondaryFormations(formations);
    else
        capability.GetAllowedFormations(formations);
    return formations;
}

EstabFireEntry FiringAmmo(EstabAmmo* ammo) {
    EstabFireEntry entry;
    entry.ammo = ammo;
    return entry;
}
} // namespace

TEST(RangeBand, HundredsOfMetresMapToEightBands) {
    // The cases sit on both sides of the band edges: 599 is still band 3 and 600 is band 4. Ranges
    // below zero fall into band 0 and those past 3000 stay in band 7, so the result can index an
    // eight-band array for any of them.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},    {99, 0},   {100, 1},  {199, 1},  {250, 2},
                                                 {299, 2},  {300, 3},  {599, 3},  {600, 4},  {1050, 4},
                                                 {1099, 4}, {1100, 5}, {1599, 5}, {1600, 6}, {2099, 6},
                                                 {2100, 7}, {3000, 7}, {3001, 7}, {-1, 0}};
    for (const auto& [range, band] : cases)
        EXPECT_EQ(RangeBand(range), band) << range;
    // Each nominal range lies within its own band. For example, 500 stands for band 3, which runs
    // from 300 to 599.
    const int32_t nominal[] = {0, 100, 250, 500, 1000, 1500, 2000, 3000};
    for (int32_t band = 0; band < kRangeBandCount; ++band)
        EXPECT_EQ(GetRangeBandNominalRange(band), nominal[band]);
}

TEST(EstabForce, RangeBandValuesStopBeyondThreeThousandMetres) {
    EstabForce force;
    force.SetFireValues(1, BandNumbered());
    EXPECT_EQ(force.GetRangeBandValue(1, 3000), 80);
    // RangeBand still puts 3001 in band 7, whose soft value is 80, so the zero comes from the
    // template's own limit on range and not from the band lookup.
    EXPECT_EQ(force.GetRangeBandValue(1, 3001), 0);
    EXPECT_EQ(force.GetRangeBandValue(1, 250), 30);
    EXPECT_EQ(force.GetRangeBandValue(1, 299), 30);
    EXPECT_EQ(force.GetRangeBandValue(1, 300), 40);
    EXPECT_EQ(force.GetRangeBandValue(1, 1050), 50);
    // The second lookup reads the hard values with the same banding: 1050 falls in band 4, giving
    // 500 here against 50 for soft.
    EXPECT_EQ(force.GetRangeBandValue2(1, 1050), 500);
    EXPECT_EQ(force.GetRangeBandValue2(1, 3001), 0);
    // Row 0 is the undeployed row, still empty; any other row reads row 1.
    EXPECT_EQ(force.GetRangeBandValue(0, 0), 0);
    EXPECT_EQ(force.GetRangeBandValue(5, 0), 10);
}

TEST(EstabForce, MaxRangeIsTheBandBeforeTheFirstEmptyOne) {
    EstabForce force;
    EstabFireValueRow row = BandNumbered();
    force.SetFireValues(1, row);
    EXPECT_EQ(force.GetMaxRangeA(1), 3000);
    EXPECT_EQ(force.GetMaxRangeB(1), 3000);
    // The search stops at the first zero, in band 4, and answers with the nominal range of band 3,
    // which is 500. The filled band 5 and the second gap in band 6 no longer matter.
    row.soft[4] = 0;
    row.soft[6] = 0;
    // With the very first band empty there is no band before it, so the range is 0 although seven
    // later bands hold values.
    row.hard[0] = 0;
    force.SetFireValues(1, row);
    EXPECT_EQ(force.GetMaxRangeA(1), 500);
    EXPECT_EQ(force.GetMaxRangeB(1), 0);
    EXPECT_EQ(force.GetMaxRangeA(0), 0);
}

TEST(EstabForce, CopiesARowsValues) {
    EstabForce force;
    force.SetFireValues(1, BandNumbered());
    EstabForce::BandValues values{};
    force.CopySoftValues(1, values);
    EXPECT_EQ(values, BandNumbered().soft);
    force.CopyHardValues(1, values);
    EXPECT_EQ(values, BandNumbered().hard);
    // The array still holds the hard values from the copy before. Finding only zeros shows that an
    // empty row overwrites every band and does not leave old numbers behind.
    force.CopyHardValues(0, values);
    EXPECT_EQ(values, EstabForce::BandValues{});
}

TEST(EstabForce, MotorisedSpeedsAreCapped) {
    struct Case {
        int32_t movementClass;
        double max;
        double normal;
        bool motorised;
    };
    // The stored speeds are 40 and 30 in every case. Tracked, half-tracked and wheeled templates
    // get them cut to 32 and 24; the other classes, air among them, keep what is stored.
    for (const Case& c : {Case{kMovementBicycle, 40.0, 30.0, false}, Case{kMovementFoot, 40.0, 30.0, false},
                          Case{kMovementHalfTracked, 32.0, 24.0, true},
                          Case{kMovementHorse, 40.0, 30.0, false}, Case{kMovementTracked, 32.0, 24.0, true},
                          Case{kMovementWheeled, 32.0, 24.0, true}, Case{kMovementAir, 40.0, 30.0, false}}) {
        SCOPED_TRACE(kMovementClassNames[c.movementClass]);
        EstabForce force;
        force.SetFigures({.movementClass = c.movementClass, .speeds = {Fixed(40.0), Fixed(30.0)}});
        EXPECT_EQ(force.IsMotorised(), c.motorised);
        EXPECT_EQ(force.GetMoveRate(0), Fixed(c.max));
        EXPECT_EQ(force.GetMoveRate(1), Fixed(c.normal));
        // An index past the two speeds reads as the normal speed, not as zero, unlike the lookups
        // of armour and rates of fire.
        EXPECT_EQ(force.GetMoveRate(2), Fixed(c.normal));
    }
    // The limit only lowers: speeds already under 32 and 24 come back unchanged for a wheeled
    // template.
    EstabForce slow;
    slow.SetFigures({.movementClass = kMovementWheeled, .speeds = {Fixed(20.0), Fixed(10.5)}});
    EXPECT_EQ(slow.GetMoveRate(0), Fixed(20.0));
    EXPECT_EQ(slow.GetMoveRate(1), Fixed(10.5));
}

TEST(EstabForce, ANewTemplateMayMoveFireHoldDefendRestAndReorg) {
    const EstabForce force;
    for (int32_t taskType = 0; taskType < kTaskTypeCount; ++taskType) {
        SCOPED_TRACE(kTaskTypeNames[taskType]);
        const EstabCapability* capability = force.GetCapability(taskType);
        // The checks below go through the pointer, so a null must end the test here.
        ASSERT_NE(capability, nullptr);
        const bool expected = taskType == kTaskMove || taskType == kTaskFire || taskType == kTaskHold ||
                              taskType == kTaskDefend || taskType == kTaskRest || taskType == kTaskReorg;
        EXPECT_EQ(capability->allowed, expected ? 1 : 0);
        // Inside a template each capability names its own task as both doctrine types. The
        // template must set this itself, because a capability created alone has zero in both.
        EXPECT_EQ(capability->planDoctrineType, taskType);
        EXPECT_EQ(capability->taskDoctrineType, taskType);
    }
    EXPECT_EQ(force.GetCapability(kTaskTypeCount), nullptr);
    EXPECT_EQ(force.GetCapability(-1), nullptr);
}

TEST(EstabForce, DefaultsOfANewTemplate) {
    const EstabForce force;
    EXPECT_EQ(force.GetFigures().echelon, kEchelonBattalion);
    EXPECT_EQ(force.GetFigures().targetClass, kTargetSoft);
    EXPECT_EQ(force.GetFigures().movementClass, kMovementFoot);
    EXPECT_EQ(force.GetFigures().personnel, 120);
    EXPECT_EQ(force.GetFigures().storedFactor, CKepFloat(1));
    EXPECT_EQ(force.GetFigures().staffCapacity, 100);
    EXPECT_EQ(force.GetFigures().staffCost, 100);
    EXPECT_EQ(force.GetIcon().unitType, kUnitInfantry);
    EXPECT_EQ(force.GetIcon().symbolGlyph, 22);
    EXPECT_EQ(force.GetIcon().markingGlyph, 7);
}

TEST(EstabCapability, ARecordOnItsOwnIsAllowedWithDoctrineZero) {
    const EstabCapability capability;
    // A lone record starts out allowed, so a new template has to switch off the tasks it may not
    // do; leaving a record untouched would permit its task.
    EXPECT_EQ(capability.allowed, 1);
    EXPECT_EQ(capability.planDoctrineType, 0);
    EXPECT_EQ(capability.taskDoctrineType, 0);
    EXPECT_EQ(capability.normalCompletionRate, CKepFloat(1));
    EXPECT_EQ(capability.planningCompletionRate, CKepFloat(1));
}

TEST(EstabCapability, FormationsComeFromTheMaskOrAreVee) {
    EXPECT_EQ(Formations(0), (std::vector<int32_t>{kFormationVee}));
    // Bit n stands for formation type n, and the list comes out in rising order: 0x1801 has bits
    // 0, 11 and 12 set. An empty mask gives vee alone, so the caller has at least one formation to
    // work with.
    EXPECT_EQ(Formations(0x1801), (std::vector<int32_t>{0, 11, 12}));
    EXPECT_EQ(Formations(0x1801, true), (std::vector<int32_t>{0, 11, 12}));
    EXPECT_EQ(Formations(0x0024, true), (std::vector<int32_t>{2, 5}));
    // Bits beyond formation type 12 name nothing.
    EXPECT_EQ(Formations(0xE000), (std::vector<int32_t>{kFormationVee}));
}

TEST(EstabForce, SettingQuantitiesFollowsTheFirstLine) {
    CKepDatabase database;
    auto* force = AddSample<EstabForce>(database, "Company");
    auto* rifle = AddSample<EstabWeapon>(database, "Rifle");
    auto* truck = AddSample<EstabVehicle>(database, "Truck");
    auto* radio = AddSample<EstabRadio>(database, "Radio");
    // The counter is only compared with this starting value, since adding the object and naming it
    // may already have moved it.
    const int32_t changes = force->GetChangeCounter();
    // Setting zero for an item without a line does nothing at all: no empty line appears and the
    // change counter stays put.
    force->SetEquipmentQuantity(rifle, 0);
    EXPECT_TRUE(force->GetEquipment().empty());
    EXPECT_EQ(force->GetChangeCounter(), changes);

    force->SetEquipmentQuantity(rifle, 90);
    force->SetEquipmentQuantity(truck, 4);
    force->SetEquipmentQuantity(radio, 1);
    // A second call for the same item replaces the quantity, so the result is 6 and not 10. It
    // counts as the fourth change but adds no fourth line.
    force->SetEquipmentQuantity(truck, 6);
    EXPECT_EQ(force->GetChangeCounter(), changes + 4);
    EXPECT_EQ(force->GetEquipmentQuantity(truck), 6);
    EXPECT_EQ(force->GetEquipment().size(), 3u);

    // A quantity of zero takes the line out. The lines after it move up and keep their order, so
    // radio follows rifle, and an index into the list is good only until the next such call.
    force->SetEquipmentQuantity(truck, 0);
    EXPECT_EQ(force->GetChangeCounter(), changes + 5);
    ASSERT_EQ(force->GetEquipment().size(), 2u);
    EXPECT_EQ(force->GetEquipment()[0].item.Get(), rifle);
    EXPECT_EQ(force->GetEquipment()[1].item.Get(), radio);
    EXPECT_EQ(force->GetEquipmentQuantity(truck), 0);
    EXPECT_EQ(force->GetAmmoQuantity(nullptr), 0);
}

// Only fire against armour, against personnel and in bombardment uses ammunition; a line whose
// item carries such a weapon counts its own quantity once per carried line.
TEST(EstabForce, CountsTheWeaponsThatFireAnAmmunition) {
    CKepDatabase database;
    auto* shell = AddSample<EstabAmmo>(database, "Shell");
    auto* other = AddSample<EstabAmmo>(database, "Other");
    auto* gun = AddSample<EstabWeapon>(database, "Gun");
    gun->SetFireEntry(kFireBombard, FiringAmmo(shell));
    auto* flak = AddSample<EstabWeapon>(database, "Flak");
    flak->SetFireEntry(kFireAntiAircraft, FiringAmmo(shell));
    // The flak gun fires the shell only in roles that do not count, so its 7 pieces must stay out
    // of the shell's total.
    flak->SetFireEntry(kFireSmoke, FiringAmmo(shell));
    flak->SetFireEntry(kFireAntiPersonnel, FiringAmmo(other));
    auto* tank = AddSample<EstabVehicle>(database, "Tank");
    tank->SetSubEquipmentQuantity(gun, 2);
    tank->SetSubEquipmentQuantity(flak, 1);
    auto* force = AddSample<EstabForce>(database, "Battery");
    force->SetEquipmentQuantity(gun, 5);
    force->SetEquipmentQuantity(flak, 7);
    force->SetEquipmentQuantity(tank, 3);
    // The 5 guns count directly, and the 3 tanks count because they carry a gun. The 2 guns in
    // each tank do not multiply the figure, or the sum would be 5 + 6.
    EXPECT_EQ(force->CountAmmoUsers(shell), 5 + 3);
    EXPECT_EQ(force->CountAmmoUsers(other), 7 + 3);
    // Unfilled fire entries hold a null ammunition too. They must not be taken as a match when the
    // question is asked about null.
    EXPECT_EQ(force->CountAmmoUsers(nullptr), 0);
}

TEST(EstabForce, ArmourPerArmouredVehicle) {
    EstabForce force;
    EXPECT_EQ(force.GetArmourPerAfv(), CKepFloat());
    // The armour is the combat power shared over the first tally alone: 50 / 4 = 12.5, with the 9
    // beside it left out. A first tally of zero, as in the last case, gives zero and no division.
    force.SetFigures({.fullTallies = {4, 9, 0, 0}, .combatPower = 50});
    EXPECT_EQ(force.GetArmourPerAfv(), Fixed(12.5));
    force.SetFigures({.fullTallies = {0, 9, 0, 0}, .combatPower = 50});
    EXPECT_EQ(force.GetArmourPerAfv(), CKepFloat());
}

TEST(EstabForce, SuppliesAtFullEstablishment) {
    EstabForce force;
    force.SetFigures({.basicsHolding = Fixed(300.0), .fuelHolding = Fixed(80.5)});
    EXPECT_EQ(force.GetRatingA(), Fixed(300.0));
    EXPECT_EQ(force.GetRatingB(), Fixed(80.5));
}

namespace {
// A company of rifles, trucks and a radio with its ammunition, inside a battalion.
class EstabForceDeletion : public testing::Test {
protected:
    void SetUp() override {
        ball = AddSample<EstabAmmo>(database, "Ball");
        shot = AddSample<EstabAmmo>(database, "Shot");
        rifle = AddSample<EstabWeapon>(database, "Rifle");
        rifle->SetFireEntry(kFireAntiPersonnel, FiringAmmo(ball));
        // Ball fills two entries of the rifle and shot a third, so deleting ball has to clear both
        // of its entries and spare the other.
        rifle->SetFireEntry(kFireAntiAircraft, FiringAmmo(ball));
        rifle->SetFireEntry(kFireAntiArmour, FiringAmmo(shot));
        truck = AddSample<EstabVehicle>(database, "Truck");
        truck->SetImage(image = AddImage());
        truck->SetSubEquipmentQuantity(rifle, 2);
        truck->SetSubEquipmentQuantity(spare = AddSample<EstabRadio>(database, "Spare Radio"), 1);
        radio = AddSample<EstabRadio>(database, "Radio");
        company = AddSample<EstabForce>(database, "Company");
        company->SetEquipmentQuantity(rifle, 100);
        company->SetEquipmentQuantity(truck, 8);
        company->SetEquipmentQuantity(radio, 2);
        company->SetAmmoQuantity(ball, 15000);
        company->SetAmmoQuantity(shot, 40);
        // Slots one and three name the same radio, with the spare between them. GetRadio counts
        // these slots from zero.
        company->SetRadio1(radio);
        company->SetRadio3(radio);
        company->SetRadio2(spare);
        battalion = AddSample<EstabForce>(database, "Battalion");
        battalion->SetSubForceQuantity(company, 3);
        battalion->SetEquipmentQuantity(rifle, 300);
    }

    KSImage* AddImage() {
        // The pointer is kept only for use by the tests; the fixture hands the image to the
        // database and never deletes it itself.
        auto* picture = new KSImage;
        database.Add(picture);
        return picture;
    }

    CKepDatabase database;
    EstabAmmo* ball = nullptr;
    EstabAmmo* shot = nullptr;
    EstabWeapon* rifle = nullptr;
    EstabVehicle* truck = nullptr;
    KSImage* image = nullptr;
    EstabRadio* spare = nullptr;
    EstabRadio* radio = nullptr;
    EstabForce* company = nullptr;
    EstabForce* battalion = nullptr;
};
} // namespace

TEST_F(EstabForceDeletion, AWeaponLeavesEverySubEquipmentAndEquipmentList) {
    rifle->Delete();
    // The truck carried a rifle and a spare radio, so one line must survive. The company goes from
    // three lines to two in the same way, and the battalion, which listed only the rifle, ends
    // with none.
    EXPECT_EQ(truck->GetSubEquipment().size(), 1u);
    EXPECT_EQ(truck->GetSubEquipment()[0].item.Get(), spare);
    EXPECT_EQ(company->GetEquipment().size(), 2u);
    EXPECT_EQ(company->GetEquipment()[0].item.Get(), truck);
    EXPECT_TRUE(battalion->GetEquipment().empty());
    EXPECT_EQ(database.GetObjectCount(EstabWeapon::kClassID), 0);
}

TEST_F(EstabForceDeletion, EquipmentTakesItsImageAlong) {
    // The ID is read before the deletion, because the image goes with the truck and is looked up
    // afterwards by number alone.
    const int32_t imageID = image->GetObjectID();
    EXPECT_TRUE(truck->References(imageID));
    truck->Delete();
    EXPECT_FALSE(database.Find(KSImage::kClassID, imageID, false).IsLive());
    EXPECT_EQ(company->GetEquipmentQuantity(truck), 0);
    EXPECT_EQ(company->GetEquipment().size(), 2u);
    EXPECT_EQ(rifle->GetSubEquipment().size(), 0u);
}

TEST_F(EstabForceDeletion, ARadioEmptiesTheSlotsThatNameIt) {
    radio->Delete();
    EXPECT_EQ(company->GetRadio(0), nullptr);
    EXPECT_EQ(company->GetRadio(1), spare);
    EXPECT_EQ(company->GetRadio(2), nullptr);
    // Beyond the two slots, the radio also loses its equipment line, which leaves rifle and truck.
    EXPECT_EQ(company->GetEquipment().size(), 2u);
}

TEST_F(EstabForceDeletion, AmmunitionLeavesFireEntriesAndAmmunitionLines) {
    ball->Delete();
    EXPECT_TRUE(rifle->GetFireEntry(kFireAntiPersonnel).ammo.IsNull());
    EXPECT_TRUE(rifle->GetFireEntry(kFireAntiAircraft).ammo.IsNull());
    EXPECT_EQ(rifle->GetFireEntry(kFireAntiArmour).ammo.Get(), shot);
    ASSERT_EQ(company->GetAmmo().size(), 1u);
    EXPECT_EQ(company->GetAmmoQuantity(shot), 40);
}

TEST_F(EstabForceDeletion, AForceLeavesItsParents) {
    auto* service = AddSample<EstabService>(database, "Army");
    service->AddForce(battalion);
    service->AddForce(company);
    company->Delete();
    // The company sat in two kinds of list, as a quantity line of the battalion and as an entry of
    // the service. Both must drop it, while the battalion stays in the service.
    EXPECT_TRUE(battalion->GetSubForces().empty());
    ASSERT_EQ(service->GetForces().size(), 1u);
    EXPECT_EQ(service->GetForces()[0].Get(), battalion);
}

// A template too damaged to read must not stop a deletion half-way: the readable ones still lose
// their lines and the ammunition leaves the file.
TEST(EstabDeletionInADamagedFile, PassesOverATemplateThatCannotBeRead) {
    TraceCapture trace;
    TempDir folder;
    const std::string path = folder.File("Damaged.cre");
    // Only the IDs outlive the block below. The objects belong to the first database, so the
    // reopened file has to be searched by number.
    int32_t soundID = 0;
    int32_t damagedID = 0;
    {
        CKepDatabase database;
        auto* ball = AddSample<EstabAmmo>(database, "Ball");
        auto* sound = AddSample<EstabForce>(database, "Sound");
        sound->SetAmmoQuantity(ball, 10);
        auto* damaged = AddSample<EstabForce>(database, "Damaged");
        damaged->SetAmmoQuantity(ball, 20);
        soundID = sound->GetObjectID();
        damagedID = damaged->GetObjectID();
        ASSERT_TRUE(database.SaveAs(path, 48, 128));
    }
    // The first node of the damaged template starts with the length of its name.
    const std::vector<uint8_t> bytes = kepbytes::ReadFileBytes(path);
    int32_t node = 0;
    // Nodes are read in turn until one carries the class ID, the object ID and a zero in the
    // fourth header word. The loop has no other end, so the saved file must hold that template.
    for (std::vector<int32_t> header = kepbytes::NodeHeader(bytes, node);
         header[0] != EstabForce::kClassID || header[1] != damagedID || header[3] != 0;
         header = kepbytes::NodeHeader(bytes, ++node)) {
    }
    // The first word held 7, the length of "Damaged". With 70000 in its place the name claims far
    // more bytes than were stored, and the template can no longer be read.
    kepbytes::PatchWord(path, kepbytes::NodeDataOffset(node), 70000);

    CKepDatabase database;
    ASSERT_TRUE(database.Open(path, CKepDatabase::kReadWrite));
    // Ball was the first ammunition added to the database, so its object ID is 1.
    auto* ball = dynamic_cast<EstabAmmo*>(database.LoadByID(EstabAmmo::kClassID, 1));
    ASSERT_NE(ball, nullptr);
    EXPECT_NO_THROW(ball->Delete());
    EXPECT_EQ(database.GetObjectCount(EstabAmmo::kClassID), 0);
    auto* sound = dynamic_cast<EstabForce*>(database.LoadByID(EstabForce::kClassID, soundID));
    ASSERT_NE(sound, nullptr);
    // The sound template held 10 rounds of ball. Its line must be gone even though its damaged
    // neighbour could not be treated the same way.
    EXPECT_TRUE(sound->GetAmmo().empty());
}
