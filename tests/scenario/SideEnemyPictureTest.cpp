#include "data/estab/EstabCodes.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "foundation/KSRandom.h"
#include "scenario/events/ScenEvent.h"
#include "scenario/forces/TaskType.h"
#include "tests/fixtures/RandomDraws.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/scenario/IntelFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// The own side's picture of enemy companies on the open ground of 6 x 6 control cells.
class SideEnemyPictureTest : public ::testing::Test, public IntelFixture {
protected:
    SideEnemyPictureTest() {
        Play();
        Own().ResizeControlGrid(GetGround().GetMap());
        estab = AddFiringTemplate(10);
        KSRandom::Seed(5);
    }

    ScenIntelEnemyForce* Sight(const KSPoint<int32_t>& at, int32_t men = 100) {
        ScenRealForce* force = AddSideForce(Enemy(), estab, at);
        force->SetCount(men);
        ScenIntelEnemyForce* record = AddRecord(force);
        Own().AddKnownEnemy(record);
        return record;
    }

    EstabForce* estab = nullptr;
};

// The nearest control cell held or last seen held by the enemy; the square of the search reaches
// one cell less on the high side, and a range below a cell searches none.
TEST_F(SideEnemyPictureTest, NearestEnemyCellLiesWithinTheSquareOfTheRange) {
    Sight({2600, 2400});
    Own().UpdateControlGrid();
    struct Case {
        int32_t x;
        int32_t y;
        int32_t range;
        int32_t distance;
    };
    for (const Case& c : {Case{500, 500, 999, 999}, Case{500, 500, 10000, 2828}, Case{500, 500, 2000, 2000},
                          Case{4500, 2500, 2000, 2000}, Case{4500, 2500, 3000, 2000}})
        EXPECT_EQ(Own().GetNearestEnemyCellDistance({c.x, c.y}, c.range), c.distance)
            << c.x << " " << c.range;
    EXPECT_EQ(Own().GetNearestKnownEnemyDistance({2600, 2500}, 10000), 100);
    EXPECT_EQ(Own().GetNearestKnownEnemyDistance({2600, 2500}, 100), 100);
}

// Within about 0.71 of an influence cell the record of most men wins, the first of equals; a
// record of no men never does.
TEST_F(SideEnemyPictureTest, StrongestKnownEnemyNearAPointByItsOwnHeadCount) {
    const KSPoint<int32_t> point{3000, 3000};
    Sight({3100, 3000}, 0);
    EXPECT_EQ(Own().FindStrongestKnownEnemyNear(point), nullptr);
    ScenIntelEnemyForce* first = Sight({3000, 3150}, 80);
    Sight({2900, 3000}, 80);
    Sight({3300, 3000}, 500);
    EXPECT_EQ(Own().FindStrongestKnownEnemyNear(point), first);
    std::vector<ScenIntelEnemyForce*> inBlock;
    Own().FindKnownEnemiesInCells(inBlock, GridLoc(10, 10));
    EXPECT_EQ(inBlock.size(), 4U);
    Own().RemoveKnownEnemy(*first->GetRealForce());
    EXPECT_NE(Own().FindStrongestKnownEnemyNear(point), first);
    // Fresh and well seen, the nearest first in list order, whatever its men.
    EXPECT_EQ(Own().FindNearestFreshEnemy(point, 1000)->GetLocation(), KSPoint<int32_t>(3100, 3000));
    EXPECT_EQ(Own().FindNearestFreshEnemy(point, 100), nullptr);
}

// Contacts seen doing nothing threatening threaten only near the point, and by a draw against a
// share that fades over twenty minutes: ten minutes on, a draw of 0.5 passes and one above fails.
// Without a point none threatens; one beyond the range of the force is left out.
TEST_F(SideEnemyPictureTest, StaleContactsNearThePointThreatenByAFadingDraw) {
    ScenRealForce* own = AddSideForce(Own(), estab, {3000, 3000});
    ScenIntelEnemyForce* near = Sight({3200, 3000});
    Sight({5000, 3000});
    GetRoot().SetCurrentTime(GetRoot().GetCurrentTime() + KSDuration(10));
    std::vector<ScenIntelEnemyForce*> threats;
    RandomDraws draws;
    Own().CollectThreatsToForce(*own, threats, 1000, kNullLocation);
    EXPECT_TRUE(threats.empty());
    EXPECT_EQ(draws.GetCount(), 0);
    struct Case {
        int32_t draw;
        size_t found;
    };
    for (const Case& c : {Case{2048, 1}, Case{2049, 0}}) {
        RandomDraws::SetNextDraw(c.draw);
        Own().CollectThreatsToForce(*own, threats, 1000, {3100, 3000});
        ASSERT_EQ(threats.size(), c.found) << c.draw;
        if (c.found) {
            EXPECT_EQ(threats.front(), near);
        }
    }
    EXPECT_FALSE(Own().HasRecentAssaultNear(*own, 1000, kNullLocation));
}

// A contact seen at most five minutes ago firing or bombarding threatens without a point and
// without a draw; six minutes on it no longer shows it.
TEST_F(SideEnemyPictureTest, RecentlyFiringContactsThreatenWithoutADraw) {
    ScenRealForce* own = AddSideForce(Own(), estab, {3000, 3000});
    ScenRealForce* gunners = AddSideForce(Enemy(), estab, {3400, 3000});
    gunners->SetCurrentTask(AddTask(kTaskDefend, gunners));
    gunners->SetCurrentEvent(AddEvent(ScenEvent::kTypeBombard));
    ScenIntelEnemyForce* firing = AddRecord(gunners);
    Own().AddKnownEnemy(firing);
    std::vector<ScenIntelEnemyForce*> threats;
    RandomDraws draws;
    for (const auto& [minutes, found] : {std::pair{5, 1U}, std::pair{6, 0U}}) {
        GetRoot().SetCurrentTime(firing->GetLastSeenTime() + KSDuration(minutes));
        Own().CollectThreatsToForce(*own, threats, 1000, kNullLocation);
        EXPECT_EQ(threats.size(), found) << minutes;
    }
    EXPECT_EQ(draws.GetCount(), 0);
}

// An assault seen in good order at most five minutes ago, strictly within the range of the point
// or, without one, of the force.
TEST_F(SideEnemyPictureTest, ARecentAssaultCountsNearThePointOrTheForce) {
    ScenRealForce* own = AddSideForce(Own(), estab, {3000, 3000});
    ScenRealForce* assaulting = AddSideForce(Enemy(), estab, {3400, 3000});
    assaulting->SetCurrentTask(AddTask(kTaskAssault, assaulting));
    ScenIntelEnemyForce* record = AddRecord(assaulting);
    Own().AddKnownEnemy(record);
    const KSDateTime seen = record->GetLastSeenTime();
    struct Case {
        int32_t minutes;
        int32_t range;
        int32_t x;
        bool near;
    };
    // An x of -1 asks about the null location: the force's place.
    for (const Case& c : {Case{5, 401, -1, true}, Case{5, 400, -1, false}, Case{6, 401, -1, false},
                          Case{0, 101, 3300, true}}) {
        GetRoot().SetCurrentTime(seen + KSDuration(c.minutes));
        const KSPoint<int32_t> point = c.x < 0 ? kNullLocation : KSPoint<int32_t>{c.x, 3000};
        EXPECT_EQ(Own().HasRecentAssaultNear(*own, c.range, point), c.near) << c.minutes << " " << c.range;
    }
}

// An identified record, or a well seen one whose force's template is not marked, shows that
// template without a draw.
TEST_F(SideEnemyPictureTest, WellSeenRecordsShowTheirForcesOwnTemplate) {
    ScenIntelEnemyForce* record = Sight({3000, 3000});
    RandomDraws draws;
    EXPECT_EQ(Own().PickIntelEstabForce(*record), estab);
    record->SetIdentified(false);
    ASSERT_GE(record->GetQuality(), ScenIntelEnemyForce::kGoodQuality);
    EXPECT_EQ(Own().PickIntelEstabForce(*record), estab);
    EXPECT_EQ(draws.GetCount(), 0);
}

// Below a good picture the template is drawn from the enemy side's lists: a fair picture of a
// marked template from its branch's list at the echelon of its men, of an unmarked one at its own
// echelon; a poor one from the infantry list by men, of another service when the own has none; the
// real template when nothing fits.
TEST_F(SideEnemyPictureTest, LesserPicturesShowADrawnTemplateOfTheBranchOrTheInfantry) {
    auto* estabSide = AddEstab<EstabSide>();
    Enemy().SetEstabSide(estabSide);
    auto* nation = AddEstab<EstabNation>();
    estabSide->AddNation(nation);
    const auto addService = [&] {
        auto* service = AddEstab<EstabService>();
        nation->AddService(service);
        return service;
    };
    EstabService* service = addService();
    EstabService* otherService = addService();
    const auto addTemplate = [&](EstabService* owner, int32_t branch, int32_t echelon, bool marked = false) {
        EstabForce::Figures figures;
        figures.personnel = 100;
        figures.branch = branch;
        figures.echelon = echelon;
        EstabForce* made = AddTemplate(figures);
        EstabForceIcon icon;
        icon.flag = marked ? 1 : 0;
        made->SetIcon(icon);
        owner->AddForce(made);
        return made;
    };
    EstabForce* markedTanks = addTemplate(service, kBranchArmour, 4, true);
    EstabForce* tanks = addTemplate(service, kBranchArmour, 4);
    EstabForce* moreTanks = addTemplate(service, kBranchArmour, 4);
    EstabForce* tankCompany = addTemplate(service, kBranchArmour, kEchelonCompany);
    Enemy().RebuildEstabForceLists();

    struct Case {
        EstabForce* shown;
        int32_t men;
        int32_t quality;
        int32_t draw;
        EstabForce* expected;
    };
    const auto check = [&](const Case& c) {
        ScenRealForce* force = AddSideForce(Enemy(), c.shown, {3000, 3000});
        force->SetCount(c.men);
        auto* record = Add<ScenIntelEnemyForce>();
        record->SetRealForce(force);
        record->SetObservingSide(&Own());
        record->UpdateFromObservation(CKepFloat::FromRaw(c.quality));
        ASSERT_EQ(record->GetQuality(), CKepFloat::FromRaw(c.quality));
        RandomDraws::SetNextDraw(c.draw);
        EXPECT_EQ(Enemy().PickIntelEstabForce(*record), c.expected)
            << c.men << " men, quality " << c.quality << ", draw " << c.draw;
    };
    // No infantry yet: a poor picture shows the real template.
    check({tanks, 150, 1229, 0, tanks});

    EstabForce* rifleCompany = addTemplate(service, kBranchInfantry, kEchelonCompany);
    EstabForce* otherRifleBattalion = addTemplate(otherService, kBranchInfantry, kEchelonBattalion);
    Enemy().RebuildEstabForceLists();
    RandomDraws draws;
    // 0.3: the infantry of the echelon of its men, 199 a company, 200 a battalion.
    // 0.5 to 0.8: an unmarked template one of its branch and own echelon, by the draw; a marked one
    // the branch's template of the echelon of its men, else the infantry's.
    for (const Case& c :
         {Case{tanks, 199, 1229, 0, rifleCompany}, Case{tanks, 200, 1229, 0, otherRifleBattalion},
          Case{markedTanks, 150, 1229, 4095, rifleCompany}, Case{tanks, 150, 2048, 0, tanks},
          Case{tanks, 150, 3276, 2048, moreTanks}, Case{markedTanks, 150, 2048, 0, tankCompany},
          Case{markedTanks, 250, 3276, 0, otherRifleBattalion}})
        check(c);
}

// The nearest ring with an enemy cell answers: one held now beats those seen before in its ring. A
// radius below half a cell searches no ring.
TEST_F(SideEnemyPictureTest, RingSearchStopsAtTheFirstRingWithAnEnemyCell) {
    ScenIntelEnemyForce* before = Sight({3500, 2500});
    Own().UpdateControlGrid();
    before->GetRealForce()->SetMapStatus(kMapStatusInactive);
    before->SetMapStatus(kMapStatusInactive);
    Own().UpdateControlGrid();
    const KSPoint<int32_t> from{2500, 2500};
    EXPECT_EQ(Own().SearchCellsAround(from, 499), kNullLocation);
    EXPECT_EQ(Own().SearchCellsAround(from, 500), KSPoint<int32_t>(3500, 2500));
    Sight({1500, 1500});
    Own().UpdateControlGrid();
    EXPECT_EQ(Own().SearchCellsAround(from, 500), KSPoint<int32_t>(1500, 1500));
}
// The control cells of the square around the reference, row by row and one cell short on the high
// side, whose centres lie from the least distance up to short of the most; a cell the enemy holds
// now gives none, one he held before gives an enemy cell at 0.
TEST_F(SideEnemyPictureTest, CandidatesAreTheFreeCellsOfTheRingAroundTheReference) {
    ScenRealForce* own = AddSideForce(Own(), estab, {2500, 2500});
    ScenIntelEnemyForce* before = Sight({1500, 2500});
    Own().UpdateControlGrid();
    before->GetRealForce()->SetMapStatus(kMapStatusInactive);
    before->SetMapStatus(kMapStatusInactive);
    Sight({3500, 1500});
    Own().UpdateControlGrid();
    std::vector<PositionCandidate> candidates;
    Own().CollectPositionCandidates(*own, {2500, 3500}, {2500, 2500}, 1000, 2001, CKepFloat(), candidates);
    // Facing north from the reference; the start lies a cell south of it, so the cell there is
    // reached without a way and its start weight falls to 0. Open ground blocks no way and gives
    // every place the terrain part 204.
    struct Row {
        int32_t x;
        int32_t y;
        int32_t fromStart;
        int32_t fromReference;
        int32_t enemy;
        int32_t enemyCell;
        int32_t facing;
        int32_t score;
    };
    const std::vector<Row> expected{
        {2500, 500, 3000, 2000, 1414, 1414, 4096, 3190},   {1500, 1500, 2236, 1414, 2000, 1000, 2895, 3163},
        {2500, 1500, 2000, 1000, 1000, 1000, 4096, 3245},  {500, 2500, 2236, 2000, 3162, 1000, 0, 2699},
        {1500, 2500, 1414, 1000, 2236, 0, 0, 2827},        {3500, 2500, 1414, 1000, 1000, 1000, 0, 2876},
        {1500, 3500, 1000, 1414, 2828, 1000, -2895, 1927}, {2500, 3500, 0, 1000, 2236, 1414, -4096, 1280},
        {3500, 3500, 1000, 1414, 2000, 2000, -2895, 1944}};
    ASSERT_EQ(candidates.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const PositionCandidate& c = candidates[i];
        const Row& row = expected[i];
        EXPECT_EQ(c.point, KSPoint<int32_t>(row.x, row.y)) << i;
        EXPECT_EQ(std::vector({c.startDistance, c.referenceDistance, c.enemyDistance, c.enemyCellDistance,
                               c.facingFactor.GetRaw(), int32_t{c.blocked}, c.score.GetRaw()}),
                  std::vector(
                      {row.fromStart, row.fromReference, row.enemy, row.enemyCell, row.facing, 0, row.score}))
            << row.x << " " << row.y;
    }
}
} // namespace

namespace {
// On the standard fixture map the only control cell's centre lies in the river: a foot force's
// straight way there from the west bank is blocked and earns the blocked weight; from the cell's
// centre itself there is no way to block.
TEST(PositionCandidateTest, AStraightWayThroughImpassableGroundIsBlocked) {
    ScenarioFixture fixture;
    TerrainFixtureMap terrain;
    ScopedScenarioMap inUse{fixture.GetRoot(), terrain.GetMap()};
    auto* side = fixture.Add<ScenSide>();
    side->ResizeControlGrid(terrain.GetMap());
    ScenRealForce* force = fixture.AddForce(fixture.AddTemplate({}), 100);
    const KSPoint<int32_t> centre{500, 500};
    std::vector<PositionCandidate> candidates;
    for (const auto& [start, blocked] : {std::pair{KSPoint<int32_t>{150, 500}, 1}, std::pair{centre, 0}}) {
        candidates.clear();
        side->CollectPositionCandidates(*force, start, centre, 0, 1000, CKepFloat(), candidates);
        ASSERT_EQ(candidates.size(), 1U);
        EXPECT_EQ(candidates.front().point, centre);
        EXPECT_EQ(int32_t{candidates.front().blocked}, blocked) << start.GetX();
        const CKepFloat score = candidates.front().score;
        candidates.front().blocked = 0;
        EXPECT_EQ(score - ScenSide::ScorePositionCandidate(candidates.front()),
                  CKepFloat::FromRaw(512 * blocked));
    }
}

// The facing's cosine against the way: along it, against it, across it, and no way at all.
TEST(PositionCandidateTest, FacingFactorIsTheCosineOfTheWayOffTheFacing) {
    const KSPoint<int32_t> from{5000, 5000};
    for (const auto& [to, factor] :
         {std::pair{KSPoint<int32_t>{5000, 4500}, CKepFloat(1)},
          std::pair{KSPoint<int32_t>{5000, 5700}, CKepFloat(-1)},
          std::pair{KSPoint<int32_t>{5300, 5000}, CKepFloat()}, std::pair{from, CKepFloat()}})
        EXPECT_EQ(ScenSide::ComputeFacingFactor(CKepFloat(), from, to), factor)
            << to.GetX() << " " << to.GetY();
}

// Along the facing, no enemy within reach, no cover and a blocked straight way: all six weights,
// 1.0. An enemy cell halfway into the search takes half the cell weight of 0.125: 256 less. A
// place behind the start counts the start weight by its distance.
TEST(PositionCandidateTest, ScoreAddsTheSixWeights) {
    ScenarioFixture fixture;
    PositionCandidate candidate;
    candidate.facingFactor = CKepFloat::FromRaw(2049);
    candidate.enemyDistance = 10000;
    candidate.enemyCellDistance = 10000;
    candidate.blocked = 1;
    EXPECT_EQ(ScenSide::ScorePositionCandidate(candidate), CKepFloat(1));
    candidate.enemyCellDistance = 5000;
    EXPECT_EQ(ScenSide::ScorePositionCandidate(candidate), CKepFloat::FromRaw(4096 - 256));
    EXPECT_EQ(candidate.score, CKepFloat::FromRaw(4096 - 256));
    candidate.facingFactor = CKepFloat(-1);
    candidate.startDistance = 5000;
    EXPECT_EQ(ScenSide::ScorePositionCandidate(candidate),
              CKepFloat::FromRaw(614 / 2 + 819 + 256 + 410 + 512));
}
} // namespace
