#include "ai/planning/ForceRatios.h"
#include "ai/planning/PressureFactor.h"
#include "data/estab/EstabCodes.h"
#include "data/estab/EstabFireValueRow.h"
#include "data/estab/EstabVehicle.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ScenUnitHoldings.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {
// A force in the middle of the open ground, cell (10, 10), and the planners' grid of its side.
class CellChoiceTest : public ::testing::Test, public IntelFixture {
protected:
    CellChoiceTest() {
        Play();
        force = AddSideForce(Own(), AddFiringTemplate(10), kCentre);
        KSRandom::Seed(7);
    }

    ScenSideIntel& Planner() { return Own().GetPlannerIntel(); }

    // Every cell of the block around (10, 10) but those given holds enemy strength.
    void CrowdBlockBut(const std::vector<GridLoc>& free, uint32_t strength) {
        for (int32_t x = 9; x <= 11; ++x)
            for (int32_t y = 9; y <= 11; ++y)
                if (std::find(free.begin(), free.end(), GridLoc(x, y)) == free.end())
                    Planner().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(x, y), strength);
    }

    GridLoc Choose(int32_t range, bool excludeCentre, int32_t minDist = 0,
                   const KSPoint<int32_t>& centre = kNullLocation) {
        GridLoc out(-1, -1);
        Planner().ChooseCell(out, range, *force, nullptr, excludeCentre, minDist, centre, true);
        return out;
    }

    const KSPoint<int32_t> kCentre = CellCentre(10, 10);
    ScenRealForce* force = nullptr;
};

// Two cells of equal lowest price are each chosen about half the time; the dearer cells never.
TEST_F(CellChoiceTest, EqualCheapestCellsAreDrawnAlike) {
    const GridLoc west(9, 10);
    const GridLoc east(11, 10);
    CrowdBlockBut({west, east}, 50);
    std::map<int32_t, int32_t> chosen;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        KSRandom::Seed(seed);
        const GridLoc cell = Choose(0, true);
        ++chosen[cell.GetY() * 100 + cell.GetX()];
    }
    ASSERT_EQ(chosen.size(), 2U);
    EXPECT_GT(chosen[1009], 150);
    EXPECT_GT(chosen[1011], 150);
}

// With the centre excluded and no minimum distance, the minimum becomes one cell: from the middle of
// the centre cell all eight neighbours stay admissible, from its corner the diagonal neighbour
// there lies too near. A range below a cell without exclusion looks at the centre cell alone.
TEST_F(CellChoiceTest, TheCentreCellsNeighboursFollowTheMinimumDistance) {
    CrowdBlockBut({GridLoc(9, 9)}, 50);
    EXPECT_EQ(Choose(0, true), GridLoc(9, 9));
    const KSPoint<int32_t> corner{3010, 3010};
    const GridLoc fromCorner = Choose(0, true, 0, corner);
    EXPECT_NE(fromCorner, GridLoc(9, 9));
    EXPECT_NE(fromCorner, GridLoc(10, 10));
    Planner().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(9, 9), 1000);
    EXPECT_EQ(Choose(100, false), GridLoc(10, 10));
}

// Cells nearer the force's superior than the force itself cost half.
TEST_F(CellChoiceTest, CellsTowardsTheSuperiorCostHalf) {
    CrowdBlockBut({}, 100);
    ScenRealForce* superior = AddSideForce(Own(), AddFiringTemplate(10), CellCentre(15, 10));
    force->SetSuperior(superior);
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        KSRandom::Seed(seed);
        EXPECT_EQ(Choose(0, true).GetX(), 11);
    }
}

// Under fire the cells towards the pressure are left out and the way back is cheapest: the
// neighbour straight away from the fire, priced 3.25 times its strength of 100, beats the centre
// cell at its full 400.
TEST_F(CellChoiceTest, AForceUnderFireFallsBackAwayFromThePressure) {
    CrowdBlockBut({}, 100);
    Planner().AddAt(ScenSideIntel::kEnemyTotal, GridLoc(10, 10), 400);
    for (int32_t octant = 0; octant < 8; ++octant) {
        ScenRealForce* pressed = AddSideForce(Own(), AddFiringTemplate(10), kCentre);
        pressed->AddIncomingFireByDirection(octant, 50);
        // Two cells 22.5 degrees either side of the way back may price alike.
        std::vector<GridLoc> away;
        CKepFloat lowest = CKepFloat(1000);
        for (int32_t x = 9; x <= 11; ++x)
            for (int32_t y = 9; y <= 11; ++y) {
                const GridLoc cell(x, y);
                const CKepFloat cost =
                    GetPressureFactorAt(cell.GetCentre(), kCentre, octant) * CKepFloat(100);
                if (cell == GridLoc(10, 10) || cost > lowest)
                    continue;
                if (cost < lowest)
                    away.clear();
                lowest = cost;
                away.push_back(cell);
            }
        GridLoc out;
        Planner().ChooseCell(out, 300, *pressed, nullptr, false, 0, kNullLocation, true);
        EXPECT_NE(std::find(away.begin(), away.end(), out), away.end()) << octant;
    }
}

// No admissible cell gives the centre's cell, even when it was excluded; a grid without cells
// answers it too.
TEST_F(CellChoiceTest, WithoutAnAdmissibleCellTheCentresCellIsTheAnswer) {
    EXPECT_EQ(Choose(0, true, 5000), GridLoc(10, 10));
    Planner().SetSize(0, 0);
    EXPECT_EQ(Choose(3000, true), GridLoc(10, 10));
}

// The power of the enemy fire on a force, by its target class. Armour per AFV 20 (200 over ten
// tanks); the armoured companies hold 100 and 120 men, the mixed one ten tanks and ten lorries.
class PowerEstimateTest : public CellChoiceTest {
protected:
    ScenRealForce* AddVehicleForce(int32_t targetClass, int32_t men, int32_t tanks, int32_t lorries,
                                   int32_t estabTanks = 10) {
        EstabForce::Figures figures;
        figures.personnel = men;
        figures.combatPower = 200;
        figures.fullTallies = {estabTanks, 0, 0, 0};
        figures.targetClass = targetClass;
        ScenRealForce* vehicles = AddSideForce(Own(), AddTemplate(figures), kCentre);
        vehicles->AddEquipment(ScenUnitEquipment(AddVehicle(kVehicleTank), tanks));
        vehicles->AddEquipment(ScenUnitEquipment(AddVehicle(kVehicleTruck), lorries));
        vehicles->ComputeStrengths();
        return vehicles;
    }

    void SetLayers(const GridLoc& cell, uint32_t personnelFire, uint32_t armourFire) {
        Planner().AddAt(ScenSideIntel::kReachFireA, cell, personnelFire);
        Planner().AddAt(ScenSideIntel::kReachFireB, cell, armourFire);
        Planner().AddAt(ScenSideIntel::kEnemyFireA, cell, personnelFire);
        Planner().AddAt(ScenSideIntel::kEnemyFireB, cell, armourFire);
    }
};

TEST_F(PowerEstimateTest, ArmourLostToTheEnemysFireCountsItsMen) {
    const KSPoint<int32_t> away = CellCentre(12, 10);
    SetLayers(GridLoc(10, 10), 7, 100);
    SetLayers(GridLoc(12, 10), 7, 400);
    ScenRealForce* tanks = AddVehicleForce(kTargetHard, 100, 10, 0);
    ScenRealForce* mixed = AddVehicleForce(kTargetMixed, 120, 10, 10);
    ScenRealForce* lorries = AddVehicleForce(kTargetHard, 100, 0, 10);
    ScenRealForce* infantry = AddVehicleForce(kTargetSoft, 100, 0, 0);
    mixed->SetCount(80);
    struct Case {
        const char* what;
        ScenRealForce* force;
        KSPoint<int32_t> at;
        int32_t combat;
        int32_t enemy;
    };
    for (const Case& c : {
             // 100 / 20 = 5 tanks of ten men; 400 / 20 = 20 tanks, held to the ten there are.
             Case{"hard here", tanks, kCentre, 50, 50},
             Case{"hard, more than it has", tanks, away, 100, 200},
             // Six men a vehicle where it stands; elsewhere the 40 men it lacks over 20 vehicles
             // plus the fire at personnel.
             Case{"mixed here", mixed, kCentre, 30, 30},
             Case{"mixed away", mixed, away, 10 * 40 / 20 + 7, 20 * 40 / 20 + 7},
             Case{"hard without AFVs", lorries, kCentre, 7, 7},
             Case{"soft", infantry, away, 7, 7},
         }) {
        EXPECT_EQ(EstimateCombatPowerAt(c.at, *c.force), c.combat) << c.what;
        EXPECT_EQ(EstimateEnemyPowerAt(c.at, *c.force), c.enemy) << c.what;
    }
}
} // namespace

namespace {
// A template without tanks gives its armour no share per vehicle: any anti-armour fire at all
// takes every tank the force holds, and none takes none.
TEST_F(PowerEstimateTest, ArmourWithoutAShareToAVehicleIsLostWholeToAnyFire) {
    SetLayers(GridLoc(10, 10), 7, 100);
    ScenRealForce* tanks = AddVehicleForce(kTargetHard, 100, 10, 0, 0);
    tanks->SetAfvRatio(CKepFloat(1));
    ASSERT_EQ(tanks->GetArmourPerAfv(), CKepFloat());
    ASSERT_NE(tanks->GetStrengthA(), 0);
    EXPECT_EQ(EstimateCombatPowerAt(kCentre, *tanks), 100);
    EXPECT_EQ(EstimateEnemyPowerAt(kCentre, *tanks), 100);
    EXPECT_EQ(EstimateCombatPowerAt(CellCentre(12, 10), *tanks), 0);
}
} // namespace

namespace {
// The fire on a force per man, a force under 100 men counted as 100, times the ground's cover.
TEST_F(PowerEstimateTest, TheThreatIsThePowerPerManOfAtLeastAHundred) {
    SetLayers(GridLoc(10, 10), 7, 0);
    ScenRealForce* small = AddVehicleForce(kTargetSoft, 50, 0, 0);
    ScenRealForce* large = AddVehicleForce(kTargetSoft, 200, 0, 0);
    const CKepFloat cover = GetRoot().GetTerrainTable()->GetTerrainFactor(0, kCentre, small->GetDeployment(),
                                                                          small->GetFormation());
    EXPECT_EQ(EstimateThreatAt(kCentre, *small), CKepFloat(7) * cover / CKepFloat(100));
    EXPECT_EQ(EstimateThreatAt(kCentre, *large), CKepFloat(7) * cover / CKepFloat(200));
    SetLayers(GridLoc(10, 10), 1000, 0);
    EXPECT_EQ(EstimateThreatAt(kCentre, *large), CKepFloat(1));
}

// A firer whose anti-personnel fire is 50, 40, 30, 20, 10 in the bands 0, 100, 250, 500 and
// 1000 m, against soft enemy records at the distances; the gap leaves out the two footprints.
class RangeEffectTest : public PowerEstimateTest {
protected:
    ScenRealForce* AddFirer(const std::array<int16_t, kRangeBandCount>& soft) {
        EstabForce::Figures figures;
        figures.personnel = 100;
        EstabForce* estab = AddTemplate(figures);
        EstabFireValueRow row;
        row.soft = soft;
        estab->SetFireValues(0, row);
        ScenRealForce* firer = AddSideForce(Own(), estab, kCentre);
        firer->SetCohesion(CKepFloat(1));
        firer->SetMorale(CKepFloat(1));
        firer->SetDeployment(0);
        return firer;
    }

    ScenIntelEnemyForce* RecordAt(int32_t distance) {
        ScenRealForce* enemy = AddVehicleForce(kTargetSoft, 100, 0, 0);
        enemy->SetLocation({kCentre.GetX() + distance, kCentre.GetY()});
        ScenIntelEnemyForce* record = AddRecord(enemy);
        return record;
    }
};

TEST_F(RangeEffectTest, TheFireAtTheGapIsWeighedAgainstTheFireAtAHundredMetres) {
    ScenRealForce* firer = AddFirer({50, 40, 30, 20, 10, 0, 0, 0});
    struct Case {
        int32_t distance;
        CKepFloat effect;
    };
    for (const Case& c :
         {Case{1100, CKepFloat::FromRaw(1024)}, Case{50, CKepFloat::FromRaw(5120)}, Case{2000, CKepFloat()}})
        EXPECT_EQ(GetRangeEffectAgainst(*firer, *RecordAt(c.distance)), c.effect) << c.distance;
}

// No fire at 100 m but some in contact would divide by nothing: the contact fire counts whole.
TEST_F(RangeEffectTest, FireInContactWithoutFireAtAHundredMetresCountsWhole) {
    ScenRealForce* firer = AddFirer({50, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(GetRangeEffectAgainst(*firer, *RecordAt(50)), CKepFloat(1));
    EXPECT_EQ(GetRangeEffectAgainst(*firer, *RecordAt(600)), CKepFloat());
}
} // namespace
