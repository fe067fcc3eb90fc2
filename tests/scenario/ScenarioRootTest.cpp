/*
 * Checks the scenario root: its defaults, display name and day count, the searches for forces by
 * area and by radius, the command list, the dig-in map and the choice of the current scenario. The
 * last tests cover the stored form, which they write and read through archives of a chosen data
 * version with the fixture's database resolving the references. The shared fixture holds one root
 * throughout. Tests that build further scenarios rely on the constructor making the newest one
 * current.
 */
#include "foundation/GridLoc.h"
#include "foundation/KSNamedObjectTable.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenRealForce.h"
#include "tests/fixtures/NotificationLog.h"
#include "tests/fixtures/ScenarioFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TerrainFixtureMap.h"
#include "tests/fixtures/VersionedArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr int32_t kCurrentVersion = 48;

class ScenarioRootTest : public ::testing::Test {
protected:
    // A force of the frontage (and the default depth of 300) standing at the point with the facing.
    ScenRealForce* AddFootprint(KSPoint<int32_t> location, int32_t frontage, CKepFloat facing = CKepFloat()) {
        // The force is placed last of the fixture's objects but stays with the fixture; the
        // returned pointer is valid while the test runs.
        ScenRealForce* force = fixture.AddForce(nullptr);
        force->SetLocation(location);
        force->SetFrontage(frontage);
        force->SetFacing(facing);
        return force;
    }

    ScenarioFixture fixture;
    // Bound to the fixture's root, so it must stay declared after the fixture.
    ScenScenario& root = fixture.GetRoot();
};
} // namespace

TEST_F(ScenarioRootTest, ANewScenarioHasTheDefaults) {
    // Built while the fixture's root is alive, which lets the last check show that the newer
    // scenario takes over as the current one.
    ScenScenario fresh;
    EXPECT_FALSE(fresh.IsEnded());
    EXPECT_EQ(fresh.GetDay(), 1);
    // The clock of a new scenario stands at minute -1, before any minute that counts from zero.
    EXPECT_EQ(fresh.GetCurrentTime().GetMinutes(), -1);
    EXPECT_EQ(fresh.GetMapRevision(), -1);
    EXPECT_EQ(fresh.GetEstablishmentRevision(), -1);
    EXPECT_EQ(fresh.GetWeatherSetting(), 3);
    EXPECT_EQ(fresh.GetOrdersDelay(), CKepFloat());
    EXPECT_EQ(fresh.GetTerrainTable(), nullptr);
    EXPECT_EQ(ScenScenario::Get(), &fresh);
}

// The name wins; without one the file's name speaks, from a folder of either system.
TEST_F(ScenarioRootTest, TheDisplayNameIsTheNameOrElseTheFilesName) {
    TempDir folder;
    // The ending .crs is cut off in either case, other endings stay, and a folder is cut off at a
    // backslash as well as at a slash.
    const std::pair<std::string, std::string> cases[] = {
        {"Ridgeline.CRS", "Ridgeline"},
        {"Ridgeline.dat", "Ridgeline.dat"},
        {"C:\\Games\\Scenarios\\Ridgeline.crs", "Ridgeline"},
    };
    for (const auto& [file, shown] : cases) {
        const std::string path = folder.File(file);
        {
            // The inner scope ends this database before the file is opened again below. Its single
            // scenario is the object loaded there by number 1.
            CKepDatabase database;
            database.Add(new ScenScenario);
            ASSERT_TRUE(database.SaveAs(path, kCurrentVersion, 128));
        }
        CKepDatabase database;
        ASSERT_TRUE(database.Open(path, CKepDatabase::kReadOnly));
        const auto* stored = dynamic_cast<ScenScenario*>(database.LoadByID(ScenScenario::kClassID, 1));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->GetDisplayName(), shown) << file;
    }
    // Once a name is set, the file no longer matters.
    root.SetName("Corvane Crossing");
    EXPECT_EQ(root.GetDisplayName(), "Corvane Crossing");
}

TEST_F(ScenarioRootTest, TheDayCountCountsTheMidnightsFromTheStartsDay) {
    // The count runs from midnight at the start of 12 June. Noon on the 14th is two and a half
    // days later, and the begun day counts, which makes 3. Midnight on the 14th is exactly 2.
    // Midnight on the 12th lies before the start and gives 0.
    root.SetStartTime(ScenarioFixture::AtDate(1950, 6, 12, 13, 0));
    root.SetEndTime(ScenarioFixture::AtDate(1950, 6, 14, 12, 0));
    EXPECT_EQ(root.GetDayCount(), 3);
    root.SetEndTime(ScenarioFixture::AtDate(1950, 6, 14, 0, 0));
    EXPECT_EQ(root.GetDayCount(), 2);
    root.SetEndTime(ScenarioFixture::AtDate(1950, 6, 12, 0, 0));
    EXPECT_EQ(root.GetDayCount(), 0);
}

// A region without days follows the fixed cycle of the sun: at 16:00 the sun is high and sets
// from 18:00.
TEST_F(ScenarioRootTest, WithoutARegionTheDayAheadIsTheAnswer) {
    const KSDateTime now = root.GetCurrentTime();
    // With no region to ask, the answer is simply 24 hours from now.
    EXPECT_EQ(root.GetHighSunTime(), now + KSDuration(24 * 60));
    root.SetWeatherRegion(fixture.Add<ScenWeatherRegion>());
    EXPECT_EQ(root.GetHighSunTime(), now);
    EXPECT_EQ(root.GetSunSettingTime(), now + KSDuration(2 * 60));
}

// Footprints lie frontage across and depth along the axis nearer the facing; touching edges do not
// count.
TEST_F(ScenarioRootTest, ForcesInAnAreaOverlapItStrictly) {
    // Half of 401 is 200 in whole units and half the depth is 150, so the footprint runs from 800
    // to 1200 across and from 850 to 1150 down.
    ScenRealForce* across = AddFootprint({1000, 1000}, 401);
    // Facing east, a quarter turn: the frontage lies north to south.
    ScenRealForce* turned = AddFootprint({2000, 1000}, 401, CKepFloat::FromRaw(-6434));
    const KSRect<int32_t> bounds = across->GetFootprintBounds();
    EXPECT_EQ(bounds.GetLeft(), 800);
    EXPECT_EQ(bounds.GetTop(), 850);
    EXPECT_EQ(bounds.GetRight(), 1200);
    EXPECT_EQ(bounds.GetBottom(), 1150);
    // The quarter turn swaps the sides: 2000 - 150 = 1850 on the left and 1000 - 200 = 800 at the
    // top.
    EXPECT_EQ(turned->GetFootprintBounds().GetLeft(), 1850);
    EXPECT_EQ(turned->GetFootprintBounds().GetTop(), 800);
    std::vector<ForceInArea> found;
    // The area begins exactly at the first force's right edge, 1200, and ends at 1500, short of
    // the second force.
    root.FindForcesInArea({bounds.GetRight(), 0, 1500, 5000}, found);
    EXPECT_TRUE(found.empty());
    // One unit further left the area overlaps the first force. Its right edge now touches the
    // second force's left edge at 1850, which still does not count.
    root.FindForcesInArea({bounds.GetRight() - 1, 0, 1850, 5000}, found);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].force.Get(), across);
    EXPECT_EQ(found[0].footprint.GetRight(), bounds.GetRight());
    // Both shares are 1 although the area covers a strip just one unit wide, so the search does
    // not measure them from the overlap.
    EXPECT_EQ(found[0].footprintCover, CKepFloat(1));
    EXPECT_EQ(found[0].areaShare, CKepFloat(1));
    EXPECT_EQ(found[0].menHit, 0);
    // A force still waiting as a reinforcement is left out, although its footprint lies inside the
    // area.
    turned->SetMapStatus(kMapStatusReinforcement);
    found.clear();
    root.FindForcesInArea({0, 0, 5000, 5000}, found);
    EXPECT_EQ(found.size(), 1U);
}

TEST_F(ScenarioRootTest, ForcesNearAPointStandStrictlyWithinTheRadius) {
    ScenRealForce* near = fixture.AddForce(nullptr);
    // A distance of 500 from the origin; the other force stands at 1000. Each radius below equals
    // one of these distances, and a force exactly on the circle is not found.
    near->SetLocation({300, 400});
    fixture.AddForce(nullptr)->SetLocation({600, 800});
    std::vector<ScenRealForce*> found;
    root.FindForcesNear({0, 0}, 1000, found);
    EXPECT_EQ(found, std::vector<ScenRealForce*>{near});
    found.clear();
    root.FindForcesNear({0, 0}, 500, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(ScenarioRootTest, RemovingACommandThatIsNotListedLeavesTheList) {
    auto* first = fixture.Add<ScenCommand>();
    auto* second = fixture.Add<ScenCommand>();
    root.AddCommand(first);
    root.AddCommand(second);
    // A command that is not in the list must not cost the last entry its place.
    root.RemoveCommand(fixture.Add<ScenCommand>());
    ASSERT_EQ(root.GetCommands().size(), 2U);
    EXPECT_EQ(root.GetCommands().back().Get(), second);
    // Removing a listed command closes the gap and keeps the other one.
    root.RemoveCommand(first);
    ASSERT_EQ(root.GetCommands().size(), 1U);
    EXPECT_EQ(root.GetCommands().front().Get(), second);
}

TEST_F(ScenarioRootTest, TheDigInMapOnlyRises) {
    const TerrainFixtureMap terrain;
    // Declared after the terrain, so the scenario's hold on the map ends before the map is
    // destroyed.
    const ScopedScenarioMap inUse(root, terrain.GetMap());
    const GridLoc cell(1, 1);
    root.RaiseCellDigInLevel(cell, 3);
    EXPECT_EQ(root.GetCellDigInLevel(cell), 3);
    const int32_t counter = root.GetChangeCounter();
    // A lower level is ignored altogether: the cell keeps 3 and the change counter does not move.
    root.RaiseCellDigInLevel(cell, 2);
    EXPECT_EQ(root.GetCellDigInLevel(cell), 3);
    EXPECT_EQ(root.GetChangeCounter(), counter);
    EXPECT_EQ(root.GetCellDigInLevel(GridLoc(100, 100)), 0);
}

TEST_F(ScenarioRootTest, TheScenarioParkedInTheTableIsMadeCurrentAgain) {
    // Parks the current root in the named object table, from where RestoreCurrent fetches it even
    // while a newer scenario is alive.
    ScenScenario::SaveCurrent();
    {
        ScenScenario other;
        EXPECT_EQ(ScenScenario::Get(), &other);
        ScenScenario::RestoreCurrent();
        EXPECT_EQ(ScenScenario::Get(), &root);
    }
    // With the table entry emptied, restoring leaves no current scenario, although the root still
    // exists. The next one constructed becomes current as usual.
    KSNamedObjectTable::Set("scenario", nullptr);
    ScenScenario::RestoreCurrent();
    EXPECT_EQ(ScenScenario::Get(), nullptr);
    ScenScenario newer;
    EXPECT_EQ(ScenScenario::Get(), &newer);
}

TEST_F(ScenarioRootTest, VictoryRatiosEndWithTheGameEndedNotice) {
    NotificationLog log(fixture.GetDocument().GetSubject());
    root.UpdateAllVictoryRatios();
    // Compares the whole list, so a second notice or one of another kind fails the test too.
    EXPECT_EQ(log.Codes(), std::vector<int32_t>{ScenScenario::kGameEnded});
}

// Every stored field, an event in the queue and the references of the lists, written and read back.
TEST_F(ScenarioRootTest, TheStoredFormReadsBackByteForByte) {
    root.SetDay(2);
    root.End();
    root.SetName("Corvane Crossing");
    for (int32_t text = 2; text <= 6; ++text)
        root.SetText(text, "Text " + std::to_string(text));
    // One bit wider than the field: the option byte keeps the low eight bits, 0xFF.
    root.SetOptionByte(0x1FF);
    // Option 1 is the orders delay, read back below through GetOrdersDelay. Raw 6144 is 1.5.
    root.SetOption1(CKepFloat::FromRaw(6144));
    root.SetOption2(1);
    root.SetFireValueScale(CKepFloat(90));
    auto* side = fixture.Add<ScenSide>();
    root.AddSide(side);
    root.AddCommand(fixture.Add<ScenCommand>());
    auto* region = fixture.Add<ScenWeatherRegion>();
    root.AddWeatherRegion(region);
    root.SetWeatherRegion(region);
    FixtureEvent* event = fixture.AddEvent(ScenEvent::kTypeDefend);
    event->SetTime(ScenarioFixture::AtMinute(5));
    root.ScheduleEvent(event);
    // References are written and resolved against the same database, so the loaded lists must
    // point at the very objects made above.
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    const std::string stored = StoreAtVersion(root, kCurrentVersion, database);
    ScenScenario loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, stored, kCurrentVersion, database));
    // Storing the loaded root again and comparing bytes also covers fields that are not checked
    // one by one below.
    EXPECT_EQ(StoreAtVersion(loaded, kCurrentVersion, database), stored);
    EXPECT_TRUE(loaded.IsEnded());
    EXPECT_EQ(loaded.GetText(6), "Text 6");
    EXPECT_EQ(loaded.GetOptionByte(), 0xFF);
    EXPECT_EQ(loaded.GetOrdersDelay().GetRaw(), 6144);
    EXPECT_EQ(loaded.GetSides().front().Get(), side);
    EXPECT_EQ(loaded.GetWeatherRegion(), region);
    ASSERT_EQ(loaded.GetEventQueue().size(), 1U);
    EXPECT_EQ(loaded.GetEventQueue().begin()->Get(), event);
}

// The orders delay came with data version 38; an archive without a version has none either.
TEST_F(ScenarioRootTest, OlderFilesHaveNoOrdersDelay) {
    root.SetOption1(CKepFloat(1));
    CKepDatabase* database = &fixture.GetScenarioDatabase();
    // Version 38 is the first that holds the delay, which makes it the yardstick for the size of
    // the older forms.
    const std::string withDelay = StoreAtVersion(root, 38, database);
    for (const int32_t version : {37, -1}) {
        const std::string withoutDelay = StoreAtVersion(root, version, database);
        // The delay takes four bytes, and nothing else may differ in size between these versions.
        EXPECT_EQ(withoutDelay.size() + 4, withDelay.size());
        ScenScenario loaded;
        ASSERT_TRUE(LoadAtVersion(loaded, withoutDelay, version, database));
        EXPECT_EQ(loaded.GetOrdersDelay(), CKepFloat()) << version;
    }
    ScenScenario loaded;
    ASSERT_TRUE(LoadAtVersion(loaded, withDelay, 38, database));
    EXPECT_EQ(loaded.GetOrdersDelay(), CKepFloat(1));
}

// A text longer than the form allows, or a count of more queued events than bytes left, refuses
// the read before anything is allocated for it.
TEST_F(ScenarioRootTest, ADamagedRootRefusesTheRead) {
    // The root must be unchanged here: the offsets below hold only while its event queue is empty.
    const std::string stored = StoreAtVersion(root, kCurrentVersion, &fixture.GetScenarioDatabase());
    // The queue's count follows the ended byte, the clock and the day; the name's length follows
    // the empty queue.
    const size_t queueAt = 1 + 4 + 4;
    for (const size_t at : {queueAt, queueAt + 4}) {
        std::string damaged = stored;
        // Overwrites exactly four bytes with a count of a million, so the record keeps its size
        // and the rest of its content.
        damaged.replace(at, 4, VersionedArchive(kCurrentVersion, nullptr).Long(1000000).GetBytes());
        ScenScenario loaded;
        EXPECT_THROW(LoadAtVersion(loaded, damaged, kCurrentVersion, &fixture.GetScenarioDatabase()),
                     CKepBadDataException)
            << at;
    }
}
