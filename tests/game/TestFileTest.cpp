/*
 * Checks where the statistics file counts what happens in a game. Events, tasks and the map view
 * each have fixed places in one table of counters, and a test feeds in known values, reads those
 * places and often sums the rest to show that nothing else moved. Most tests use an instance of
 * their own; the test of the minute pass uses the shared one, whose counts may already be above
 * zero, and so compares differences.
 */
#include "game/TestFile.h"
#include "foundation/Thread.h"
#include "game/Win32GameDocument.h"
#include "mapview/Win32ScenarioView.h"
#include "scenario/forces/ScenBandTables.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace {

// Both ends are included.
int32_t Sum(const TestFile& file, int32_t first, int32_t last) {
    int32_t sum = 0;
    for (int32_t index = first; index <= last; ++index) {
        sum += file.GetCounter(index);
    }
    return sum;
}

TEST(TestFileTest, FreshInstanceIsSlowAttendedAndEmpty) {
    const TestFile file;
    EXPECT_FALSE(file.IsFastMode());
    EXPECT_FALSE(file.IsUnattendedExit());
    EXPECT_EQ(Sum(file, 0, TestFileHeader::kCounterCount - 1), 0);
}

TEST(TestFileTest, EventKindsCountIntoTheirCountersAndOthersAreIgnored) {
    TestFile file;
    const std::pair<int32_t, int32_t> kinds[] = {{0, 1129}, {1, 1130}, {2, 1122}, {3, 1124},
                                                 {4, 1126}, {5, 1127}, {6, 1128}};
    for (const auto& [kind, counter] : kinds) {
        file.CountEvent(kind);
        EXPECT_EQ(file.GetCounter(counter), 1) << "kind " << kind;
    }
    file.CountEvent(2);
    EXPECT_EQ(file.GetCounter(1122), 2);
    file.CountEvent(7);
    file.CountEvent(-1);
    // Seven kinds once each and kind 2 once more make 8; kinds 7 and -1 add nothing.
    EXPECT_EQ(Sum(file, 0, TestFileHeader::kCounterCount - 1), 8);
}

TEST(TestFileTest, TaskOfTheLastTypeFillsTheLastBlock) {
    TestFile file;
    TestFileTaskFields task;
    task.type = 26;
    task.formationType = 12;
    task.moveRate = 1;
    task.routeType = 5;
    // The level is counted by the band it falls in. The middle of band 4 is taken so that the
    // expected place is 23 + 4 in the block.
    task.aggressionLevel = kTaskAggressionBands.GetMidValue(4);
    task.rateOfFire = 2;
    task.casualtyLevel = kTaskLossesBands.GetMidValue(4);
    task.frontage = 300;
    task.depth = 0;
    task.flagA = true;
    task.wayPointCount = 3;
    file.CountMinute({task, task}, nullptr);

    // A task type has a block of 41 counters, and a choice is counted at the start of its range
    // plus its value. Formation 12 goes to 1066 + 2 + 12 = 1080, route 5 to 1066 + 17 + 5 = 1088.
    const int32_t block = 41 * 26;
    EXPECT_EQ(block, 1066);
    EXPECT_EQ(file.GetCounter(block + 0), 0);
    EXPECT_EQ(file.GetCounter(block + 1), 2);
    EXPECT_EQ(file.GetCounter(block + 2 + 12), 2);
    EXPECT_EQ(file.GetCounter(block + 15 + 1), 2);
    EXPECT_EQ(file.GetCounter(block + 17 + 5), 2);
    EXPECT_EQ(file.GetCounter(block + 23 + 4), 2);
    EXPECT_EQ(file.GetCounter(block + 28 + 2), 2);
    EXPECT_EQ(file.GetCounter(block + 31 + 4), 2);
    EXPECT_EQ(file.GetCounter(block + 37), 2);
    EXPECT_EQ(file.GetCounter(block + 39), 2);
    // The last place of the block adds up way points instead of counting tasks: 3 + 3 for the two
    // tasks.
    EXPECT_EQ(file.GetCounter(1106), 6);
    EXPECT_EQ(Sum(file, 0, 1065), 0);
    EXPECT_EQ(Sum(file, 1107, TestFileHeader::kCounterCount - 1), 0);
}

TEST(TestFileTest, MapViewCountsItsFlagLevelAndZoom) {
    TestFile file;
    const TestFileMapViewFields shown{true, 3, 1};
    const TestFileMapViewFields hidden{false, 0, 4};
    file.CountMinute({}, &shown);
    file.CountMinute({}, &hidden);
    EXPECT_EQ(file.GetCounter(1123), 1);
    EXPECT_EQ(file.GetCounter(1125), 1);
    // Levels count from 1107, so level 3 is at 1110. Zoom 1 is at 1131 and zoom 4 at 1134.
    EXPECT_EQ(file.GetCounter(1110), 1);
    EXPECT_EQ(file.GetCounter(1107), 1);
    EXPECT_EQ(file.GetCounter(1131), 1);
    EXPECT_EQ(file.GetCounter(1134), 1);
}

// The minute's pass reads the first map view of the open game document: its display flag (the
// grid of the document's cache, off at first), its symbol level and its zoom shift; a new view
// shows level 13.
TEST(TestFileTest, TheMinutePassCountsTheDocumentsFirstMapView) {
    Win32GameDocument document({});
    Win32ScenarioView first;
    first.SetLevel(3);
    Win32ScenarioView second;
    document.AddMapView(&first);
    document.AddMapView(&second);
    // Attached views start at the widest zoom.
    first.SetZoomShift(4);
    TestFile& file = TestFile::Instance();
    const auto before = [&file](int32_t index) { return file.GetCounter(index); };
    const int32_t hidden = before(1125);
    const int32_t level = before(1110);
    const int32_t zoom = before(1134);
    file.UpdateMinuteStatistics();
    EXPECT_EQ(file.GetCounter(1125) - hidden, 1);
    EXPECT_EQ(file.GetCounter(1110) - level, 1);
    EXPECT_EQ(file.GetCounter(1134) - zoom, 1);

    // With the first view gone, the second becomes the document's first. Its level 13 is counted
    // at 1107 + 13 = 1120.
    document.RemoveMapView(&first);
    second.SetDisplayOption(true);
    const int32_t shown = before(1123);
    const int32_t newLevel = before(1120);
    file.UpdateMinuteStatistics();
    EXPECT_EQ(file.GetCounter(1123) - shown, 1);
    EXPECT_EQ(file.GetCounter(1120) - newLevel, 1);
    // The views are declared after the document and so are destroyed before it; both are taken out
    // of it first.
    document.RemoveMapView(&second);
}

TEST(TestFileTest, IndicesOutsideTheTableAreIgnored) {
    TestFile file;
    const TestFileMapViewFields farOut{false, 5000, 2000};
    const TestFileMapViewFields below{false, -2000, -2000};
    file.CountMinute({}, &farOut);
    file.CountMinute({}, &below);
    TestFileTaskFields unknownType;
    // Type 26 is the last. A block for 27 would begin at 41 * 27 = 1107, among the counters of the
    // map view.
    unknownType.type = 27;
    file.CountMinute({unknownType}, nullptr);
    EXPECT_EQ(Sum(file, 0, TestFileHeader::kCounterCount - 1), 2); // the two display-flag minutes
}

// The worker threads' filter asks the statistics file, which handles no exception itself.
TEST(TestFileTest, TheThreadHookIsInstalledAndHandlesNothing) {
    const ThreadExceptionFilter before = SetThreadExceptionFilter(nullptr);
    TestFile::InstallThreadExceptionHook();
    // Setting a filter returns the one it replaces, so this line reads the installed hook and
    // restores the earlier filter at once.
    EXPECT_EQ(SetThreadExceptionFilter(before), &TestFile::ThreadExceptionHook);
    const std::exception_ptr failure = std::make_exception_ptr(std::runtime_error("lost"));
    EXPECT_EQ(TestFile::ThreadExceptionHook(failure), 0);
    EXPECT_EQ(TestFile::FilterException(failure), 0);
}

} // namespace
