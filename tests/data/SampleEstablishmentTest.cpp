/*
 * Checks that the sample establishment survives being saved, opens without complaints and is
 * consistent in itself. Each test gets a freshly built database from the fixture and walks its
 * objects by class through All, or picks one template through Force. The checks go from the file
 * as a whole down to sides, template sizes, tasks, weapons and ammunition. Expected names, counts
 * and figures are written out here, so a change to the sample data has to be matched in these
 * tests.
 */
#include "tools/sample/SampleEstablishment.h"
#include "data/estab/EstabAmmo.h"
#include "data/estab/EstabForce.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/estab/EstabLoops.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/estab/EstabValidator.h"
#include "data/estab/EstabWeapon.h"
#include "persistence/CKepDatabase.h"
#include "tests/data/EstabComparison.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
class SampleEstablishment : public testing::Test {
protected:
    void SetUp() override { BuildSampleEstablishment(database); }

    // The pointers refer to objects held by the database, so they must not outlive the fixture.
    // They keep the order in which ForEachStored visits the objects, and the tests on sides and
    // formation types compare that order too.
    template <class T>
    std::vector<T*> All(int32_t classID) {
        std::vector<T*> objects;
        ForEachStored<T>(&database, classID, [&objects](T& object) { objects.push_back(&object); });
        return objects;
    }

    // A template is known by its service and name together, so equal names in two services stay
    // apart. The first match is returned, or null when there is none; callers assert on that
    // before using it.
    EstabForce* Force(const std::string& service, const std::string& name) {
        for (EstabForce* force : All<EstabForce>(EstabForce::kClassID))
            if (force->GetName() == name && force->GetService()->GetName() == service)
                return force;
        return nullptr;
    }

    CKepDatabase database;
};
} // namespace

TEST_F(SampleEstablishment, ReadsBackFieldByFieldFromItsFile) {
    TempDir folder;
    // Declared after the folder and so destroyed before it, which ends the use of the file before
    // its directory goes.
    CKepDatabase reopened;
    SaveAndReopen(database, folder.File("Sample.cre"), reopened);
    ExpectSameObjects(database, reopened);
}

TEST_F(SampleEstablishment, ItsFileOpensWithoutErrorsOrWarnings) {
    TempDir folder;
    // Goes through the function that writes the file itself, not through the fixture's database,
    // so that path is covered as well.
    ASSERT_TRUE(WriteSampleEstablishment(folder.File("Sample.cre")));
    CKepDatabase reopened;
    EstabValidator validator(reopened);
    EXPECT_TRUE(validator.Open(folder.File("Sample.cre")));
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the messages.
    EXPECT_EQ(validator.GetErrors(), std::vector<std::string>{});
    EXPECT_EQ(validator.GetWarnings(), std::vector<std::string>{});
}

TEST_F(SampleEstablishment, TwoSidesOfNationsAndServicesWithRanks) {
    std::vector<std::string> sides;
    for (EstabSide* side : All<EstabSide>(EstabSide::kClassID)) {
        sides.push_back(side->GetName());
        for (const auto& nationLink : side->GetNations()) {
            const EstabNation* nation = nationLink.Get();
            ASSERT_NE(nation, nullptr);
            // Links are checked in both directions: the side lists the nation and the nation names
            // the side, and the same holds for nation and service below.
            EXPECT_EQ(nation->GetSide(), side);
            EXPECT_FALSE(nation->GetNationality().empty());
            for (const auto& serviceLink : nation->GetServices()) {
                EXPECT_EQ(serviceLink->GetNation(), nation);
                EXPECT_GE(serviceLink->GetRanks().size(), 9u);
                EXPECT_FALSE(serviceLink->GetForces().empty());
            }
        }
    }
    EXPECT_EQ(sides, (std::vector<std::string>{"Axis", "Coalition"}));
    // The walk above sees only nations that a side links to; these counts come from the database
    // itself.
    EXPECT_EQ(database.GetObjectCount(EstabNation::kClassID), 3);
    EXPECT_EQ(database.GetObjectCount(EstabService::kClassID), 3);
}

// Infantry and armour from section to division, artillery to brigade, engineers and supply to
// battalion, headquarters of battalion, brigade and division.
TEST_F(SampleEstablishment, EveryServiceHasTemplatesFromSectionUp) {
    // Echelon numbers fall as formations grow: 8 is a section, 5 a battalion, 4 a brigade and 3 a
    // division.
    const std::set<int32_t> toDivision = {3, 4, 5, 6, 7, 8};
    // Service name, then unit type, then the echelons found. Sets fold together templates that
    // share all three.
    std::map<std::string, std::map<int32_t, std::set<int32_t>>> echelons;
    for (EstabForce* force : All<EstabForce>(EstabForce::kClassID))
        echelons[force->GetService()->GetName()][force->GetIcon().unitType].insert(
            force->GetFigures().echelon);
    for (const char* service : {"Drovanian Army", "Mirelund Army", "Aubrian Army"}) {
        SCOPED_TRACE(service);
        // Indexing creates a missing entry, so an absent service or unit type shows up as an empty
        // set and fails the comparison instead of breaking the test.
        auto& byUnit = echelons[service];
        EXPECT_EQ(byUnit[kUnitInfantry], toDivision);
        EXPECT_EQ(byUnit[kUnitArtillery], (std::set<int32_t>{4, 5, 6, 7, 8}));
        EXPECT_EQ(byUnit[kUnitEngineer], (std::set<int32_t>{5, 6, 7, 8}));
        EXPECT_EQ(byUnit[kUnitBase], (std::set<int32_t>{5, 6, 7, 8}));
        EXPECT_EQ(byUnit[kUnitHQ], (std::set<int32_t>{3, 4, 5}));
        EXPECT_EQ(byUnit[kUnitMortar], (std::set<int32_t>{7}));
    }
    // Armour is looked up for these two services only.
    EXPECT_EQ(echelons["Drovanian Army"][kUnitArmoured], toDivision);
    EXPECT_EQ(echelons["Aubrian Army"][kUnitArmoured], toDivision);
}

// Each template is made of smaller ones (a headquarters is of its formation's echelon) and holds at
// least what they hold.
TEST_F(SampleEstablishment, TemplatesAddUpFromTheirSubForces) {
    for (EstabForce* force : All<EstabForce>(EstabForce::kClassID)) {
        SCOPED_TRACE(force->GetName());
        int32_t personnel = 0;
        for (const EstabAssForce& line : force->GetSubForces()) {
            const EstabForce* sub = line.item.Get();
            ASSERT_NE(sub, nullptr);
            // Known by its symbol: an artillery headquarters is of its guns' class.
            const bool headquarters = sub->GetIcon().unitType == kUnitHQ;
            // A larger number is a smaller formation, so a part must be at least one higher than
            // the whole. A battalion (5) may hold companies (6) but no second battalion, while its
            // headquarters may also be 5.
            EXPECT_GE(sub->GetFigures().echelon, force->GetFigures().echelon + (headquarters ? 0 : 1));
            // Personnel are summed over all lines, each multiplied by how often the part occurs;
            // equipment is compared line by line.
            personnel += sub->GetFigures().personnel * line.quantity;
            for (const EstabUnitEquipment& item : sub->GetEquipment())
                EXPECT_GE(force->GetEquipmentQuantity(item.item.Get()), item.quantity * line.quantity);
        }
        // A template without parts has a sum of 0 and passes here, so the next check is what
        // demands people in it.
        EXPECT_GE(force->GetFigures().personnel, personnel);
        EXPECT_GT(force->GetFigures().personnel, 0);
    }
}

TEST_F(SampleEstablishment, CapabilitiesGiveFormationsForEveryAllowedTask) {
    for (EstabForce* force : All<EstabForce>(EstabForce::kClassID)) {
        SCOPED_TRACE(force->GetName());
        EXPECT_EQ(force->GetCapability(kTaskMove)->allowed, 1);
        for (int32_t taskType = 0; taskType < kTaskTypeCount; ++taskType) {
            const EstabCapability& capability = *force->GetCapability(taskType);
            // Task types that remain only as placeholders must not be allowed. Other types may be
            // allowed or not, but an allowed one needs at least one formation to start with.
            const bool retired =
                std::string(kTaskTypeNames[taskType]).starts_with("Dummy") || taskType == kTaskBlank;
            if (retired) {
                EXPECT_EQ(capability.allowed, 0) << kTaskTypeNames[taskType];
            }
            if (capability.allowed) {
                EXPECT_NE(capability.firstFormations, 0) << kTaskTypeNames[taskType];
            }
        }
    }
}

TEST_F(SampleEstablishment, WeaponsFireTheirAmmunitionOverAscendingRangeSteps) {
    // Counted so that the test cannot pass merely because empty entries were skipped.
    int32_t entries = 0;
    for (EstabWeapon* weapon : All<EstabWeapon>(EstabWeapon::kClassID)) {
        for (int32_t fireType = 0; fireType < EstabWeapon::kFireEntryCount; ++fireType) {
            const EstabFireEntry& entry = weapon->GetFireEntry(fireType);
            // An entry without ammunition is an unused fire type. A link that is set must also
            // lead to an object, which the check on Get covers.
            if (entry.ammo.IsNull())
                continue;
            ++entries;
            SCOPED_TRACE(weapon->GetName() + " " + kFireTypeNames[fireType]);
            EXPECT_NE(entry.ammo.Get(), nullptr);
            // A first range above 0, with each later one strictly greater, keeps all the steps
            // positive and free of duplicates.
            EXPECT_GT(entry.steps[0].range, 0);
            for (size_t step = 1; step < entry.steps.size(); ++step)
                EXPECT_GT(entry.steps[step].range, entry.steps[step - 1].range);
        }
    }
    // Per side: rifle 1, machine gun 2, mortar 2, anti-tank gun 2, field gun 4, tank gun 2.
    EXPECT_EQ(entries, 2 * 13);
}

TEST_F(SampleEstablishment, FormationEffectsForEachTypeOnce) {
    std::vector<int32_t> types;
    for (EstabFormationEffects* effects : All<EstabFormationEffects>(EstabFormationEffects::kClassID))
        types.push_back(effects->GetFormationType());
    // A list, not a set, so a type stored twice fails just as a missing one does.
    EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// A tank's machine guns count once per tank, whatever their number on it.
TEST_F(SampleEstablishment, TankGunsAndTheirMachineGunsUseTheirAmmunition) {
    const EstabForce* section = Force("Drovanian Army", "Tank Section");
    ASSERT_NE(section, nullptr);
    const EstabForce* company = Force("Drovanian Army", "Rifle Company");
    ASSERT_NE(company, nullptr);
    const EstabWeapon* rifle = nullptr;
    // The rifle is reached through the company's equipment. The cast gives null if the item is not
    // a weapon, so the assertion below covers both a missing rifle and one of the wrong kind.
    for (const EstabUnitEquipment& line : company->GetEquipment())
        if (line.item->GetName() == "Kessler M30 Rifle")
            rifle = dynamic_cast<const EstabWeapon*>(line.item.Get());
    ASSERT_NE(rifle, nullptr);
    // The ammunition is taken from the rifle, so the tank section's figures also show that its
    // machine guns share that same object.
    const EstabAmmo* ball = rifle->GetFireEntry(kFireAntiPersonnel).ammo.Get();
    EXPECT_EQ(section->CountAmmoUsers(ball), 2);
    // Rounds do multiply where users do not: two users here, but 10000 rounds.
    EXPECT_EQ(section->GetAmmoQuantity(ball), 2 * 2 * 2500);
    EXPECT_EQ(section->GetFigures().targetClass, kTargetHard);
    EXPECT_EQ(section->GetArmourPerAfv(), CKepFloat(12));
    // 90 + 12 + 11 makes 113 users in the company.
    EXPECT_EQ(company->CountAmmoUsers(ball), 3 * 3 * 10 + 3 * 4 + 11);
}
