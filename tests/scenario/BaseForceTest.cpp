/*
 * Exercises the state and the derived figures that a force on the map shares with its base class:
 * default values, rating limits, strength measures, fire value classes, bearings to other forces,
 * footprint and notifications. Most tests build a force from an establishment template, set its
 * ratios, and compare the results with figures worked out by hand in whole numbers or raw 20.12
 * units. Footprint tests first need formation effects, which are added to the establishment and
 * then taken over by the scenario. The last test puts the same kind of questions to an
 * intelligence record that knows nothing.
 */
#include "data/estab/EstabForceIcon.h"
#include "data/estab/EstabFormationEffects.h"
#include "data/map/MapLayerID.h"
#include "data/map/MapTerrainTable.h"
#include "foundation/FixedMath.h"
#include "foundation/GridLoc.h"
#include "scenario/forces/ScenIntelEnemyForce.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/EditorDocument.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tools/sample/MapSketch.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own scenario, so templates, formation effects and the fire value scale set by
// one test do not reach another.
class BaseForceTest : public ::testing::Test {
protected:
    // A template of 600 men with armour, fire values and a bombardment value in its deployed row.
    EstabForce* AddArmedTemplate(int32_t combatClass = kCombatLine) {
        // The figures are round so that a ratio shows directly in the result: half of 600 men, or
        // three quarters of a combat power of 200.
        EstabForce::Figures figures;
        figures.personnel = 600;
        figures.combatClass = combatClass;
        figures.combatPower = 200;
        figures.fullTallies = {10, 20, 4, 100};
        figures.combatValue2 = 50;
        figures.combatValue3 = 30;
        figures.engagementValue = 12;
        EstabForce* estab = fixture.AddTemplate(figures);
        EstabFireValueRow deployed;
        // Soft values fall from 40 to 12 and hard ones from 60 to 18 over the eight bands. Each
        // band has its own value, so an answer from the wrong band is noticed.
        for (int32_t band = 0; band < kRangeBandCount; ++band) {
            deployed.soft[static_cast<size_t>(band)] = static_cast<int16_t>(40 - 4 * band);
            deployed.hard[static_cast<size_t>(band)] = static_cast<int16_t>(60 - 6 * band);
        }
        deployed.bombardValue = 24;
        // Only row 1 is filled, which is why the tests ask for weapon values with 1 as their first
        // argument.
        estab->SetFireValues(1, deployed);
        return estab;
    }

    // Formation effects of a type whose frontage factor is given, in the establishment and the
    // scenario.
    void AddFormationEffects(int32_t type, CKepFloat frontageFactor, CKepFloat depthFactor = CKepFloat(1)) {
        // The figures are read first and only three of them replaced, so the others keep the
        // defaults of a new record.
        auto* effects = fixture.AddEstab<EstabFormationEffects>();
        EstabFormationEffects::Figures figures = effects->GetFigures();
        figures.formationType = type;
        figures.frontageFactor = frontageFactor;
        figures.depthFactor = depthFactor;
        effects->SetFigures(figures);
        // The scenario looks effects up in what it has taken over, so this must follow SetFigures.
        // Without it UpdateFootprint would find no effects and leave the footprint alone.
        fixture.GetRoot().TakeFormationEffects(fixture.GetEstablishment());
    }

    ScenarioFixture fixture;
};
} // namespace

TEST_F(BaseForceTest, NewForceHasTheDefaults) {
    const auto* force = fixture.Add<ScenRealForce>();
    EXPECT_EQ(force->GetMapStatus(), kMapStatusInactive);
    EXPECT_EQ(force->GetLocation(), kNullLocation);
    EXPECT_EQ(force->GetFrontage(), 300);
    EXPECT_EQ(force->GetDepth(), 300);
    EXPECT_EQ(force->GetDeployment(), kDeploymentDeployed);
    EXPECT_EQ(force->GetFormation(), kFormationNone);
    EXPECT_EQ(force->GetRoutStatus(), kRoutNormal);
    EXPECT_EQ(force->GetCohesion(), CKepFloat(1));
    EXPECT_EQ(force->GetMorale(), CKepFloat(1));
    for (const CKepFloat rating : {force->ReadExperience(), force->ReadTraining(), force->ReadFitness(),
                                   force->ReadAggro(), force->GetStubbornness()})
        EXPECT_EQ(rating, kFixedHalf);
    EXPECT_EQ(force->GetFatigue(), CKepFloat());
    EXPECT_EQ(force->GetBaseEffectiveness(), CKepFloat(1));
    // A new force already counts as changed for the display, before any setter has run.
    EXPECT_TRUE(force->IsDisplayChanged());
    EXPECT_TRUE(force->IsEstabForceUnset());
    // (1.0 + 1.0 + 1.0 + 0.5 + 0.5) / 5.0 after the fixed-point divide.
    const ScenBaseForce& base = *force;
    // 4.0 / 5.0 is 3276.8 in raw units, and the fraction is dropped.
    EXPECT_EQ(base.GetEffectiveness().GetRaw(), 3276);
}

TEST_F(BaseForceTest, RatingsAreHeldWithinTheirRanges) {
    auto* force = fixture.AddForce(fixture.AddTemplate({.personnel = 600}));
    force->SetMorale(CKepFloat::FromRaw(100));
    // The floor is about 0.05: 0.05 x 4096 = 204.8, held as 205. Morale therefore never reaches
    // zero through this setter, while the ceiling is exactly 1.0.
    EXPECT_EQ(force->GetMorale().GetRaw(), 205);
    force->SetMorale(CKepFloat::FromRaw(5000));
    EXPECT_EQ(force->GetMorale().GetRaw(), 4096);

    force->SetFatigue(CKepFloat(1));
    // Fatigue is held as points and stops at 900, which reads back as 0.9 or raw 3686. Even a
    // force set to full fatigue keeps 4096 - 3686 = 410, a tenth, of its freshness.
    EXPECT_EQ(force->GetFatiguePoints(), CKepFloat(900));
    EXPECT_EQ(force->GetFatigue().GetRaw(), 3686);
    EXPECT_EQ((CKepFloat(1) - force->GetFatigue()).GetRaw(), 410);
    force->SetFatiguePoints(CKepFloat(-3));
    EXPECT_EQ(force->GetFatiguePoints(), CKepFloat());

    // A negative count becomes zero, and the strength ratio follows the count at once: 300 of the
    // template's 600 men is 2048, one half.
    force->SetCount(-5);
    EXPECT_EQ(force->GetCount(), 0);
    EXPECT_EQ(force->GetPersonnelStrength(), CKepFloat());
    force->SetCount(300);
    EXPECT_EQ(force->GetPersonnelStrength().GetRaw(), 2048);
}

// The ratio divides by the template's personnel, so both a missing template and one with no men
// must answer zero instead of dividing.
TEST_F(BaseForceTest, PersonnelRatioIsZeroWithoutATemplateOrItsPersonnel) {
    auto* bare = fixture.AddForce(nullptr, 300);
    EXPECT_EQ(bare->GetPersonnelStrength(), CKepFloat());
    auto* empty = fixture.AddForce(fixture.AddTemplate({.personnel = 0}), 300);
    EXPECT_EQ(empty->GetPersonnelStrength(), CKepFloat());
}

TEST_F(BaseForceTest, MeasuresScaleTheTemplateByTheForcesRatios) {
    auto* force = fixture.AddForce(AddArmedTemplate(), 300);
    // Three quarters for the armour against one half for men and guns: 200 x 0.75 = 150 can come
    // only from the AFV ratio, while the values that follow are halved.
    force->SetAfvRatio(CKepFloat::FromRaw(3072));
    force->SetGunRatio(kFixedHalf);
    EXPECT_EQ(force->GetStrengthA(), 150);
    EXPECT_EQ(force->GetArmourPerAfv(), CKepFloat(15));
    EXPECT_EQ(force->GetSoftValueA(), 25);
    EXPECT_EQ(force->GetSoftValueB(), CKepFloat(15));
    EXPECT_EQ(force->GetStrengthC(), 6);
    EXPECT_EQ(force->GetWeaponValueA(1, 0), 20);
    // A range of 3001 lies beyond the last band and yields zero, not the last band's value.
    EXPECT_EQ(force->GetWeaponValueA(1, 3001), 0);
    // 24 is half of 48, the hard value of band 2, so a range of 250 falls in the third band.
    EXPECT_EQ(force->GetWeaponValueB(1, 250), 24);
    EXPECT_EQ(force->GetValueByIndex(1), 12);
    ScenBaseForce::BandValues values{};
    force->GetWeaponValuesA(1, values);
    EXPECT_EQ(values, (ScenBaseForce::BandValues{20, 18, 16, 14, 12, 10, 8, 6}));
    force->GetWeaponValuesB(1, values);
    EXPECT_EQ(values, (ScenBaseForce::BandValues{30, 27, 24, 21, 18, 15, 12, 9}));
}

TEST_F(BaseForceTest, WithoutATemplateEveryMeasureIsZero) {
    auto* force = fixture.AddForce(nullptr, 300);
    force->SetAfvRatio(CKepFloat(1));
    EXPECT_EQ(force->GetStrengthA(), 0);
    EXPECT_EQ(force->GetWeaponValueA(1, 0), 0);
    EXPECT_EQ(force->GetEstabValue(), CKepFloat());
    EXPECT_EQ(force->GetEstabRating(), CKepFloat());
    EXPECT_EQ(force->ComputeValues(), 0);
    // Filled with ones beforehand, so that the zeros show the call overwrites every band and does
    // not merely return early.
    ScenBaseForce::BandValues values{1, 1, 1, 1, 1, 1, 1, 1};
    force->GetWeaponValuesA(1, values);
    EXPECT_EQ(values, ScenBaseForce::BandValues{});
    // Forces without a template share one default icon: the addresses are compared, not the
    // contents.
    EXPECT_EQ(&force->GetIcon(), &fixture.AddForce(nullptr)->GetIcon());
    EXPECT_EQ(force->GetIcon().fillColour, KSColor(KSColor::kWhite));
    EXPECT_EQ(force->GetIcon().darkEdgeColour, KSColor(KSColor::kDarkRed));
    EXPECT_EQ(force->GetIcon().unitType, kUnitInfantry);
    // A force whose template is missing moves as foot.
    EXPECT_EQ(force->GetEstabForceType(), kMovementFoot);
}

TEST_F(BaseForceTest, FireValueLevelsGrowByOnePointEightFromANinetiethOfTheScale) {
    struct ScaleCase {
        int32_t scale;
        int32_t thresholds[ScenScenario::kFireValueLevels];
    };
    // A ninetieth of 90 is 1, and multiplying by 1.8 gives 1.8, 3.24, 5.83 and so on, rounded to
    // 2, 3, 6. Entry 0 only fills the place of level 0, so that the index equals the level.
    const ScaleCase cases[] = {{90, {0, 2, 3, 6, 10, 19, 34, 61, 110, 198}},
                               {900, {0, 18, 32, 58, 105, 189, 340, 612, 1102, 1984}}};
    for (const ScaleCase& scale : cases) {
        fixture.GetRoot().SetFireValueScale(CKepFloat(scale.scale));
        for (int32_t level = 1; level < ScenScenario::kFireValueLevels; ++level) {
            const int32_t threshold = scale.thresholds[level];
            // A threshold is the highest value still in its level. At scale 90 a value of 34 is
            // level 6 and 35 is level 7; past the last threshold, 199 gives level 10.
            EXPECT_EQ(fixture.GetRoot().GetFireValueLevel(threshold), level)
                << scale.scale << " " << threshold;
            EXPECT_EQ(fixture.GetRoot().GetFireValueLevel(threshold + 1), level + 1) << scale.scale;
        }
        EXPECT_EQ(fixture.GetRoot().GetFireValueLevel(0), 0);
    }
}

TEST_F(BaseForceTest, StrengthClassRanksTheBestFireValueRaisedByArmour) {
    // With this scale the classes used below are level 6 for 20 to 34 and level 7 for 35 to 61.
    fixture.GetRoot().SetFireValueScale(CKepFloat(90));
    auto* force = fixture.AddForce(AddArmedTemplate(), 600);
    // Soft 40 beats half the hard 60 and the bombardment 24 (no guns held): 40 lies above 34.
    EXPECT_EQ(force->ComputeValues(), 7);
    force->SetCount(300);
    // Half the men halve the soft value to 20, just above the threshold of 19.
    EXPECT_EQ(force->ComputeValues(), 6);
    // 150 of armour: 20 x (2.0 + 150 / 450) = 46.
    force->SetAfvRatio(CKepFloat::FromRaw(3072));
    // The factor is computed here apart from the force, to confirm the 46 before the class is
    // compared. The fraction 46.67 is cut, and 46 is above 34, so armour lifts the force from
    // level 6 to 7.
    const CKepFloat factor = FixedInterpolate(FixedRatio(150, 450), CKepFloat(2), CKepFloat(3));
    ASSERT_EQ(ToInt(CKepFloat(20) * factor), 46);
    EXPECT_EQ(force->ComputeValues(), 7);
    // 70 of armour: 20 x 1.5 = 30.
    force->SetAfvRatio(CKepFloat::FromRaw(1434));
    ASSERT_EQ(force->GetStrengthA(), 70);
    // 30 is still within the limit of 34, so this much armour raises the value but not the class.
    EXPECT_EQ(force->ComputeValues(), 6);
    // More than 450 triples it: 60.
    force->SetAfvRatio(CKepFloat(3));
    EXPECT_EQ(force->ComputeValues(), 7);

    auto* base = fixture.AddForce(AddArmedTemplate(kCombatBase), 600);
    // 40 halved for a base.
    EXPECT_EQ(base->ComputeValues(), 6);
}

TEST_F(BaseForceTest, RelativeSideFollowsTheFacing) {
    auto* force = fixture.AddForce(nullptr);
    auto* other = fixture.AddForce(nullptr);
    force->SetLocation({1000, 1000});
    // The y coordinate grows southwards, so with the default facing north a smaller y is ahead.
    // The sides are 0 ahead, 1 left, 2 right and 3 behind; the last case is 10 m off the axis and
    // still ahead.
    const std::pair<KSPoint<int32_t>, int32_t> cases[] = {
        {{1000, 900}, 0}, {{1000, 1100}, 3}, {{1100, 1000}, 2}, {{900, 1000}, 1}, {{1010, 900}, 0}};
    for (const auto& [location, side] : cases) {
        other->SetLocation(location);
        EXPECT_EQ(force->GetRelativeSide(*other), side) << location.GetX() << "," << location.GetY();
    }
    // Facing south turns ahead and behind around.
    force->SetFacing(kFixedPi);
    other->SetLocation({1000, 1100});
    EXPECT_EQ(force->GetRelativeSide(*other), 0);
}

// The sectors are those of the vector towards the other force, with the game's tie rules: due
// south falls in sector 5, due west in 7, the north-east diagonal in 1.
TEST_F(BaseForceTest, DirectionOctantIsTheBearingsSector) {
    auto* force = fixture.AddForce(nullptr);
    auto* other = fixture.AddForce(nullptr);
    force->SetLocation({1000, 1000});
    other->SetLocation({1000, 1000});
    // Two forces on the same spot have no bearing and answer 0, the same as due north, so the
    // result alone does not tell them apart.
    EXPECT_EQ(force->GetDirectionOctantTo(*other), 0);
    const std::pair<KSPoint<int32_t>, int32_t> cases[] = {
        {{1000, 500}, 0}, {{1500, 1000}, 2}, {{1000, 1500}, 5}, {{500, 1000}, 7}, {{1400, 600}, 1}};
    for (const auto& [location, octant] : cases) {
        other->SetLocation(location);
        // The octant is also derived from a unit vector along the bearing. This ties
        // GetDirectionOctantTo to BearingTo, so that the two cannot drift apart at the sector
        // edges.
        const CKepFloat bearing = force->GetLocation().BearingTo(location);
        const KSPolarCoord<CKepFloat> unit(bearing, CKepFloat(1));
        EXPECT_EQ(force->GetDirectionOctantTo(*other), FixedOctant(unit.ToPointX(), unit.ToPointY()));
        EXPECT_EQ(force->GetDirectionOctantTo(*other), octant) << location.GetX() << "," << location.GetY();
    }
}

TEST_F(BaseForceTest, FootprintMovesTowardsItsFormationBy133MetresACall) {
    AddFormationEffects(kFormationLine, CKepFloat::FromRaw(16255));
    auto* force = fixture.AddForce(nullptr, 200);
    const EstabFormationEffects& line = *fixture.GetRoot().GetFormationEffects(kFormationLine);
    ASSERT_EQ(ToInt(line.GetTotalFrontage(200, true)), 1000);
    // Starting from the default 300, each call adds 133 until less than that is left: 965 + 133
    // would be 1098, so the step stops at 1000. The repeated 1000 shows that further calls change
    // nothing.
    for (const int32_t frontage : {433, 566, 699, 832, 965, 1000, 1000}) {
        force->UpdateFootprint(kFormationLine, true);
        EXPECT_EQ(force->GetFrontage(), frontage);
    }
    // Only 50 m short, the frontage lands on its target instead of overshooting to 1083.
    force->SetFrontage(950);
    force->UpdateFootprint(kFormationLine, true);
    EXPECT_EQ(force->GetFrontage(), 1000);
    // The depth shrinks towards its own target the same way.
    EXPECT_EQ(force->GetDepth(), ToInt(line.GetTotalDepth(200, true)));
}

TEST_F(BaseForceTest, UnspecifiedFormationsTakeTheVeesFootprint) {
    // The line's factor is about a quarter of the vee's 3.97, so one step up to 433 can only come
    // from the vee's effects.
    AddFormationEffects(kFormationLine, CKepFloat(1));
    AddFormationEffects(kFormationVee, CKepFloat::FromRaw(16255));
    for (const int32_t formation : {kFormationInSitu, kFormationUnspecified, kFormationNone}) {
        // A new force for each formation, because a second call on the same one would go on to
        // 566.
        auto* force = fixture.AddForce(nullptr, 200);
        force->UpdateFootprint(formation, true);
        EXPECT_EQ(force->GetFrontage(), 433) << formation;
    }
}

// A save writes only objects whose change counter moved, so the footprint must count its change.
TEST_F(BaseForceTest, FootprintChangeIsCountedOnce) {
    AddFormationEffects(kFormationLine, CKepFloat::FromRaw(16255));
    auto* force = fixture.AddForce(nullptr, 200);
    const int32_t before = force->GetChangeCounter();
    force->UpdateFootprint(kFormationLine, true);
    // Frontage and depth both move in this call, yet the counter rises by one, not once for each
    // dimension.
    EXPECT_EQ(force->GetChangeCounter(), before + 1);
    // Without formation effects for the scenario nothing moves and nothing is counted.
    auto* alone = fixture.AddForce(nullptr, 200);
    const int32_t unchanged = alone->GetChangeCounter();
    // Effects were added for the line only, so the lookup for the square finds nothing.
    alone->UpdateFootprint(kFormationSquare, true);
    EXPECT_EQ(alone->GetChangeCounter(), unchanged);
    EXPECT_EQ(alone->GetFrontage(), 300);
}

TEST_F(BaseForceTest, CoverAroundTheForceTakesAwayTheFullDepth) {
    AddFormationEffects(kFormationLine, CKepFloat(1));
    AddFormationEffects(kFormationRoadColumn, CKepFloat(1));
    const TerrainFixtureMap town(
        [](MapSketch& sketch) { sketch.AddRectangle(MapLayerID::kVillage, 0, 0, 999, 799); },
        TerrainFixtureMap::Rasteriser::kRectangles);
    // Declared after the map it puts in use, so it is destroyed first and the scenario does not
    // keep a map that is gone.
    const ScopedScenarioMap inUse(fixture.GetRoot(), town.GetMap());
    const EstabFormationEffects& line = *fixture.GetRoot().GetFormationEffects(kFormationLine);
    const int32_t fullDepth = ToInt(line.GetTotalDepth(200, true));
    const int32_t halfDepth = ToInt(line.GetTotalDepth(200, false));
    ASSERT_EQ(fullDepth, 251);
    ASSERT_EQ(halfDepth, 125);
    auto* force = fixture.AddForce(nullptr, 200);
    force->SetLocation({500, 400});
    // Guards the setup: without cover at this spot the depth check below would test the wrong
    // branch.
    ASSERT_TRUE(fixture.GetRoot().GetTerrainTable()->IsCoverArea(force->GetLocation(), GetGridCellSize()));
    force->UpdateFootprint(kFormationLine, true);
    // One step tells the two targets apart. Towards 125 the depth falls by the whole 133 to 167;
    // towards 251 it would already have arrived, being only 49 away. The half depth wins although
    // the call asks for the full one.
    EXPECT_EQ(force->GetDepth(), 300 - 133);
    // A road column keeps to the road whatever lies around it.
    auto* column = fixture.AddForce(nullptr, 200);
    column->SetLocation({500, 400});
    column->UpdateFootprint(kFormationRoadColumn, true);
    EXPECT_EQ(column->GetDepth(), fullDepth);
}

TEST_F(BaseForceTest, DeletionIsHeardAndMapStatusOnlyInTheEditor) {
    auto* force = fixture.AddForce(nullptr);
    NotificationLog log(*force);
    force->SetMapStatus(kMapStatusDestroyed);
    EXPECT_TRUE(log.Codes().empty());
    {
        // The editor exists only in this block, so the same setter that was silent above now
        // notifies.
        EditorDocument editor;
        force->SetMapStatus(kMapStatusOnMap);
    }
    EXPECT_EQ(log.received.back(), (std::pair<int32_t, void*>{ScenBaseForce::kMapStatusChanged, force}));
    EXPECT_TRUE(force->IsOnMap());
    // Read before Delete, since the lookup afterwards needs the ID; the old pointer is only
    // compared, not followed.
    const int32_t id = force->GetObjectID();
    force->Delete();
    // Entry 1 follows the map status at entry 0. The deletion is heard although the editor is
    // closed by now.
    EXPECT_EQ(log.received.at(1), (std::pair<int32_t, void*>{ScenBaseForce::kForceDeleted, force}));
    EXPECT_EQ(fixture.GetScenarioDatabase().LoadByID(ScenRealForce::kClassID, id), nullptr);
}

TEST_F(BaseForceTest, AnUnknownIntelligenceRecordAnswersWithNullsAndZeros) {
    auto* record = fixture.Add<ScenIntelEnemyForce>();
    record->SetLocation({150, 250});
    EXPECT_TRUE(record->IsIntelForce());
    EXPECT_FALSE(record->IsRealForce());
    EXPECT_EQ(record->GetName(), "");
    // The buffer starts with text in it, so a call that handed it back unwritten would not pass as
    // an empty name.
    char buffer[4] = "abc";
    EXPECT_STREQ(record->CopyName(buffer, sizeof(buffer)), "");
    EXPECT_EQ(record->GetSide(), nullptr);
    // A record that knows nothing believes the force defends.
    EXPECT_EQ(record->GetTaskType(), kTaskDefend);
    EXPECT_EQ(record->GetAfvCount(), 0);
    EXPECT_EQ(record->GetSuperiorInCommand(), nullptr);
    // The believed location; the location of the last refresh is none yet.
    EXPECT_EQ(record->GetDestination(), (KSPoint<int32_t>{150, 250}));
    EXPECT_EQ(record->GetLocationPoint(), kNullLocation);
    EXPECT_EQ(record->GetDisplayName(), "");
}
