/*
 * Checks which faults the validator reports as errors, which refuse a file, and which as warnings,
 * which let it open. Most tests build objects in one database, save it to a temporary file and
 * open that file through a validator bound to a second database, so the checks see what was read
 * back and not what was built. Others overwrite words or bytes of a saved file to imitate damage.
 * The messages are matched by fragments of their text, so a change of wording in the validator
 * shows up here.
 */
#include "data/estab/EstabValidator.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabRadio.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepDatabase.h"
#include "tests/fixtures/DatabaseFileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TraceCapture.h"
#include "tools/sample/SampleEstablishment.h"
#include "tools/sample/SampleObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Members are destroyed in reverse order of declaration, so the validator goes before the database
// it refers to, and the folder goes after the databases.
class EstabValidation : public testing::Test {
protected:
    // Writes the database to a file and opens the file with the validator.
    bool WriteAndOpen() {
        // The return value is the validator's verdict alone; a failed save is reported as its own
        // test failure.
        const std::string path = folder.File("Checked.cre");
        EXPECT_TRUE(database.SaveAs(path, 48, 128));
        return validator.Open(path);
    }

    // Matches any part of a message, so a short fragment can be met by a message about another
    // object. The tests add the object's name where that matters.
    static bool Mentions(const std::vector<std::string>& messages, const std::string& text) {
        return std::any_of(messages.begin(), messages.end(), [&text](const std::string& message) {
            return message.find(text) != std::string::npos;
        });
    }

    ::testing::AssertionResult HasError(const std::string& text) const {
        return Has(validator.GetErrors(), text);
    }
    ::testing::AssertionResult HasWarning(const std::string& text) const {
        return Has(validator.GetWarnings(), text);
    }

    // Returns an assertion result instead of a bool, so that a failure lists the messages that
    // were actually given.
    static ::testing::AssertionResult Has(const std::vector<std::string>& messages, const std::string& text) {
        if (Mentions(messages, text))
            return ::testing::AssertionSuccess();
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "no message mentions \"" << text << "\"; the messages are:";
        for (const std::string& message : messages)
            failure << "\n  " << message;
        return failure;
    }

    TraceCapture trace;
    TempDir folder;
    // Objects of another file, numbered past everything the checked one holds, stand for those it
    // lacks; it outlives the checked file's objects, which refer to them.
    CKepDatabase elsewhere;
    // The objects are built and saved here, then read back into the next database, which starts
    // empty.
    CKepDatabase database;
    CKepDatabase checked;
    EstabValidator validator{checked};
};
} // namespace

// A reference to an object the file does not hold reads as not set, so such a file still opens.
TEST_F(EstabValidation, MissingObjectsAreWarnedOfAndTakenAsNotSet) {
    // The loop stops when the next number is 101. With low numbers, a missing object could share
    // its number with one that the saved file does hold.
    while (elsewhere.GetNextObjectID() <= 100)
        AddSample<EstabNation>(elsewhere, "Placeholder");
    auto* side = AddSample<EstabSide>(database, "Axis");
    auto* nation = AddSample<EstabNation>(elsewhere, "North");
    side->AddNation(nation);
    // The other file outlives this one, so its nation must not keep a reference into it.
    const struct LetGoOfSide {
        // Adding the nation to the side also set its side link. The destructor clears that link
        // when the test ends, even if an assertion returns early, and so before the fixture
        // destroys the side.
        EstabNation* nation;
        ~LetGoOfSide() { nation->SetSide(nullptr); }
    } letGo{nation};
    auto* service = AddSample<EstabService>(elsewhere, "Army");
    auto* rifle = AddSample<EstabWeapon>(elsewhere, "Rifle");
    auto* ball = AddSample<EstabAmmo>(elsewhere, "Ball");
    auto* radio = AddSample<EstabRadio>(elsewhere, "Radio");
    // The gun itself is stored in the file but its ammunition is not, so the missing reference
    // sits inside a fire entry.
    EstabFireEntry entry;
    entry.ammo = ball;
    auto* gun = AddSample<EstabWeapon>(database, "Gun");
    gun->SetFireEntry(kFireBombard, entry);
    auto* force = AddSample<EstabForce>(database, "Rifle Section");
    force->SetService(service);
    force->SetEquipmentQuantity(rifle, 9);
    force->SetEquipmentQuantity(gun, 1);
    force->SetAmmoQuantity(ball, 1350);
    force->SetRadio1(radio);

    // Missing references give warnings only, so the file still opens.
    EXPECT_TRUE(WriteAndOpen());
    EXPECT_TRUE(validator.GetErrors().empty());
    EXPECT_TRUE(HasWarning("EstabSide 1 \"Axis\": nation 1 names nothing of its kind in the file"));
    EXPECT_TRUE(HasWarning("\"Rifle Section\": service names nothing"));
    EXPECT_TRUE(HasWarning(
        "\"Rifle Section\": equipment 1 line names nothing of its kind in the file and is ignored"));
    EXPECT_TRUE(HasWarning("\"Rifle Section\": ammunition 1 line names nothing"));
    EXPECT_TRUE(HasWarning("\"Rifle Section\": radio 1 names nothing"));
    EXPECT_TRUE(HasWarning("\"Gun\": fire entry \"Bombard\" ammunition names nothing"));
    EXPECT_TRUE(HasWarning("No formation effects for \"Left  Echelon\""));

    // Numbers survive saving, so the number of the built force finds its copy in the checked
    // database.
    auto* read = dynamic_cast<EstabForce*>(checked.LoadByID(EstabForce::kClassID, force->GetObjectID()));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetService(), nullptr);
    EXPECT_EQ(read->GetRadio(0), nullptr);
    EXPECT_EQ(read->GetEquipment()[0].item.Get(), nullptr);
    // The ammunition line and the gun's fire entry have both lost their ammunition, so a bare
    // comparison of the two would match. Ammunition that is not set must still count no users.
    EXPECT_EQ(read->CountAmmoUsers(read->GetAmmo()[0].item.Get()), 0);
}

TEST_F(EstabValidation, CodesOutsideTheirTablesAreErrors) {
    auto* force = AddSample<EstabForce>(database, "Odd");
    // Each of these codes is one past the end of its table: branch 4, for example, where 0 to 3
    // are valid. That pins the upper limit exactly. Figures not named here keep their defaults.
    force->SetFigures({.branch = 4, .echelon = 9, .combatClass = 6, .targetClass = 3, .movementClass = 9});
    EstabForceIcon icon;
    icon.unitType = 20;
    force->SetIcon(icon);
    EstabCapability capability;
    capability.taskDoctrineType = 27;
    force->SetCapability(kTaskAttack, capability);
    auto* weapon = AddSample<EstabWeapon>(database, "Odd Gun");
    weapon->SetWeaponFigures({.weaponType = 6});
    EstabFireEntry entry;
    entry.fireType = 5;
    weapon->SetFireEntry(kFireSmoke, entry);
    auto* vehicle = AddSample<EstabVehicle>(database, "Odd Car");
    // This value lies far outside the table, unlike the others, which miss by one.
    vehicle->SetVehicleFigures({.vehicleType = 255});

    EXPECT_FALSE(WriteAndOpen());
    EXPECT_TRUE(HasError("EstabForce 1 \"Odd\": branch 4 is outside 0-3"));
    EXPECT_TRUE(HasError("echelon 9 is outside 0-8"));
    EXPECT_TRUE(HasError("combat class 6 is outside 0-5"));
    EXPECT_TRUE(HasError("target class 3 is outside 0-2"));
    EXPECT_TRUE(HasError("movement class 9 is outside 0-8"));
    EXPECT_TRUE(HasError("unit type 20 is outside 0-19"));
    EXPECT_TRUE(HasError("capability for \"Attack\": task doctrine type 27 is outside 0-26"));
    EXPECT_TRUE(HasError("\"Odd Gun\": weapon type 6 is outside 0-5"));
    EXPECT_TRUE(HasError("\"Odd Gun\": fire entry \"Smoke\" fire type 5 is outside 0-4"));
    EXPECT_TRUE(HasError("\"Odd Car\": vehicle type 255 is outside 0-10"));
    // One error for each bad code and no more, so the values left at their defaults must pass the
    // check.
    EXPECT_EQ(validator.GetErrors().size(), 10u);
}

TEST_F(EstabValidation, NegativeCountsAreErrors) {
    auto* rifle = AddSample<EstabWeapon>(database, "Rifle");
    rifle->SetFigures({.crew = -1});
    auto* truck = AddSample<EstabVehicle>(database, "Truck");
    truck->SetVehicleFigures({.troopCapacity = -16});
    truck->SetSubEquipmentQuantity(rifle, -2);
    auto* force = AddSample<EstabForce>(database, "Section");
    // Only the last of the four tallies is negative, so a check that stopped after the first would
    // miss it.
    force->SetFigures({.fullStock = -5, .fullTallies = {0, 0, 0, -9}, .personnel = -10});
    force->SetEquipmentQuantity(rifle, -9);

    EXPECT_FALSE(WriteAndOpen());
    EXPECT_TRUE(HasError("\"Rifle\": crew is negative (-1)"));
    EXPECT_TRUE(HasError("\"Truck\": troop capacity is negative (-16)"));
    EXPECT_TRUE(HasError("\"Truck\": sub-equipment 1 line has the negative quantity -2"));
    EXPECT_TRUE(HasError("\"Section\": personnel is negative (-10)"));
    EXPECT_TRUE(HasError("\"Section\": full stock is negative (-5)"));
    EXPECT_TRUE(HasError("\"Section\": full-strength tally is negative (-9)"));
    EXPECT_TRUE(HasError("\"Section\": equipment 1 line has the negative quantity -9"));
}

TEST_F(EstabValidation, ATemplateThatContainsItselfIsAnError) {
    auto* company = AddSample<EstabForce>(database, "Company");
    auto* platoon = AddSample<EstabForce>(database, "Platoon");
    auto* section = AddSample<EstabForce>(database, "Section");
    // Company, platoon and section form a ring of three, so each of them contains itself only
    // through the other two.
    company->SetSubForceQuantity(platoon, 3);
    platoon->SetSubForceQuantity(section, 3);
    section->SetSubForceQuantity(company, 1);
    auto* loner = AddSample<EstabForce>(database, "Loner");
    // The shortest ring: a force that lists itself.
    loner->SetSubForceQuantity(loner, 1);
    auto* battalion = AddSample<EstabForce>(database, "Battalion");
    // Battalion leads into the ring but is not part of it. The search must end there all the same,
    // and must not blame the battalion.
    battalion->SetSubForceQuantity(company, 2);

    EXPECT_FALSE(WriteAndOpen());
    for (const char* name : {"\"Company\"", "\"Platoon\"", "\"Section\"", "\"Loner\""})
        EXPECT_TRUE(HasError(std::string(name) + ": contains itself through its sub-forces"));
    EXPECT_FALSE(Mentions(validator.GetErrors(), "Battalion"));
}

TEST_F(EstabValidation, FormationEffectsOfAnUnknownTypeAreIgnored) {
    // Types 0 to 10 each get a record. Types 11 and 12 get none and yet cause no warning, so the
    // record of type 13 accounts for the only one.
    for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13}) {
        auto* effects = new EstabFormationEffects;
        effects->SetFigures({.formationType = type});
        database.Add(effects);
    }
    EXPECT_TRUE(WriteAndOpen());
    ASSERT_EQ(validator.GetWarnings().size(), 1u);
    EXPECT_TRUE(HasWarning("formation type 13 has no place among 0-12 and is ignored"));
}

TEST_F(EstabValidation, AnOverlongTextMakesTheObjectUnreadable) {
    AddSample<EstabAmmo>(database, "Ball");
    const std::string path = folder.File("Long.cre");
    ASSERT_TRUE(database.SaveAs(path, 48, 128));
    // Confirms that the first node is the ammunition object before its bytes are changed, so a
    // change of file layout fails here and not in a misleading way below.
    ASSERT_EQ(kepbytes::NodeHeader(kepbytes::ReadFileBytes(path), 0),
              (std::vector<int32_t>{EstabAmmo::kClassID, 1, -1, 0}));
    // The first word of the data is the length of the first text, which now claims 70000 bytes.
    kepbytes::PatchWord(path, kepbytes::NodeDataOffset(0), 70000);
    EXPECT_FALSE(validator.Open(path));
    EXPECT_TRUE(HasError("EstabAmmo 1 cannot be read: Database is corrupt"));
}

TEST_F(EstabValidation, ACountBeyondTheStoredBytesMakesTheObjectUnreadable) {
    AddSample<EstabSide>(database, "");
    const std::string path = folder.File("Count.cre");
    ASSERT_TRUE(database.SaveAs(path, 48, 128));
    // Stops the test if the first node is not the side, since the offset below fits only the data
    // of a side.
    ASSERT_EQ(kepbytes::NodeHeader(kepbytes::ReadFileBytes(path), 0)[0], EstabSide::kClassID);
    // After the two empty texts comes the count of nations.
    kepbytes::PatchWord(path, kepbytes::NodeDataOffset(0) + 8, 0x10000000);
    EXPECT_FALSE(validator.Open(path));
    EXPECT_TRUE(HasError("EstabSide 1 cannot be read"));
}

TEST_F(EstabValidation, AFileThatIsNoDatabaseIsRefused) {
    const std::string path = folder.File("Notes.cre");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before the validator opens it.
    std::ofstream(path) << "not an establishment";
    EXPECT_FALSE(validator.Open(path));
    EXPECT_TRUE(HasError("Cannot open " + path + " as a database file"));
}

// Whatever a damaged byte turns into, opening the file ends with a verdict.
TEST_F(EstabValidation, DamagedSampleFilesGiveAVerdict) {
    const std::string original = folder.File("Sample.cre");
    ASSERT_TRUE(WriteSampleEstablishment(original));
    const std::vector<uint8_t> bytes = kepbytes::ReadFileBytes(original);
    int refused = 0;
    // The steps of 331 bytes sample the file from offset 32 on, at 32, 363, 694 and so forth,
    // which keeps the number of files to open small.
    for (size_t offset = 32; offset < bytes.size(); offset += 331) {
        std::vector<uint8_t> damaged = bytes;
        // Exclusive-or with a value other than zero always changes the byte, so no round tests an
        // undamaged file.
        damaged[offset] ^= 0xA5;
        const std::string path = folder.File("Damaged.cre");
        kepbytes::WriteFileBytes(path, damaged);
        // A new database and validator for each round keep objects and messages of one damaged
        // file out of the next. This database hides the fixture's member of the same name.
        CKepDatabase database;
        EstabValidator damagedCheck(database);
        if (!damagedCheck.Open(path)) {
            ++refused;
            // A refusal has to come with a reason. A file that opens is fine too, as a changed
            // byte may still form a valid value.
            EXPECT_FALSE(damagedCheck.GetErrors().empty());
        }
    }
    // Guards against a loop that damages nothing of importance and so proves nothing.
    EXPECT_GT(refused, 0);
}
