/*
 * Pins down the bytes in which each establishment object is stored, so that a change of field
 * order or width fails a test before it makes files unreadable. StoredForm serializes one object
 * into memory, and the tests compare the result with sizes, with values at fixed offsets through
 * ExpectPlaced, or with whole byte strings built by Text, Concat and the kepbytes helpers. The
 * last test takes the other road: FillEveryField fills a database, which is saved, reopened and
 * compared object by object. A change to any Serialize method has to keep both kinds of test in
 * step.
 */
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepStreamArchive.h"
#include "tests/data/EstabComparison.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tools/sample/SampleObjects.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

Bytes StoredForm(CKepStorable& object) {
    std::ostringstream out;
    CKepStreamWriteArchive archive(out);
    object.Serialize(archive);
    const std::string text = out.str();
    // Each character becomes one unsigned byte, so stored bytes above 127 compare as they are and
    // do not turn negative.
    return {text.begin(), text.end()};
}

template <class T>
size_t StoredSizeOfNew() {
    CPtr<T> object = new T;
    return StoredForm(*object).size();
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes bytes;
    for (const Bytes& part : parts)
        kepbytes::Append(bytes, part);
    return bytes;
}

Bytes Text(const std::string& text) {
    // A text is its length as a 32-bit word followed by its characters with no closing zero. "AP"
    // takes six bytes and an empty text still takes four.
    Bytes bytes = kepbytes::Words({static_cast<int32_t>(text.size())});
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// One object of every class with every stored field away from its default, so that a field left
// out of the stored form cannot go unnoticed.
void FillEveryField(CKepDatabase& database) {
    auto* image = new KSImage;
    database.Add(image);
    auto* side = AddSample<EstabSide>(database, "Axis", "first side");
    side->SetFigures({.sideFactor = Fixed(1.75), .softInfluenceThreshold = 31, .hardInfluenceThreshold = 47});
    // The side fills only its first image and the nation only its second, so a swap of the two
    // references cannot pass unseen.
    side->SetImages(image, nullptr);
    auto* nation = AddSample<EstabNation>(database, "Drovania", "a nation");
    nation->SetNationality("Drovanian");
    nation->SetImages(nullptr, image);
    side->AddNation(nation);
    auto* service = AddSample<EstabService>(database, "Army", "a service");
    service->AddRank({"Private", "Pte"});
    // An empty first text in a rank must read back as empty and must not shift the text after it.
    service->AddRank({"", "blank"});
    nation->AddService(service);

    auto* ammo = AddSample<EstabAmmo>(database, "Ball", "rounds");
    ammo->SetFigures({.ammoValue = 77, .ammoTypeCode = -5});
    auto* weapon = AddSample<EstabWeapon>(database, "Rifle", "a weapon");
    weapon->SetImage(image);
    weapon->SetSecondText("carried");
    weapon->SetFigures({.crew = 2, .reliability = Fixed(0.5)});
    weapon->SetWeaponFigures({.weaponType = kWeaponRPG,
                              .weaponCode2 = 4,
                              .weaponCode3 = 200,
                              .weaponValue1 = -9,
                              .weaponValue2 = 123456,
                              .mustDeployToFire = 1});
    EstabFireEntry entry;
    // The entry is placed under another fire type than the one it names, which shows that the
    // number itself is stored and not rebuilt from the entry's position.
    entry.fireType = 9;
    entry.ammo = ammo;
    entry.minimumRange = 25;
    entry.ratesOfFire = {Fixed(1.5), Fixed(2.5), Fixed(3.5)};
    entry.burstRadius = 12;
    entry.shellWeight = Fixed(0.25);
    for (int32_t step = 0; step < EstabFireEntry::kStepCount; ++step)
        entry.steps[static_cast<size_t>(step)] = {100 * (step + 1), Fixed(0.9 - 0.1 * step),
                                                  Fixed(step * 2.0)};
    weapon->SetFireEntry(kFireAntiPersonnel, entry);
    auto* vehicle = AddSample<EstabVehicle>(database, "Tank", "a vehicle");
    // The figures run from 1 to 21 with almost no repeats, so two fields read in the wrong order
    // give a visible difference. An openTop of 2 also shows that the flag is kept as a number and
    // not cut down to 0 or 1.
    vehicle->SetVehicleFigures({.vehicleType = kVehicleArmouredCar,
                                .vehicleValue1 = 1,
                                .vehicleValue2 = 2,
                                .speeds = {Fixed(3), Fixed(4), Fixed(5), Fixed(6)},
                                .vehicleValues3To4 = {Fixed(7), Fixed(8)},
                                .vehicleValues5To8 = {9, 10, 11, 12},
                                .troopCapacity = 13,
                                .vehicleValues9To10 = {14, 15},
                                .vehicleValue11 = Fixed(16),
                                .hasTurret = 1,
                                .openTop = 2,
                                .vehicleValue12 = 17,
                                .armour = {Fixed(18), Fixed(19), Fixed(20), Fixed(21)}});
    vehicle->SetSubEquipmentQuantity(weapon, 2);
    auto* radio = AddSample<EstabRadio>(database, "Radio", "a radio");
    radio->SetRadioFigures({.netType = 3, .frequencyType = 4, .radioFigure1 = 5, .radioFigure2 = Fixed(6.5)});

    auto* section = AddSample<EstabForce>(database, "Section", "small");
    service->AddForce(section);
    auto* force = AddSample<EstabForce>(database, "Company", "large");
    service->AddForce(force);
    EstabForceIcon icon;
    icon.fillColour = KSColor(1, 2, 3);
    icon.lightEdgeColour = KSColor(4, 5, 6);
    icon.darkEdgeColour = KSColor(7, 8, 9);
    icon.labelColour = KSColor(10, 11, 12);
    icon.markingGlyph = 3;
    icon.glyphSet = 1;
    icon.symbolGlyph = 40;
    icon.unitType = kUnitMortar;
    icon.flag = 1;
    force->SetIcon(icon);
    // Running numbers serve the same end here, and the engagement value of -11 checks that the
    // sign survives its 16-bit field.
    force->SetFigures({.branch = kBranchArtillery,
                       .echelon = kEchelonCompany,
                       .combatClass = kCombatSupport,
                       .targetClass = kTargetMixed,
                       .storedFigure = 1,
                       .fullStock = 2,
                       .fullTallies = {3, 4, 5, 6},
                       .storedValue = 7,
                       .combatPower = 8,
                       .combatValue2 = 9,
                       .combatValue3 = 10,
                       .engagementValue = -11,
                       .movementClass = kMovementHorse,
                       .speeds = {Fixed(12), Fixed(13)},
                       .deploymentTimes = {KSDuration(14), KSDuration(15), KSDuration(16), KSDuration(17)},
                       .personnel = 18,
                       .basicsHolding = Fixed(19),
                       .storedFactor = Fixed(20),
                       .fuelHolding = Fixed(21),
                       .staffCapacity = 22,
                       .staffCost = 23,
                       .unreadFigure = 24,
                       .offeredFigure = 25});
    force->SetSubForceQuantity(section, 3);
    force->SetEquipmentQuantity(weapon, 30);
    force->SetEquipmentQuantity(vehicle, 2);
    force->SetAmmoQuantity(ammo, 4500);
    EstabFireValueRow row;
    for (int32_t band = 0; band < kRangeBandCount; ++band) {
        row.soft[static_cast<size_t>(band)] = static_cast<int16_t>(band + 1);
        // The hard values go from 0 down to -7, so negative 16-bit numbers are covered next to the
        // positive soft ones.
        row.hard[static_cast<size_t>(band)] = static_cast<int16_t>(-band);
    }
    row.bombardValue = 300;
    row.bombardRange = 4000;
    force->SetFireValues(1, row);
    EstabCapability capability;
    capability.allowed = 2;
    capability.planDoctrineType = kTaskAttack;
    capability.taskDoctrineType = kTaskHold;
    // The two masks differ, so one cannot be stored in place of the other without being noticed.
    capability.firstFormations = 0x1801;
    capability.secondFormations = 0x0022;
    capability.normalCompletionRate = Fixed(0.25);
    capability.planningCompletionRate = Fixed(0.75);
    capability.readyTime = KSDuration(90);
    force->SetCapability(kTaskBombard, capability);
    // Slots one and four name the same radio and the two between them stay empty, so reading must
    // keep the gaps and not close them up.
    force->SetRadio1(radio);
    force->SetRadio4(radio);

    // Formation effects have no name or description, so they are made directly and added once
    // their figures are set.
    auto* effects = new EstabFormationEffects;
    effects->SetFigures({.formationType = kFormationVee,
                         .timingBase = Fixed(0.125),
                         .frontageFactor = Fixed(6.5),
                         .depthFactor = Fixed(2.25),
                         .firstFactors = {Fixed(1), Fixed(2), Fixed(3), Fixed(4)},
                         .secondFactors = {Fixed(5), Fixed(6), Fixed(7), Fixed(8)},
                         .flags = {0, 2, 0, 3}});
    database.Add(effects);
}
} // namespace

TEST(EstabStoredForm, NewObjectsStoreEveryFieldAtItsWidth) {
    // A new object has empty texts, null references and empty lists, which take four bytes each.
    // Ammunition is thus two texts of 4 and two values of 4, making 16. Any added, dropped or
    // widened field changes one of these sums.
    EXPECT_EQ(StoredSizeOfNew<EstabAmmo>(), 16u);
    EXPECT_EQ(StoredSizeOfNew<EstabSide>(), 32u);
    EXPECT_EQ(StoredSizeOfNew<EstabNation>(), 28u);
    EXPECT_EQ(StoredSizeOfNew<EstabService>(), 28u);
    EXPECT_EQ(StoredSizeOfNew<EstabForce>(), 755u);
    EXPECT_EQ(StoredSizeOfNew<EstabWeapon>(), 561u);
    EXPECT_EQ(StoredSizeOfNew<EstabVehicle>(), 131u);
    EXPECT_EQ(StoredSizeOfNew<EstabRadio>(), 54u);
    EXPECT_EQ(StoredSizeOfNew<EstabFormationEffects>(), 49u);
}

// A field's place: its offset in the stored form, its width in bytes and the (non-negative) value
// found there.
struct Placed {
    size_t offset;
    int width;
    int32_t value;
};

void ExpectPlaced(const Bytes& form, std::initializer_list<Placed> fields) {
    for (const Placed& field : fields) {
        // The offset is the only label a field has, so it is put into the failure message.
        SCOPED_TRACE(field.offset);
        uint32_t value = 0;
        for (int byte = 0; byte < field.width; ++byte)
            value |= static_cast<uint32_t>(form.at(field.offset + static_cast<size_t>(byte))) << (8 * byte);
        EXPECT_EQ(value, static_cast<uint32_t>(field.value));
    }
}

TEST(EstabStoredForm, FieldsOfATemplateLieInTheirOrder) {
    CPtr<EstabForce> force = new EstabForce;
    // The fields get small running numbers, and CKepFloat::FromRaw puts them in unscaled. The
    // table below can therefore name the same number for fractions and whole figures alike.
    force->SetFigures({.branch = 1,
                       .echelon = 2,
                       .combatClass = 3,
                       .targetClass = 0,
                       .storedFigure = 4,
                       .fullStock = 5,
                       .fullTallies = {6, 7, 8, 9},
                       .storedValue = 10,
                       .combatPower = 11,
                       .combatValue2 = 12,
                       .combatValue3 = 13,
                       .engagementValue = 14,
                       .movementClass = 4,
                       .speeds = {CKepFloat::FromRaw(15), CKepFloat::FromRaw(16)},
                       .deploymentTimes = {KSDuration(17), KSDuration(18), KSDuration(19), KSDuration(20)},
                       .personnel = 21,
                       .basicsHolding = CKepFloat::FromRaw(22),
                       .storedFactor = CKepFloat::FromRaw(23),
                       .fuelHolding = CKepFloat::FromRaw(24),
                       .staffCapacity = 25,
                       .staffCost = 26,
                       .unreadFigure = 27,
                       .offeredFigure = 28});
    EstabFireValueRow row;
    // Only the first soft and the last hard value are set, which is enough to fix both ends of the
    // row. A row takes 38 bytes: eight soft and eight hard values of 2, then 2 and 4 for
    // bombardment. Row 0 fills 73 to 110, so row 1 starts at 111 and its last hard value lies at
    // 111 + 16 + 14 = 141.
    row.soft[0] = 29;
    row.hard[7] = 30;
    row.bombardValue = 31;
    row.bombardRange = 32;
    force->SetFireValues(1, row);
    // The capabilities begin at 186 with 19 bytes each. The next field lies at 699, and (699 -
    // 186) / 19 leaves room for 27 records, so a new task type would move every later field and
    // the total size.
    const Bytes form = StoredForm(*force);
    ASSERT_EQ(form.size(), 755u);
    // After the two empty texts (8 bytes) and the icon (29 bytes).
    ExpectPlaced(form, {{37, 1, 1},   {38, 1, 2},   {39, 1, 3},   {40, 1, 0},   {41, 4, 0},   {45, 4, 0},
                        {49, 4, 4},   {53, 4, 5},   {57, 4, 6},   {69, 4, 9},   {111, 2, 29}, {141, 2, 30},
                        {143, 2, 31}, {145, 4, 32}, {149, 4, 10}, {153, 2, 11}, {155, 2, 12}, {157, 2, 13},
                        {159, 2, 14}, {161, 1, 4},  {162, 4, 15}, {166, 4, 16}, {170, 4, 17}, {182, 4, 20},
                        {186, 1, 1},  {187, 1, 0},  {699, 4, 21}, {703, 4, 22}, {707, 4, 23}, {711, 4, 24},
                        {715, 4, 0},  {719, 4, 0},  {723, 4, 25}, {727, 4, 26}, {731, 4, 27}, {735, 4, 0},
                        {747, 4, 0},  {751, 4, 28}});
}

TEST(EstabStoredForm, FieldsOfEquipmentLieInTheirOrder) {
    CPtr<EstabWeapon> weapon = new EstabWeapon;
    weapon->SetFigures({.crew = 3, .reliability = CKepFloat::FromRaw(4)});
    weapon->SetWeaponFigures({.weaponType = 5,
                              .weaponCode2 = 6,
                              .weaponCode3 = 7,
                              .weaponValue1 = 8,
                              .weaponValue2 = 9,
                              .mustDeployToFire = 1});
    EstabFireEntry entry;
    entry.fireType = 4;
    entry.minimumRange = 10;
    entry.ratesOfFire = {CKepFloat::FromRaw(11), CKepFloat::FromRaw(12), CKepFloat::FromRaw(13)};
    entry.burstRadius = 14;
    entry.shellWeight = CKepFloat::FromRaw(15);
    // Filling the last of the six steps fixes the length of an entry: 29 bytes come before the
    // steps and each step takes 12, so this one starts at 29 + 5 * 12 = 89 and the entry ends at
    // 101.
    entry.steps[5] = {16, CKepFloat::FromRaw(17), CKepFloat::FromRaw(18)};
    weapon->SetFireEntry(kFireSmoke, entry);
    const Bytes form = StoredForm(*weapon);
    ASSERT_EQ(form.size(), 561u);
    // Texts 8, image 4, second text 4, size 16, then crew, reliability and the sub-equipment count.
    const size_t smoke = 55 + 4 * 101;
    // The five entries run from 55 to 559, and the deploy flag follows them as the last byte, at
    // 560, although it is set together with the figures stored ahead of the entries. The 4096 at
    // offset 16 is the default width of 1, since fractions are stored in units of 1/4096.
    ExpectPlaced(form, {{16, 4, 4096},       {32, 4, 3},          {36, 4, 4},          {44, 1, 5},
                        {45, 1, 6},          {46, 1, 7},          {47, 4, 8},          {51, 4, 9},
                        {55, 1, 0},          {55 + 101, 1, 1},    {smoke, 1, 4},       {smoke + 1, 4, 0},
                        {smoke + 5, 4, 10},  {smoke + 9, 4, 11},  {smoke + 17, 4, 13}, {smoke + 21, 4, 14},
                        {smoke + 25, 4, 15}, {smoke + 89, 4, 16}, {smoke + 93, 4, 17}, {smoke + 97, 4, 18},
                        {560, 1, 1}});

    CPtr<EstabVehicle> vehicle = new EstabVehicle;
    // Where a field is an array, only its first and last elements are set. Their distance proves
    // the length: speeds at 53 and 65 and armour at 115 and 127 are four values of four bytes
    // each.
    vehicle->SetVehicleFigures({.vehicleType = 7,
                                .vehicleValue1 = 1,
                                .speeds = {CKepFloat::FromRaw(2), {}, {}, CKepFloat::FromRaw(3)},
                                .troopCapacity = 4,
                                .vehicleValue11 = CKepFloat::FromRaw(5),
                                .hasTurret = 1,
                                .openTop = 1,
                                .vehicleValue12 = 6,
                                .armour = {CKepFloat::FromRaw(7), {}, {}, CKepFloat::FromRaw(8)}});
    const Bytes vehicleForm = StoredForm(*vehicle);
    ASSERT_EQ(vehicleForm.size(), 131u);
    ExpectPlaced(vehicleForm, {{44, 1, 7},
                               {45, 4, 1},
                               {53, 4, 2},
                               {65, 4, 3},
                               {93, 4, 4},
                               {105, 4, 5},
                               {109, 1, 1},
                               {110, 1, 1},
                               {111, 4, 6},
                               {115, 4, 7},
                               {127, 4, 8}});

    CPtr<EstabRadio> radio = new EstabRadio;
    // These are the defaults of a new radio, behind the same 44 bytes of common equipment fields
    // as in the weapon and the vehicle. The last figure is 30 in units of 1/4096.
    ExpectPlaced(StoredForm(*radio), {{44, 1, 1}, {45, 1, 1}, {46, 4, 5000}, {50, 4, 30 * 4096}});
}

TEST(EstabStoredForm, AmmunitionIsItsTwoTextsAndTwoValues) {
    CPtr<EstabAmmo> ammo = new EstabAmmo;
    ammo->SetName("AP");
    ammo->SetFigures({.ammoValue = 7, .ammoTypeCode = 3});
    // Nothing stands between the texts and the values: the form is 6 + 4 + 8 = 18 bytes, with no
    // image, size or count as equipment has.
    EXPECT_EQ(StoredForm(*ammo), Concat({Text("AP"), Text(""), kepbytes::Words({7, 3})}));
}

TEST(EstabStoredForm, FormationEffectsInterleaveTheQuadrantRows) {
    CPtr<EstabFormationEffects> effects = new EstabFormationEffects;
    Bytes expected = {11};
    // In units of 1/4096 these words are 0.5, 5 and 5.
    kepbytes::Append(expected, kepbytes::Words({2048, 20480, 20480}));
    // The object holds two arrays of factors and one of flags, but the file takes them by row:
    // first factor, second factor, then the flag byte. Four rows of 9 bytes after the leading 13
    // make the 49 bytes of a new object. Writing one array after another would keep that size and
    // still be wrong.
    for (int row = 0; row < 4; ++row) {
        kepbytes::Append(expected, kepbytes::Words({0, 0}));
        expected.push_back(1);
    }
    EXPECT_EQ(StoredForm(*effects), expected);
}

TEST(EstabStoredForm, RecordsOfANewTemplate) {
    CPtr<EstabForce> force = new EstabForce;
    // The record is copied because StoredForm takes an object it may change.
    EstabCapability fire = *force->GetCapability(kTaskFire);
    // The bytes are the allowed flag, the fire task's number 11 as both doctrine types, and two
    // empty 16-bit masks. The words are the two completion rates of 1.0 and a ready time of zero.
    EXPECT_EQ(StoredForm(fire), Concat({{1, 11, 11, 0, 0, 0, 0}, kepbytes::Words({4096, 4096, 0})}));
    EstabForceIcon icon = force->GetIcon();
    // Four colours of three 16-bit channels make the 24 zero bytes. Among the single bytes after
    // them are the default marking glyph 7 and symbol glyph 22.
    EXPECT_EQ(StoredForm(icon), Concat({Bytes(24, 0), {7, 0, 22, 14, 0}}));
    // A colour goes as three 16-bit channels, each byte doubled.
    icon.fillColour = KSColor(0x56, 0x34, 0x12);
    const Bytes form = StoredForm(icon);
    EXPECT_EQ(Bytes(form.begin(), form.begin() + 6), (Bytes{0x56, 0x56, 0x34, 0x34, 0x12, 0x12}));
}

TEST(EstabStoredForm, QuantityLineIsTheReferenceThenTheQuantity) {
    CKepDatabase database;
    auto* force = AddSample<EstabForce>(database, "Section");
    EstabAssForce line(force, 3);
    // A reference that names an object takes two words, the class ID and the object ID.
    EXPECT_EQ(StoredForm(line), kepbytes::Words({EstabForce::kClassID, force->GetObjectID(), 3}));
    EstabAssForce empty(nullptr, -2);
    // A null reference is a single zero word with no object ID behind it, so this line is four
    // bytes shorter than the one above. A reader has to look at the class ID before it knows where
    // the quantity is.
    EXPECT_EQ(StoredForm(empty), kepbytes::Words({0, -2}));
}

TEST(EstabStoredForm, RanksAreStoredInOrderAndNoneAsACountOfZero) {
    CPtr<EstabService> service = new EstabService;
    Bytes form = StoredForm(*service);
    // The ranks close the stored form of a service, so its tail can be compared without knowing
    // the offset of the list.
    EXPECT_EQ(Bytes(form.end() - 4, form.end()), kepbytes::Words({0}));
    service->AddRank({"Major", "Maj"});
    service->AddRank({"Colonel", ""});
    form = StoredForm(*service);
    const Bytes ranks = Concat({kepbytes::Words({2}), Text("Major"), Text("Maj"), Text("Colonel"), Text("")});
    // The tail is as long as the expected bytes: the count of 2, then both texts of each rank in
    // the order they were added. The size is cast to a signed type before it is taken from the
    // iterator.
    EXPECT_EQ(Bytes(form.end() - static_cast<long>(ranks.size()), form.end()), ranks);
}

// The establishment has one layout for every data version of the file.
TEST(EstabStoredForm, EveryFieldReadsBackWhateverTheDataVersion) {
    TempDir folder;
    CKepDatabase database;
    FillEveryField(database);
    for (int32_t dataVersion : {48, 3}) {
        SCOPED_TRACE(dataVersion);
        // Every pass opens a new, empty database on a file of its own, so what the first data
        // version read back cannot stand in for the second.
        CKepDatabase reopened;
        SaveAndReopen(database, folder.File("every-field-" + std::to_string(dataVersion) + ".cre"), reopened,
                      dataVersion);
        // The version asked for must come back from the file. Without this check both passes could
        // run on the same version and the comparison would prove less.
        EXPECT_EQ(reopened.GetDataVersion(), dataVersion);
        ExpectSameObjects(database, reopened);
    }
}
