/*
 * These tests pin down a side's record: where its name comes from, its defaults, its two kinds of
 * grid, its template lists, resupply factors and reinforcement schedules, and the bytes it is
 * stored as. Most of them change one of the fixture's two sides and read the result back through
 * getters, often with the change counter, which shows what counts as an edit. The storage tests go
 * the other way: they write the expected bytes by hand, load a side from them and compare what the
 * side writes again. Where a choice is random, the draw is repeated from the same seed so that the
 * result can be foretold.
 */
#include "data/estab/EstabForce.h"
#include "data/estab/EstabNation.h"
#include "data/estab/EstabService.h"
#include "data/estab/EstabSide.h"
#include "data/map/Map.h"
#include "foundation/KSRandom.h"
#include "persistence/CKepPtr.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenVictoryCondition.h"
#include "scenario/forces/ScenAirAvailability.h"
#include "scenario/forces/ScenSideIntel.h"
#include "tests/fixtures/SidesFixture.h"
#include "tests/fixtures/StreamBytes.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class SideRecordTest : public testing::Test {
protected:
    // A template of the establishment side under a nation and service of its own.
    EstabForce* AddTemplate(EstabSide* side, int32_t branch, bool marked) {
        // The chain from side to nation to service to force is what makes the template the side's
        // own; a template outside such a chain is not found by the rebuild.
        auto* nation = fixture.AddEstab<EstabNation>();
        side->AddNation(nation);
        auto* service = fixture.AddEstab<EstabService>();
        nation->AddService(service);
        EstabForce::Figures figures;
        figures.branch = branch;
        auto* force = fixture.AddTemplate(figures);
        EstabForceIcon icon;
        icon.flag = marked ? 1 : 0;
        force->SetIcon(icon);
        service->AddForce(force);
        return force;
    }

    // Unwraps the stored pointers and keeps their order, so a comparison checks the order of
    // filing as well as the members.
    static std::vector<const EstabForce*> Listed(const ScenSide& side, ScenSide::TemplateList list) {
        std::vector<const EstabForce*> listed;
        for (const CKepIDPtr<EstabForce>& entry : side.GetEstabForceList(list))
            listed.push_back(entry.Get());
        return listed;
    }

    SidesFixture fixture;
};

// Keeps the cells in the order they were found, so the neighbour test below also fixes that order.
std::vector<std::pair<int32_t, int32_t>> CellsOf(const std::vector<GridLoc>& cells) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const GridLoc& cell : cells)
        pairs.emplace_back(cell.GetX(), cell.GetY());
    return pairs;
}
} // namespace

TEST_F(SideRecordTest, NameAndAxisComeFromTheEstablishmentSide) {
    EXPECT_EQ(fixture.Axis().GetName(), "Axis");
    EXPECT_FALSE(fixture.Axis().IsNotAxis());
    EXPECT_EQ(fixture.Coalition().GetName(), "Coalition");
    EXPECT_TRUE(fixture.Coalition().IsNotAxis());
    // Only the exact name makes a side the Axis: other case, a trailing space or an empty name all
    // give a side that is not.
    for (const char* name : {"", "axis", "Axis "}) {
        SCOPED_TRACE(name);
        ScenSide* side = fixture.AddSide(name);
        EXPECT_EQ(side->GetName(), name);
        EXPECT_TRUE(side->IsNotAxis());
    }
    // A damaged file may leave a side without its establishment side.
    auto* orphan = fixture.Add<ScenSide>();
    EXPECT_EQ(orphan->GetName(), "");
    EXPECT_TRUE(orphan->IsNotAxis());
}

TEST_F(SideRecordTest, ANewSideHoldsTheDefaults) {
    // The side stands alone, without fixture, scenario or database, so these getters must work on
    // a bare object.
    const ScenSide side;
    EXPECT_EQ(side.GetFirstPlanningFactor(), CKepFloat(5));
    EXPECT_EQ(side.GetSecondPlanningFactor(), CKepFloat(9));
    EXPECT_EQ(side.GetStrikeDelay(), KSDuration(5));
    EXPECT_TRUE(side.ControlCellsStartEmpty());
    EXPECT_EQ(side.GetSupplyLevel(), ScenSide::kSupplyHistorical);
    EXPECT_EQ(side.GetSurrenderState(), ScenSide::kSurrenderNone);
    EXPECT_EQ(side.GetStaffPlanChoice(), 0);
    EXPECT_EQ(side.GetControlGridWidth(), 0);
    EXPECT_EQ(side.GetIntelGridWidth(), 0);
    // Both grids are part of the side and separate from each other; the planners' grid must point
    // back to the side that holds it.
    EXPECT_EQ(&side.GetPlannerIntel().GetSide(), &side);
    EXPECT_NE(&side.GetPlannerIntel(), &side.GetWorkIntel());
}

TEST_F(SideRecordTest, GridsCoverTheMapInTheirCells) {
    // The width is one unit over a round figure, to show that sizes round up. In control cells of
    // 1000 it gives 11 columns and 4 rows; in intel cells of 300, 10001 / 300 gives 34 columns and
    // 4000 / 300 gives 14 rows.
    const ScopedGridMap map(fixture.GetRoot(), {10001, 4000}, 300);
    ScenSide& side = fixture.Axis();
    side.ResizeControlGrid(map.GetMap());
    EXPECT_EQ(side.GetControlGridWidth(), 11);
    EXPECT_EQ(side.GetControlGridHeight(), 4);
    // 11 x 4 = 44 cells, each with the value used while the side's cells start empty.
    EXPECT_EQ(side.GetControlGrid(), CKepVector<uint8_t>(44, 1));

    const int32_t changes = side.GetChangeCounter();
    side.ResizeIntelGrids();
    // Resizing both intel grids counts as a single edit of the side.
    EXPECT_EQ(side.GetChangeCounter(), changes + 1);
    EXPECT_EQ(side.GetIntelGridWidth(), 34);
    EXPECT_EQ(side.GetIntelGridHeight(), 14);
    for (const ScenSideIntel* grid : {&side.GetPlannerIntel(), &side.GetWorkIntel()}) {
        EXPECT_EQ(grid->GetWidth(), 34);
        EXPECT_EQ(grid->GetHeight(), 14);
    }
}

// The fill value depends on the start-empty flag, 1 when set and 3 when not, but it is applied
// only when the grid gets a new size. Changing the flag alone therefore leaves the cells as they
// are until the map changes.
TEST_F(SideRecordTest, ControlGridIsRefilledOnlyWhenTheMapSizeChanges) {
    const CKepPtr<Map> map = new Map;
    map->SetSize({3000, 2000});
    ScenSide& side = fixture.Axis();
    side.ResizeControlGrid(*map);
    side.SetControlCellsStartEmpty(false);
    // Taken after the flag is set, so that the setter's own edit does not count in the comparison
    // at the end.
    const int32_t changes = side.GetChangeCounter();
    side.ResizeControlGrid(*map);
    EXPECT_EQ(side.GetControlGrid(), CKepVector<uint8_t>(6, 1));

    // One unit more adds a third row: 3 x 3 = 9 cells. The whole grid is filled anew, so none of
    // the six old values of 1 survives.
    map->SetSize({3000, 2001});
    side.ResizeControlGrid(*map);
    EXPECT_EQ(side.GetControlGrid(), CKepVector<uint8_t>(9, 3));
    // The fit to a changed map is no edit of the side.
    EXPECT_EQ(side.GetChangeCounter(), changes);
}

TEST_F(SideRecordTest, NeighbourCellsAreTheBlockAroundTheCellInsideTheGrid) {
    // 3000 by 1800 in cells of 600 makes a grid of 5 columns and 3 rows, so (4, 2) is the last
    // cell.
    const ScopedGridMap map(fixture.GetRoot(), {3000, 1800}, 600);
    ScenSide& side = fixture.Axis();
    side.ResizeIntelGrids();
    using Cells = std::vector<std::pair<int32_t, int32_t>>;
    std::vector<GridLoc> cells;
    side.GetNeighbourCells(GridLoc(0, 0), cells);
    // The block includes the cell itself and runs column by column, with y changing fastest. At a
    // corner it shrinks from nine cells to four.
    EXPECT_EQ(CellsOf(cells), (Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    cells.clear();
    side.GetNeighbourCells(GridLoc(2, 1), cells);
    EXPECT_EQ(CellsOf(cells),
              (Cells{{1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}));
    cells.clear();
    side.GetNeighbourCells(GridLoc(4, 2), cells);
    EXPECT_EQ(CellsOf(cells), (Cells{{3, 1}, {3, 2}, {4, 1}, {4, 2}}));

    const ScenSideIntel& grid = side.GetPlannerIntel();
    // The first cell is tested against the block around the second. (5, 2) touches (4, 2) but lies
    // outside the five columns, and (2, 2) is two columns away.
    EXPECT_TRUE(grid.ContainsCell(GridLoc(3, 2), GridLoc(4, 2)));
    EXPECT_FALSE(grid.ContainsCell(GridLoc(5, 2), GridLoc(4, 2)));
    EXPECT_FALSE(grid.ContainsCell(GridLoc(2, 2), GridLoc(4, 2)));
    // One listed cell in the block is enough: (1, 1) touches (0, 0), while (2, 1) does not. An
    // empty list never matches.
    EXPECT_TRUE(grid.AnyPointInGrid(GridLoc(0, 0), {GridLoc(4, 2), GridLoc(1, 1)}));
    EXPECT_FALSE(grid.AnyPointInGrid(GridLoc(0, 0), {GridLoc(4, 2), GridLoc(2, 1)}));
    EXPECT_FALSE(grid.AnyPointInGrid(GridLoc(0, 0), {}));
}

// The mark goes before the branch: a marked gun is filed with the marked templates only, not with
// the artillery. Branches without a list of their own, here logistics, go to the last list, and
// templates of the other side or of no service are left out.
TEST_F(SideRecordTest, TemplatesOfTheSideAreFiledByBranchAndMark) {
    EstabSide* axis = fixture.Axis().GetEstabSide();
    EstabForce* gun = AddTemplate(axis, kBranchArtillery, false);
    EstabForce* tank = AddTemplate(axis, kBranchArmour, false);
    EstabForce* rifles = AddTemplate(axis, kBranchInfantry, false);
    EstabForce* trucks = AddTemplate(axis, kBranchLogistics, false);
    EstabForce* markedGun = AddTemplate(axis, kBranchArtillery, true);
    EstabForce* moreRifles = AddTemplate(axis, kBranchInfantry, false);
    AddTemplate(fixture.Coalition().GetEstabSide(), kBranchInfantry, false);
    fixture.AddTemplate({}); // in no service

    ScenSide& side = fixture.Axis();
    side.RebuildEstabForceLists();
    using Templates = std::vector<const EstabForce*>;
    EXPECT_EQ(Listed(side, ScenSide::kArtilleryTemplates), Templates{gun});
    EXPECT_EQ(Listed(side, ScenSide::kArmourTemplates), Templates{tank});
    EXPECT_EQ(Listed(side, ScenSide::kInfantryTemplates), (Templates{rifles, moreRifles}));
    EXPECT_EQ(Listed(side, ScenSide::kOtherTemplates), Templates{trucks});
    EXPECT_EQ(Listed(side, ScenSide::kMarkedTemplates), Templates{markedGun});

    // A rebuild starts the lists afresh.
    side.RebuildEstabForceLists();
    // Without emptying the lists first, the second rebuild would list each of the two templates
    // twice.
    EXPECT_EQ(Listed(side, ScenSide::kInfantryTemplates), (Templates{rifles, moreRifles}));
}

TEST_F(SideRecordTest, ResupplyFactorGoesBySupplyLevelAndSide) {
    struct Case {
        int32_t level;
        int32_t axis;
        int32_t other;
    };
    // Raw figures, with 4096 for one: 3072 is 0.75 and 2048 is 0.5. At each of the three known
    // levels the Axis gets the larger share; any other level tried, the negative one included,
    // gives nothing.
    const Case cases[] = {{0, 3072, 2048}, {1, 3891, 3072}, {2, 2048, 1434},
                          {3, 0, 0},       {255, 0, 0},     {-1, 0, 0}};
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.level);
        fixture.Axis().SetSupplyLevel(expected.level);
        fixture.Coalition().SetSupplyLevel(expected.level);
        EXPECT_EQ(fixture.Axis().GetResupplyFactor().GetRaw(), expected.axis);
        EXPECT_EQ(fixture.Coalition().GetResupplyFactor().GetRaw(), expected.other);
    }
}

TEST_F(SideRecordTest, ScheduleKindsAreThoseOfTheSchedulesThenNoneWithForcesOnTheMap) {
    ScenSide& side = fixture.Axis();
    // Starts from a fresh vector each time, so the result shows what one call lists and nothing
    // left from the call before.
    const auto kinds = [&side] {
        std::vector<int32_t> listed;
        side.GetScheduleKinds(listed);
        return listed;
    };
    // Two schedules of the same kind must be listed as one kind.
    for (const int32_t kind : {0, 0}) {
        auto* schedule = fixture.Add<ScenReinforcementSchedule>();
        schedule->SetKind(kind);
        side.AddReinforcementSchedule(schedule);
    }
    EXPECT_EQ(kinds(), std::vector<int32_t>{0});
    ScenRealForce* force = fixture.AddSideForce(side, {500, 500});
    EXPECT_EQ(kinds(), (std::vector<int32_t>{0, ScenSide::kNoReinforcements}));
    // The side's only force is now off the map, so the choice of no reinforcements has to
    // disappear again; otherwise the side could be left with no forces at all.
    force->SetMapStatus(kMapStatusReinforcement);
    auto* favouring = fixture.Add<ScenReinforcementSchedule>();
    favouring->SetKind(2);
    side.AddReinforcementSchedule(favouring);
    EXPECT_EQ(kinds(), (std::vector<int32_t>{0, 2}));
}

TEST_F(SideRecordTest, AScheduleOfTheKindIsDrawnAndNoneWithoutOne) {
    ScenSide& side = fixture.Axis();
    std::vector<ScenReinforcementSchedule*> standard;
    // Three schedules of kind 0 with one of kind 1 between them, so an index among those of the
    // kind differs from an index into the whole list.
    for (const int32_t kind : {0, 1, 0, 0}) {
        auto* schedule = fixture.Add<ScenReinforcementSchedule>();
        schedule->SetKind(kind);
        side.AddReinforcementSchedule(schedule);
        if (kind == 0)
            standard.push_back(schedule);
    }
    // The test makes the draw itself first, then seeds again and lets the side choose. The same
    // schedule and the same generator state afterwards prove that the choice takes exactly one
    // draw from the shared generator; an extra draw would shift every later random result.
    KSRandom::Seed(4711);
    const int32_t drawn = RandomInt(2);
    const int32_t afterOneDraw = KSRandom::GetState();
    KSRandom::Seed(4711);
    side.ChooseReinforcementSchedule(0);
    EXPECT_EQ(side.GetCurrentReinforcementSchedule(), standard[static_cast<size_t>(drawn)]);
    EXPECT_EQ(KSRandom::GetState(), afterOneDraw);

    // No schedule of the kind: none is current and nothing is drawn, alike on every machine.
    const int32_t changes = side.GetChangeCounter();
    side.ChooseReinforcementSchedule(2);
    EXPECT_EQ(side.GetCurrentReinforcementSchedule(), nullptr);
    EXPECT_EQ(KSRandom::GetState(), afterOneDraw);
    // The choice counts as one edit even when it finds no schedule.
    EXPECT_EQ(side.GetChangeCounter(), changes + 1);

    side.ChooseReinforcementSchedule(1);
    // The only schedule of kind 1 was added second, hence index 1 of the side's list. It is made
    // current here so that the next call has something to clear.
    EXPECT_EQ(side.GetCurrentReinforcementSchedule(), side.GetReinforcementSchedules()[1].Get());
    side.ChooseReinforcementSchedule(ScenSide::kNoReinforcements);
    EXPECT_EQ(side.GetCurrentReinforcementSchedule(), nullptr);
}

TEST(AirAvailabilityTest, ANewRecordIsStoredAsThirtyNineWords) {
    const std::string bytes = StoreToBytes(ScenAirAvailability());
    // 3 entries of 13 words, four bytes each, make 156 bytes with no count or header before them.
    // The check is an assertion because the load below relies on the size.
    ASSERT_EQ(bytes.size(), 39u * 4u);
    const auto read = LoadFromBytes<ScenAirAvailability>(bytes);
    for (int32_t entry = 0; entry < ScenAirAvailability::kEntries; ++entry)
        for (int32_t word = 0; word < ScenAirAvailability::kWords; ++word) {
            SCOPED_TRACE(testing::Message() << entry << "/" << word);
            EXPECT_EQ(read.GetWord(entry, word), word >= 5 && word <= 8 ? 4096 : 0);
        }
}

TEST(AirAvailabilityTest, WordsGoEntryByEntryInWordOrder) {
    ScenAirAvailability day;
    day.SetWord(0, ScenAirAvailability::kCloseSupportArrivals, 6);
    day.SetWord(2, ScenAirAvailability::kStaffSortiesUsed, -2);
    const std::string bytes = StoreToBytes(day);
    // Puts a word together from its four bytes, lowest byte first in the stream. The cast to an
    // unsigned byte matters: -2 is stored as FE FF FF FF, and a signed char would spread its sign
    // over the bits already gathered.
    const auto wordAt = [&bytes](int32_t index) {
        int32_t word = 0;
        for (int32_t byte = 3; byte >= 0; --byte)
            word = (word << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(index * 4 + byte)]);
        return word;
    };
    // A word lies at entry x 13 + word. The arrivals are word 3 of entry 0; index 18 is word 5 of
    // the untouched entry 1 and still holds its default; index 38 is the last word of entry 2.
    EXPECT_EQ(wordAt(3), 6);
    EXPECT_EQ(wordAt(13 + 5), 4096);
    EXPECT_EQ(wordAt(2 * 13 + 12), -2);
    const auto read = LoadFromBytes<ScenAirAvailability>(bytes);
    EXPECT_EQ(read.GetEntry(0), day.GetEntry(0));
    EXPECT_EQ(read.GetEntry(2), day.GetEntry(2));
}

namespace {
// Builds the stored form of a side by hand, independently of the side's own writing code. The
// objects it refers to live in the fixture's scenario, so that the references can be resolved on
// loading.
class SideStorageTest : public testing::Test {
protected:
    // The stored bytes of a side, field by field, with values unlike the defaults.
    std::string SideBytes(uint8_t surrenderState, uint8_t supplyLevel) {
        // The calls below must follow the stored order exactly: nothing in the bytes names a
        // field, so one call moved, added or of another width shifts everything after it.
        VersionedArchive bytes(kDataVersion, database);
        bytes.Reference(EstabSide::kClassID, estabSide->GetObjectID());
        bytes.Reference(ScenRealForce::kClassID, top->GetObjectID());
        bytes.Long(1).Reference(ScenRealForce::kClassID, top->GetObjectID());
        // The task list and the three selections.
        for (int32_t list = 0; list < 4; ++list)
            bytes.Long(1).Reference(ScenTask::kClassID, task->GetObjectID());
        for (int32_t list = 0; list < ScenSide::kTemplateLists; ++list)
            bytes.Long(0);
        bytes.Reference(ScenSide::kClassID, enemy->GetObjectID());
        bytes.Long(0);
        // Three control cells with the values 0, 4 and 2, then the start-empty flag, switched off
        // against its default.
        bytes.Long(3).Byte(0).Byte(4).Byte(2).Byte(0);
        bytes.Long(3).Long(1).Long(34).Long(14);
        // The planning factors are stored raw, so 6 and 10 are multiplied by 4096; the defaults
        // are 5 and 9.
        bytes.Long(6 * 4096).Long(10 * 4096);
        bytes.Long(1);
        // Each word holds its own index, so word 12 of entry 2 must read back as 2 x 13 + 12 = 38.
        for (int32_t word = 0; word < 3 * 13; ++word)
            bytes.Long(word);
        bytes.Long(1).Long(70000).Long(0).Long(7);
        bytes.Long(1).Reference(ScenVictoryCondition::kClassID, condition->GetObjectID());
        // Thirteen different figures, 10 to 130, so that each getter shows which position it
        // reads: 30 is the third, 80 the eighth and 130 the last.
        for (int32_t figure = 1; figure <= 13; ++figure)
            bytes.Long(figure * 10);
        bytes.Long(-2048).Long(1024);
        bytes.Byte(surrenderState).Long(42).Byte(3);
        bytes.NoReference().Long(0).NoReference().Long(0);
        bytes.Byte(supplyLevel).Long(0);
        return bytes.GetBytes();
    }

    // The bytes are laid out for this data version, so loading and storing must both be told to
    // use it.
    static constexpr int32_t kDataVersion = 48;

    // Must stay the first member: the initialisers below take their objects from it, and the task
    // needs the force declared before it.
    SidesFixture fixture;
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    EstabSide* estabSide = fixture.Axis().GetEstabSide();
    ScenSide* enemy = &fixture.Coalition();
    ScenRealForce* top = fixture.AddSideForce(fixture.Axis(), {500, 500});
    ScenTask* task = fixture.AddTask(kTaskAttack, top);
    ScenVictoryCondition* condition = fixture.Add<ScenVictoryCondition>();
};
} // namespace

TEST_F(SideStorageTest, EveryFieldReadsBackAndIsWrittenAgainByteForByte) {
    const std::string stored = SideBytes(ScenSide::kSurrenderOffered, ScenSide::kSupplyLess);
    // A new side rather than one of the fixture's, so everything read from it below comes from the
    // bytes.
    ScenSide side;
    ASSERT_TRUE(LoadAtVersion(side, stored, kDataVersion, database));
    EXPECT_EQ(StoreAtVersion(side, kDataVersion, database), stored);
    // The byte comparison alone would still pass if two fields of equal width were swapped both in
    // reading and in writing. The getters show that each value reached its own field.
    EXPECT_EQ(side.GetName(), "Axis");
    EXPECT_EQ(side.GetTopForce(), top);
    EXPECT_EQ(side.GetEnemySide(), enemy);
    for (const auto* list :
         {&side.GetTasks(), &side.GetAttackTasks(), &side.GetMarkedTasks(), &side.GetDelayTasks()})
        EXPECT_EQ(list->front().Get(), task);
    EXPECT_EQ(side.GetControlGrid(), (CKepVector<uint8_t>{0, 4, 2}));
    EXPECT_FALSE(side.ControlCellsStartEmpty());
    EXPECT_EQ(side.GetIntelGridWidth(), 34);
    EXPECT_EQ(side.GetSecondPlanningFactor(), CKepFloat(10));
    EXPECT_EQ(side.GetAirAvailability().front().GetWord(2, 12), 38);
    EXPECT_EQ(side.GetAvailableAirSupport().front(), KSDateTime::FromMinutes(70000));
    EXPECT_EQ(side.GetStrikeDelay(), KSDuration(7));
    EXPECT_EQ(side.GetVictoryConditions().front().Get(), condition);
    EXPECT_EQ(side.GetLossValue(ScenSide::kLossIndirectFire), 30);
    EXPECT_EQ(side.GetLossCount(ScenSide::kLossPersonnel), 40);
    EXPECT_EQ(side.GetLossMaximum(ScenSide::kLossVehicles), 80);
    EXPECT_EQ(side.GetExplicitMaximum(), 130);
    EXPECT_EQ(side.GetVictoryRatioDifference(), CKepFloat::FromRaw(-2048));
    EXPECT_EQ(side.GetSurrenderState(), ScenSide::kSurrenderOffered);
    EXPECT_EQ(side.GetSurrenderCountdown(), KSDuration(42));
    EXPECT_EQ(side.GetStaffPlanChoice(), 3);
    EXPECT_EQ(side.GetSupplyLevel(), ScenSide::kSupplyLess);
}

// A damaged file: the states outside their ranges load, count as none and give no supply, and are
// written back as they were.
TEST_F(SideStorageTest, StatesOutsideTheirRangesLoadAndCountAsNone) {
    // Neither 7 nor 200 is a known state. The getters answer as if there were none, yet the side
    // keeps the raw values; correcting them on loading would break the byte comparison below.
    const std::string stored = SideBytes(7, 200);
    ScenSide side;
    ASSERT_TRUE(LoadAtVersion(side, stored, kDataVersion, database));
    EXPECT_EQ(side.GetSurrenderState(), ScenSide::kSurrenderNone);
    EXPECT_EQ(side.GetResupplyFactor(), CKepFloat());
    // Compared before the calls below, which change the stored countdown.
    EXPECT_EQ(StoreAtVersion(side, kDataVersion, database), stored);
    // No offer is pending, so none can expire or be accepted.
    side.Surrender();
    side.MinuteUpdate();
    EXPECT_EQ(side.GetSurrenderState(), ScenSide::kSurrenderNone);
    // The countdown of 42 from the file is set to 0 instead of running on.
    EXPECT_EQ(side.GetSurrenderCountdown(), KSDuration(0));
    EXPECT_FALSE(fixture.GetRoot().IsEnded());
}
