/*
 * Tests how a force turns its equipment lines into lists of firing weapons, bombardment passes,
 * exposed vehicles and crew slots, and how random losses take items away again. Shares are
 * fixed-point values with 4096 as one, and a fractional count is rounded up when a random draw
 * falls below its fraction. The tests therefore either set the next draw or choose quantities that
 * come out whole. They also count draws, since an extra or a missing one would shift all later
 * results from the same generator. Losses are checked on the force's lines and on the tally of the
 * enemy side.
 */
#include "data/estab/EstabVehicle.h"
#include "data/estab/EstabWeapon.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenCombatLists.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/ScenarioFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// Builds weapons, vehicles and forces in a scenario fixture for the tests below. Forces start
// deployed and at average quality, so a test states only what differs from that.
class CombatListsTest : public ::testing::Test {
protected:
    // A weapon with a range in each fire mode 1 (vehicles), 2 (personnel) and 3 (bombardment)
    // that is given one.
    EstabWeapon* AddWeapon(int32_t type, std::array<int32_t, 3> ranges, bool mustDeploy = false,
                           int32_t gunClass = 0) {
        // A range of 0 means the weapon has none in that mode, which keeps it out of the lists for
        // that mode. The ranges are indexed from 0 while the modes count from 1.
        auto* weapon = fixture.AddEstab<EstabWeapon>();
        weapon->SetWeaponFigures({.weaponType = type,
                                  .weaponCode3 = gunClass,
                                  .mustDeployToFire = static_cast<uint8_t>(mustDeploy)});
        for (int32_t mode = 1; mode <= 3; ++mode) {
            // The entry is copied, changed and set again, so whatever else it holds stays as it
            // was.
            EstabFireEntry entry = weapon->GetFireEntry(mode);
            entry.steps[0].range = ranges[static_cast<size_t>(mode - 1)];
            weapon->SetFireEntry(mode, entry);
        }
        return weapon;
    }

    template <class Item>
    static Item* WithCrew(Item* item, int32_t crew) {
        // Only the crew is named, so the other figures in the record passed have their defaults.
        // Returning the item lets a call be nested inside Hold.
        item->SetFigures({.crew = crew});
        return item;
    }

    // A deployed force of the combat class, with every quality rating at the value.
    ScenRealForce* AddForce(int32_t combatClass = kCombatLine, CKepFloat rating = kFixedHalf) {
        EstabForce::Figures figures;
        figures.combatClass = combatClass;
        ScenRealForce* force = fixture.AddForce(fixture.AddTemplate(figures), 100);
        // The three ratings are multiplied together in the quality share, so one value for all of
        // them gives a cube: 0.9 three times is 0.729.
        force->SetCohesion(rating);
        force->SetTraining(rating);
        force->SetExperience(rating);
        force->SetDeployment(kDeploymentDeployed);
        return force;
    }

    // Adds a new line on each call, even for an item the force already holds, so two calls with
    // one rifle give two lines.
    static void Hold(ScenRealForce& force, EstabEquipment* item, int32_t quantity) {
        force.AddEquipment(ScenUnitEquipment(item, quantity));
    }

    // The firing list at full share, the bombardment list and the weapons collected for a mode.
    struct WeaponLists {
        std::vector<FiringWeaponLine> firing;
        std::vector<WeaponEffect> bombard;
        std::vector<WeaponQuantity> collected;
    };
    // No draw is set before these calls, so this suits only quantities whose result is the same
    // for any draw, such as whole counts at full quality or empty lines.
    static WeaponLists ListWeapons(const ScenRealForce& force, int32_t collectMode = kFireBombard) {
        WeaponLists lists;
        force.BuildFiringWeaponList(lists.firing, kFixedOne);
        force.BuildBombardWeaponList(lists.bombard);
        force.CollectWeapons(collectMode, lists.collected);
        return lists;
    }

    // Adds up the weapons, not the lines: one item may fill several lines, for instance when it is
    // held directly and also carried by a truck.
    static int32_t Count(const std::vector<FiringWeaponLine>& list) {
        int32_t count = 0;
        for (const FiringWeaponLine& line : list)
            count += line.count;
        return count;
    }

    // This must stay declared before the rifle, whose initialiser calls AddWeapon and so needs a
    // constructed fixture.
    ScenarioFixture fixture;
    RandomDraws draws;
    EstabWeapon* rifle = AddWeapon(kWeaponSmallArm, {0, 400, 0});
};
} // namespace

// Quality 0.9 three times is 2985 (about 0.729): ten rifles make 7.29, so 7 fire, or 8 when the
// draw falls below the fraction 1178.
TEST_F(CombatListsTest, TenRiflesOfAverageTroopsFireSevenOrEight) {
    ScenRealForce* force = AddForce();
    Hold(*force, rifle, 10);
    // 10 times 2985 is 29850, which is 7 times 4096 with 1178 left over. 1177 is the last draw
    // that rounds up and 1178 the first that does not.
    for (const auto& [draw, firing] : {std::pair{1177, 8}, std::pair{1178, 7}}) {
        std::vector<FiringWeaponLine> list;
        RandomDraws::SetNextDraw(draw);
        draws.ResetCount();
        force->BuildFiringWeaponList(list, kFixedOne);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].weapon.Get(), rifle);
        EXPECT_EQ(list[0].count, firing) << draw;
        EXPECT_EQ(list[0].shotsUsed, CKepFloat());
        EXPECT_EQ(list[0].vehicleRange, 0);
        EXPECT_EQ(list[0].personnelRange, 400);
        EXPECT_EQ(draws.GetCount(), 1);
    }
}

// At full quality the count is exactly 10 with a fraction of 0, and no draw falls below 0. The
// draw is spent all the same, so the generator advances alike for whole and fractional counts.
TEST_F(CombatListsTest, TheBestTroopsFireEveryWeaponAndStillDraw) {
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    Hold(*force, rifle, 10);
    std::vector<FiringWeaponLine> list;
    force->BuildFiringWeaponList(list, kFixedOne);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].count, 10);
    EXPECT_EQ(draws.GetCount(), 1);
}

// Undeployed, the six mortars that must deploy are 1.2 ready: 2 when the draw falls below 818, else
// 1. A line force fires none of them unless it assaults, and then half.
TEST_F(CombatListsTest, UndeployedMortarsFireOnlyInTheAssault) {
    EstabWeapon* mortar = AddWeapon(kWeaponMortar, {0, 2000, 0}, true);
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    Hold(*force, mortar, 6);
    force->SetDeployment(kDeploymentUndeployed);
    RandomDraws::SetNextDraw(817);
    // The ready share is 819 of 4096, and 6 times 819 is 4914, one whole mortar and a fraction of
    // 818.
    EXPECT_EQ(force->GetWeaponsReadyToFire(*mortar, 6), 2);
    RandomDraws::SetNextDraw(818);
    EXPECT_EQ(force->GetWeaponsReadyToFire(*mortar, 6), 1);

    std::vector<FiringWeaponLine> list;
    draws.ResetCount();
    force->BuildFiringWeaponList(list, kFixedOne);
    EXPECT_TRUE(list.empty());
    // Two draws are spent although nothing is listed: a count that comes to nothing does not skip
    // its rounding.
    EXPECT_EQ(draws.GetCount(), 2);

    force->SetCurrentTask(fixture.AddTask(kTaskAssault, force));
    // Two ready at half the share is exactly one.
    RandomDraws::SetNextDraw(817);
    // The draw of 817 makes two mortars ready. With 818 only one would be, and half of one would
    // then hang on the second draw, which is not set here.
    force->BuildFiringWeaponList(list, kFixedOne);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].count, 1);
}

// Of 4096 weapons exactly the share's raw value is ready, whatever the draw.
TEST_F(CombatListsTest, ReadyWeaponsFollowTheWeaponTypeAndDeployment) {
    // One row gives a weapon, the deployment of the force and the number ready out of 4096. The
    // gun class matters only in the gun rows, where class 1 is readier than class 0: 1024 against
    // 614 undeployed, 2048 against 1024 taking cover.
    struct Case {
        int32_t type;
        int32_t gunClass;
        int32_t deployment;
        int32_t ready;
    };
    // The values are shares times 4096, rounded to the nearest: 0.2 gives 819, 0.15 gives 614 and
    // 0.3 gives 1229. Small arms are ready in full even when undeployed and marked as having to
    // deploy.
    const Case cases[] = {
        {kWeaponMortar, 0, kDeploymentUndeployed, 819},
        {kWeaponMortar, 0, kDeploymentTakingCover, 1638},
        {kWeaponGun, 1, kDeploymentUndeployed, 1024},
        {kWeaponGun, 1, kDeploymentTakingCover, 2048},
        {kWeaponGun, 0, kDeploymentUndeployed, 614},
        {kWeaponGun, 0, kDeploymentTakingCover, 1024},
        {kWeaponRocketLauncher, 0, kDeploymentUndeployed, 614},
        {kWeaponRocketLauncher, 0, kDeploymentTakingCover, 1229},
        {kWeaponSmallArm, 0, kDeploymentUndeployed, 4096},
        {kWeaponMortar, 0, kDeploymentDeployed, 4096},
    };
    ScenRealForce* force = AddForce();
    for (const Case& test : cases) {
        EstabWeapon* weapon = AddWeapon(test.type, {0, 1000, 0}, true, test.gunClass);
        force->SetDeployment(test.deployment);
        draws.ResetCount();
        EXPECT_EQ(force->GetWeaponsReadyToFire(*weapon, 4096), test.ready)
            << test.type << " " << test.deployment;
        // A weapon that is ready in full bypasses the rounding and takes no draw, unlike a whole
        // count in the firing list, which does take one.
        const bool scaled = test.ready != 4096;
        EXPECT_EQ(draws.GetCount(), scaled ? 1 : 0);
    }
    // A weapon that need not deploy is ready in full.
    force->SetDeployment(kDeploymentUndeployed);
    EXPECT_EQ(force->GetWeaponsReadyToFire(*AddWeapon(kWeaponMortar, {0, 1000, 0}), 20), 20);
}

// The weapon left out is a small arm, which the test above finds ready in full even when
// undeployed. Its absence here thus points to a rule for support forces and not to a reduced ready
// share.
TEST_F(CombatListsTest, ASupportForceTakingCoverFiresOnlyWhatNeedNotDeploy) {
    ScenRealForce* force = AddForce(kCombatSupport, kFixedOne);
    force->SetDeployment(kDeploymentTakingCover);
    Hold(*force, AddWeapon(kWeaponSmallArm, {0, 300, 0}, true), 10);
    Hold(*force, rifle, 10);
    std::vector<FiringWeaponLine> list;
    force->BuildFiringWeaponList(list, kFixedOne);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].weapon.Get(), rifle);
    EXPECT_EQ(list[0].count, 10);
}

// The firing list drops a line with no weapons, while the other two lists keep it with a count of
// 0. Code that reads those two must therefore cope with a zero.
TEST_F(CombatListsTest, AnEmptyLineFiresNothingButIsListedForBombardmentAndCollection) {
    EstabWeapon* howitzer = AddWeapon(kWeaponGun, {0, 3000, 9000});
    ScenRealForce* force = AddForce();
    Hold(*force, howitzer, 0);
    const WeaponLists lists = ListWeapons(*force);
    EXPECT_TRUE(lists.firing.empty());
    ASSERT_EQ(lists.bombard.size(), 1u);
    EXPECT_EQ(lists.bombard[0].weapon.Get(), howitzer);
    EXPECT_EQ(lists.bombard[0].passes, 0);
    ASSERT_EQ(lists.collected.size(), 1u);
    EXPECT_EQ(lists.collected[0].quantity, 0);
    // The howitzer has no range against vehicles, so collecting for that mode leaves it out
    // altogether instead of listing it with 0.
    EXPECT_TRUE(ListWeapons(*force, kFireAntiArmour).collected.empty());
}

// Four carriers of one gun each: the fire and the bombardment count up to four guns, the collection
// lists the gun once per carrier entry with the entry's own quantity.
TEST_F(CombatListsTest, CarriedWeaponsCountForEveryCarrier) {
    EstabWeapon* gun = AddWeapon(kWeaponGun, {1500, 1500, 8000});
    EstabVehicle* carrier = fixture.AddVehicle(kVehicleSelfPropelledArtillery);
    carrier->SetSubEquipmentQuantity(gun, 1);
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    Hold(*force, carrier, 4);
    const WeaponLists lists = ListWeapons(*force);
    ASSERT_EQ(lists.firing.size(), 1u);
    EXPECT_EQ(lists.firing[0].count, 4);
    EXPECT_EQ(lists.firing[0].vehicleRange, 1500);
    ASSERT_EQ(lists.bombard.size(), 1u);
    EXPECT_EQ(lists.bombard[0].passes, 4);
    ASSERT_EQ(lists.collected.size(), 1u);
    EXPECT_EQ(lists.collected[0].weapon.Get(), gun);
    // This is the one gun of the carrier's own entry, not the four that the force has. Adding up
    // collected quantities does not give the number of weapons in the force.
    EXPECT_EQ(lists.collected[0].quantity, 1);
}

// Every count that goes through the rounding draws once, also a whole one; the collection draws
// nothing.
TEST_F(CombatListsTest, EachListDrawsOncePerRoundedCount) {
    EstabWeapon* gun = AddWeapon(kWeaponGun, {1500, 1500, 8000});
    EstabVehicle* truck = fixture.AddVehicle(kVehicleTruck);
    truck->SetSubEquipmentQuantity(gun, 1);
    truck->SetSubEquipmentQuantity(rifle, 2);
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    Hold(*force, rifle, 10);
    Hold(*force, truck, 4);
    Hold(*force, fixture.AddVehicle(kVehicleTank), 3);
    // Runs one list builder and returns the draws it took, with the count started afresh so that
    // the builders do not add to each other.
    const auto drawsOf = [&](const auto& build) {
        draws.ResetCount();
        build();
        return draws.GetCount();
    };
    std::vector<FiringWeaponLine> firing;
    std::vector<WeaponEffect> bombard;
    std::vector<WeaponQuantity> collected;
    std::vector<SingleVehicle> vehicles;
    // The three draws are for the ten rifles held directly, the four guns on the trucks and the
    // eight rifles on the trucks. The tanks carry nothing and take no draw.
    EXPECT_EQ(drawsOf([&] { force->BuildFiringWeaponList(firing, kFixedOne); }), 3);
    EXPECT_EQ(Count(firing), 10 + 4 + 8);
    // Only the gun has a bombardment range, so the rifles cost no draw here.
    EXPECT_EQ(drawsOf([&] { force->BuildBombardWeaponList(bombard); }), 1);
    EXPECT_EQ(drawsOf([&] { force->CollectWeapons(kFireAntiPersonnel, collected); }), 0);
    EXPECT_EQ(collected.size(), 3u);
    // Trucks are not combat vehicles, so just the tank line is rounded. The next list takes all
    // vehicles and rounds both the truck line and the tank line.
    EXPECT_EQ(drawsOf([&] { force->ListExposedVehicles(vehicles, kFixedOne); }), 1);
    EXPECT_EQ(drawsOf([&] { force->ListVehiclesOfKind(ScenRealForce::kAllVehicles, vehicles); }), 2);
}

// Average troops bombard with 2985 (about 0.729) of their weapons: four make 2.915.
TEST_F(CombatListsTest, BombardmentPassesAreScaledByQuality) {
    ScenRealForce* force = AddForce();
    Hold(*force, AddWeapon(kWeaponGun, {0, 0, 9000}), 4);
    // 4 times 2985 is 11940, which is 2 times 4096 with 3748 left over, so 3747 still rounds up to
    // a third pass.
    for (const auto& [draw, passes] : {std::pair{3747, 3}, std::pair{3748, 2}}) {
        std::vector<WeaponEffect> list;
        RandomDraws::SetNextDraw(draw);
        force->BuildBombardWeaponList(list);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].passes, passes) << draw;
    }
}

// The best troops expose 0.8 cubed of their vehicles, 2097 raw: ten tanks make 5.12.
TEST_F(CombatListsTest, ExposedVehiclesAreTheCombatVehiclesScaledByQuality) {
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    EstabVehicle* tank = fixture.AddVehicle(kVehicleTank);
    Hold(*force, tank, 10);
    Hold(*force, fixture.AddVehicle(kVehicleTruck), 10);
    // 10 times 2097 is 20970, which is 5 times 4096 with 490 left over. The ten trucks add neither
    // vehicles nor a draw.
    for (const auto& [draw, exposed] : {std::pair{489, 6}, std::pair{490, 5}}) {
        std::vector<SingleVehicle> list;
        RandomDraws::SetNextDraw(draw);
        draws.ResetCount();
        force->ListExposedVehicles(list, kFixedOne);
        ASSERT_EQ(list.size(), static_cast<size_t>(exposed)) << draw;
        EXPECT_EQ(list[0].vehicle.Get(), tank);
        EXPECT_EQ(list[0].destroyed, 0);
        EXPECT_EQ(draws.GetCount(), 1);
    }
}

// The tank line takes its draw although tanks are not soft vehicles and do not appear, while the
// rifle line takes none. All three cars are listed despite the average ratings, so this list is
// not scaled by quality.
TEST_F(CombatListsTest, VehiclesOfAKindDrawOncePerVehicleLine) {
    ScenRealForce* force = AddForce();
    EstabVehicle* car = fixture.AddVehicle(kVehicleCar);
    Hold(*force, car, 3);
    Hold(*force, fixture.AddVehicle(kVehicleTank), 2);
    Hold(*force, rifle, 30);
    std::vector<SingleVehicle> list;
    force->ListVehiclesOfKind(ScenRealForce::kSoftVehicles, list);
    ASSERT_EQ(list.size(), 3u);
    for (const SingleVehicle& vehicle : list)
        EXPECT_EQ(vehicle.vehicle.Get(), car);
    EXPECT_EQ(draws.GetCount(), 2);
}

// Half the crew is rounded down, so a gun with five men has two slots, and a crew of 0 or 1 still
// gives one. Slot numbers start again at 0 for the second gun, which keeps its hits apart from
// those of the first. The tanks give no slots at all.
TEST_F(CombatListsTest, CrewSlotsAreOnePerTwoMenAndAtLeastOnePerItem) {
    ScenRealForce* force = AddForce();
    EstabEquipment* gun = WithCrew(AddWeapon(kWeaponGun, {0, 1000, 0}), 5);
    EstabEquipment* radio = WithCrew(rifle, 0);
    EstabEquipment* truck = WithCrew(fixture.AddVehicle(kVehicleTruck), 1);
    Hold(*force, gun, 2);
    Hold(*force, WithCrew(fixture.AddVehicle(kVehicleTank), 4), 3);
    Hold(*force, radio, 1);
    Hold(*force, truck, 1);
    std::vector<CrewSlot> slots;
    force->ListCrewSlots(slots);
    const std::vector<std::pair<EstabEquipment*, int32_t>> expected = {{gun, 0}, {gun, 1},   {gun, 0},
                                                                       {gun, 1}, {radio, 0}, {truck, 0}};
    ASSERT_EQ(slots.size(), expected.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].item.Get(), expected[i].first) << i;
        EXPECT_EQ(slots[i].slot, expected[i].second) << i;
        EXPECT_EQ(slots[i].hit, 0);
    }
}

// Adds two opposing sides and a force on one of them. Losses of the force are tallied on its
// enemy, so the side, its enemy and the force's side must all be set before losses are applied.
class EquipmentLossTest : public CombatListsTest {
protected:
    void SetUp() override {
        auto* side = fixture.Add<ScenSide>();
        enemy = fixture.Add<ScenSide>();
        side->SetEnemySide(enemy);
        force = AddForce();
        force->SetSide(side);
    }

    // With n slots a draw r hits slot floor(r (n + 1)) - 1, slot 0 also below 1 / (n + 1).
    static int32_t SlotOf(int32_t draw, int32_t slots) { return std::max(draw * (slots + 1) / 4096 - 1, 0); }

    // Sets the generator so that the draws hit these slots of so many.
    void HitSlots(std::vector<int32_t> hits, int32_t slots) {
        // With four slots a draw up to 1638 hits slot 0, up to 2457 slot 1, up to 3276 slot 2 and
        // above that slot 3, so slot 0 is twice as likely as the others. The search finds a
        // generator state whose successive draws land on the wanted slots. A failed assertion here
        // leaves just this helper, not the test that called it.
        ASSERT_TRUE(draws.SetFirstStateWhoseDraws(static_cast<int32_t>(hits.size()), [&](const auto& found) {
            for (size_t i = 0; i < hits.size(); ++i)
                if (SlotOf(found[i], slots) != hits[i])
                    return false;
            return true;
        }));
        // Starts the count afresh, so that a test sees only the draws of the losses themselves.
        draws.ResetCount();
    }

    ScenSide* enemy = nullptr;
    ScenRealForce* force = nullptr;
};

// Two guns of crew 4, two slots each: 0 and 1 are the first gun, 2 and 3 the second.
TEST_F(EquipmentLossTest, BothSlotsOfOneItemLoseOneItem) {
    EstabEquipment* gun = WithCrew(AddWeapon(kWeaponGun, {0, 1000, 0}), 4);
    Hold(*force, gun, 2);
    HitSlots({0, 1}, 4);
    // Each hit uses up the item's crew of four men, so eight men make two hits. Both fall on the
    // first gun, which is lost once and tallied once.
    force->ApplyRandomEquipmentLosses(8);
    EXPECT_EQ(draws.GetCount(), 2);
    EXPECT_EQ(force->GetEquipmentQuantity(gun), 1);
    EXPECT_EQ(enemy->GetLossCount(ScenSide::kLossIndirectFire), 1);
}

TEST_F(EquipmentLossTest, SlotsOfTwoItemsLoseTwoItems) {
    EstabEquipment* gun = WithCrew(AddWeapon(kWeaponGun, {0, 1000, 0}), 4);
    Hold(*force, gun, 2);
    HitSlots({1, 2}, 4);
    const int32_t changes = force->GetChangeCounter();
    // Five men still make two hits: the first uses up four, and the one man left over is enough
    // for a second.
    force->ApplyRandomEquipmentLosses(5);
    EXPECT_EQ(force->GetEquipmentQuantity(gun), 0);
    EXPECT_EQ(enemy->GetLossCount(ScenSide::kLossIndirectFire), 2);
    EXPECT_GT(force->GetChangeCounter(), changes);
}

// The tanks give no crew slots, so ten men lost find nothing to hit. After the rifles are added
// there are slots but no men lost. Neither case may touch the generator.
TEST_F(EquipmentLossTest, NoMenLostOrNoSlotsLoseNothing) {
    Hold(*force, fixture.AddVehicle(kVehicleTank), 3);
    force->ApplyRandomEquipmentLosses(10);
    Hold(*force, rifle, 3);
    force->ApplyRandomEquipmentLosses(0);
    EXPECT_EQ(draws.GetCount(), 0);
    EXPECT_EQ(force->GetEquipmentQuantity(rifle), 3);
}

// Items without crew take one man's share each, so the hits end after as many draws as men lost.
TEST_F(EquipmentLossTest, ItemsWithoutCrewStillEndTheHits) {
    Hold(*force, WithCrew(rifle, 0), 50);
    force->ApplyRandomEquipmentLosses(3);
    EXPECT_EQ(draws.GetCount(), 3);
    // Three hits may fall on the same rifle, which is then lost once, so between one and three of
    // the fifty go.
    EXPECT_GE(force->GetEquipmentQuantity(rifle), 47);
    EXPECT_LE(force->GetEquipmentQuantity(rifle), 49);
}

// A second line of an item loses from itself, not from the first line of the item, and the force
// counts the change.
TEST_F(EquipmentLossTest, AnItemIsLostFromTheLineItsSlotCameFrom) {
    // A crew of two gives one slot per rifle, so slot 0 belongs to the first line and slot 1 to
    // the second. Two men lost make exactly one hit.
    WithCrew(rifle, 2);
    Hold(*force, rifle, 1);
    Hold(*force, rifle, 1);
    HitSlots({1}, 2);
    const int32_t changes = force->GetChangeCounter();
    force->ApplyRandomEquipmentLosses(2);
    EXPECT_EQ(force->GetEquipment()[0].quantity, 1);
    EXPECT_EQ(force->GetEquipment()[1].quantity, 0);
    EXPECT_GT(force->GetChangeCounter(), changes) << "a save keeps the loss";
    // A rifle is not an indirect-fire weapon, so its loss leaves this tally alone.
    EXPECT_EQ(enemy->GetLossCount(ScenSide::kLossIndirectFire), 0);
}

// A damaged file's negative quantity holds nothing: no slots, no fire, nothing collected above 0.
TEST_F(CombatListsTest, NegativeQuantitiesCountAsNone) {
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    EstabWeapon* howitzer = AddWeapon(kWeaponGun, {0, 3000, 9000});
    Hold(*force, howitzer, -5);
    Hold(*force, fixture.AddVehicle(kVehicleTank), -2);
    const WeaponLists lists = ListWeapons(*force);
    EXPECT_TRUE(lists.firing.empty());
    ASSERT_EQ(lists.bombard.size(), 1u);
    EXPECT_EQ(lists.bombard[0].passes, 0);
    ASSERT_EQ(lists.collected.size(), 1u);
    EXPECT_EQ(lists.collected[0].quantity, 0);
    std::vector<SingleVehicle> vehicles;
    force->ListExposedVehicles(vehicles, kFixedOne);
    force->ListVehiclesOfKind(ScenRealForce::kAllVehicles, vehicles);
    EXPECT_TRUE(vehicles.empty());
    std::vector<CrewSlot> slots;
    force->ListCrewSlots(slots);
    EXPECT_TRUE(slots.empty());
    force->ApplyRandomEquipmentLosses(10);
    // The lists read the negative quantity as none but do not repair it: the stored value stays as
    // it was.
    EXPECT_EQ(force->GetEquipmentQuantity(howitzer), -5);
}

// An establishment damaged so that an item carries itself still gives its lists: the item is not
// descended into again.
TEST_F(CombatListsTest, AnItemCarryingItselfIsNotDescendedIntoAgain) {
    EstabVehicle* carrier = fixture.AddVehicle(kVehicleTruck);
    carrier->SetSubEquipmentQuantity(carrier, 1);
    carrier->SetSubEquipmentQuantity(rifle, 2);
    ScenRealForce* force = AddForce(kCombatLine, kFixedOne);
    Hold(*force, carrier, 3);
    std::vector<FiringWeaponLine> firing;
    force->BuildFiringWeaponList(firing, kFixedOne);
    // Three trucks with two rifles each make six. Going down into the truck once more would count
    // further rifles, and going down without end would never return.
    EXPECT_EQ(Count(firing), 6);
}

// The same generator state gives the same lists and losses, draw for draw, and leaves the
// generator in the same state.
TEST_F(CombatListsTest, TheSameStateGivesTheSameListsAndLosses) {
    // The order of the calls is part of the result, since they all draw from one generator. The
    // final state is recorded too, so a differing number of draws shows up even when the lists
    // agree.
    const auto run = [&](ScenRealForce& force) {
        std::vector<FiringWeaponLine> firing;
        std::vector<WeaponEffect> bombard;
        std::vector<SingleVehicle> exposed;
        std::vector<SingleVehicle> ofKind;
        // A share that is not whole leaves fractions to round, so the counts really depend on the
        // draws.
        force.BuildFiringWeaponList(firing, CKepFloat::FromRaw(3000));
        force.BuildBombardWeaponList(bombard);
        force.ListExposedVehicles(exposed, kFixedHalf);
        force.ListVehiclesOfKind(ScenRealForce::kAllVehicles, ofKind);
        force.ApplyRandomEquipmentLosses(17);
        std::vector<int32_t> outcome = {Count(firing), static_cast<int32_t>(exposed.size()),
                                        static_cast<int32_t>(ofKind.size()), KSRandom::GetState()};
        for (const WeaponEffect& effect : bombard)
            outcome.push_back(effect.passes);
        for (const ScenUnitEquipment& line : force.GetEquipment())
            outcome.push_back(line.quantity);
        return outcome;
    };
    // Makes a new force with items of its own on each call. Two equal forces are needed because
    // the losses in the first run change the quantities that a second run would start from.
    const auto build = [&] {
        ScenRealForce* force = AddForce(kCombatLine, CKepFloat::FromRaw(1500));
        EstabVehicle* halfTrack = WithCrew(fixture.AddVehicle(kVehicleTruck), 2);
        Hold(*force, rifle, 37);
        Hold(*force, AddWeapon(kWeaponMortar, {0, 1800, 2500}, true), 5);
        Hold(*force, halfTrack, 6);
        Hold(*force, fixture.AddVehicle(kVehicleTank), 9);
        halfTrack->SetSubEquipmentQuantity(AddWeapon(kWeaponSmallArm, {300, 600, 0}), 2);
        force->SetDeployment(kDeploymentTakingCover);
        return force;
    };
    ScenRealForce* first = build();
    ScenRealForce* second = build();
    // The state is set again before the second run, since building the lists moves it on.
    KSRandom::SetState(4242);
    const std::vector<int32_t> once = run(*first);
    KSRandom::SetState(4242);
    EXPECT_EQ(run(*second), once);
}

// Combat vehicles count as vehicles; indirect-fire weapons, also those self-propelled artillery
// carries, count as guns; anything else counts nowhere, but every loss is a change.
TEST_F(EquipmentLossTest, TheSideCountsLossesByKind) {
    EstabWeapon* gun = AddWeapon(kWeaponGun, {0, 0, 9000});
    EstabVehicle* selfPropelled = fixture.AddVehicle(kVehicleSelfPropelledArtillery);
    selfPropelled->SetSubEquipmentQuantity(gun, 2);
    selfPropelled->SetSubEquipmentQuantity(rifle, 3);
    enemy->AddEquipmentLoss(fixture.AddVehicle(kVehicleTank), 2);
    enemy->AddEquipmentLoss(fixture.AddVehicle(kVehicleArmouredCar), 1);
    enemy->AddEquipmentLoss(selfPropelled, 3);
    enemy->AddEquipmentLoss(gun, 1);
    const int32_t changes = enemy->GetChangeCounter();
    enemy->AddEquipmentLoss(fixture.AddVehicle(kVehicleTruck), 4);
    enemy->AddEquipmentLoss(rifle, 5);
    // The counter goes up once per call and not per item: four trucks and five rifles add two.
    EXPECT_EQ(enemy->GetChangeCounter(), changes + 2);
    EXPECT_EQ(enemy->GetLossCount(ScenSide::kLossPersonnel), 0);
    // Two tanks and one armoured car. The self-propelled artillery is not counted here but through
    // the guns it carries.
    EXPECT_EQ(enemy->GetLossCount(ScenSide::kLossVehicles), 3);
    // Three vehicles with two guns each make six, and the gun lost by itself is the seventh. The
    // rifles they carry are not counted.
    EXPECT_EQ(enemy->GetLossCount(ScenSide::kLossIndirectFire), 7);
}
