/*
 * Gathers play statistics in one table of counters and passes it to the store as the header of the
 * recording file. The public methods that touch the table or write to the store take m_lock; Raise
 * and CountTask take none and rely on their caller holding it. Each minute UpdateMinuteStatistics
 * copies what it needs from the tasks and the view into plain fields, and CountMinute then counts
 * them under the lock.
 */
#include "game/TestFile.h"

#include "foundation/Thread.h"
#include "game/GamePlan.h"
#include "game/GameTask.h"
#include "game/ScenarioDocument.h"
#include "game/TestFileEntry.h"
#include "game/Win32GameDocument.h"
#include "mapview/Win32MapView.h"
#include "scenario/forces/ScenBandTables.h"

namespace {

// The counter of each event kind 0-6.
constexpr int32_t kEventCounters[] = {1129, 1130, 1122, 1124, 1126, 1127, 1128};

// Offsets within the block of a task type.
constexpr int32_t kTaskCount = 1;
// Where a task's value is added to an offset, it must stay below the next offset: move rates 0 and
// 1 land on 15 and 16, and 2 would already be counted as route type 0.
constexpr int32_t kFormation = 2;
constexpr int32_t kMoveRate = 15;
constexpr int32_t kRouteType = 17;
constexpr int32_t kAggressionBand = 23;
constexpr int32_t kRateOfFire = 28;
constexpr int32_t kCasualtyBand = 31;
constexpr int32_t kShapeSet = 36;
constexpr int32_t kShapeAutomatic = 37;
constexpr int32_t kFlagAClear = 38;
constexpr int32_t kFlagASet = 39;
constexpr int32_t kWayPoints = 40;

} // namespace

TestFile::~TestFile() {
    CloseRecording();
}

TestFile& TestFile::Instance() {
    // A local static is made once even when several threads ask first. Its destructor closes the
    // recording at exit.
    static TestFile instance;
    return instance;
}

void TestFile::InstallThreadExceptionHook() {
    SetThreadExceptionFilter(&TestFile::ThreadExceptionHook);
}

int TestFile::ThreadExceptionHook(const std::exception_ptr&) {
    Instance();
    return 0;
}

int TestFile::FilterException(const std::exception_ptr&) {
    return 0;
}

void TestFile::CountEvent(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kEventCounters))) {
        return;
    }
    ThreadResourceLock lock(m_lock);
    // The table has gaps: kinds 2 and 3 raise 1122 and 1124, because 1123 and 1125 are the
    // per-minute counters of the display flag.
    Raise(kEventCounters[kind]);
}

void TestFile::CountMinute(const std::vector<TestFileTaskFields>& tasks,
                           const TestFileMapViewFields* mapView) {
    // One lock spans the whole pass, so FlushHeader cannot write a half-counted minute.
    ThreadResourceLock lock(m_lock);
    for (const TestFileTaskFields& task : tasks) {
        CountTask(task);
    }
    if (mapView != nullptr) {
        Raise(mapView->displayFlag ? kDisplayFlagOnMinute : kDisplayFlagOffMinute);
        Raise(kMapViewLevelBase + mapView->optionLevel);
        // Zoom shifts start at 1, so shift 1 raises 1131 itself.
        Raise(kZoomShiftBase + mapView->zoomShift - 1);
    }
}

void TestFile::CountTask(const TestFileTaskFields& task) {
    // The 27 blocks of 41 counters fill 0 to 1106, right below kMapViewLevelBase; a type outside
    // them would raise foreign counters.
    if (task.type < 0 || task.type >= kTaskTypeCount) {
        return;
    }
    // Type 3 has its block at 123, so its formation 2 raises 123 + 2 + 2 = 127.
    const int32_t block = kTaskBlockSize * task.type;
    Raise(block + kTaskCount);
    Raise(block + kFormation + task.formationType);
    Raise(block + kMoveRate + task.moveRate);
    Raise(block + kRouteType + task.routeType);
    Raise(block + kAggressionBand + kTaskAggressionBands.FindBand(task.aggressionLevel));
    Raise(block + kRateOfFire + task.rateOfFire);
    Raise(block + kCasualtyBand + kTaskLossesBands.FindBand(task.casualtyLevel));
    // Both measures must be set; one of them alone counts as automatic.
    Raise(block + (task.frontage != 0 && task.depth != 0 ? kShapeSet : kShapeAutomatic));
    Raise(block + (task.flagA ? kFlagASet : kFlagAClear));
    // Adds the number of way points, not one, so that dividing by the block's task count gives the
    // average.
    Raise(block + kWayPoints, task.wayPointCount);
}

void TestFile::UpdateMinuteStatistics() {
    ScenarioDocument* document = ScenarioDocument::GetCurrent();
    if (document == nullptr) {
        return;
    }
    std::vector<TestFileTaskFields> tasks;
    for (const GameTask* task : document->GetGamePlan().CollectTasks()) {
        // The values go in by position and must follow the declaration order of
        // TestFileTaskFields: option A becomes formationType, options B and C become frontage and
        // depth.
        tasks.push_back({task->GetType(), task->GetOptionA(), task->GetMoveRate(), task->GetRouteType(),
                         task->GetAggressionLevel(), task->GetRateOfFire(), task->GetCasualtyLevel(),
                         task->GetOptionB(), task->GetOptionC(), task->GetFlagA(), task->GetWayPointCount()});
    }
    // A document of another kind gives null here; its tasks are still counted, just without a map
    // view.
    const auto* game = dynamic_cast<const Win32GameDocument*>(document);
    const Win32MapView* view = game ? game->GetMapView() : nullptr;
    if (view == nullptr) {
        CountMinute(tasks, nullptr);
        return;
    }
    const TestFileMapViewFields mapView{view->GetDisplayOption(), view->GetOptionLevel(),
                                        view->GetZoomShift()};
    CountMinute(tasks, &mapView);
}

void TestFile::FlushHeader() {
    ThreadResourceLock lock(m_lock);
    m_store.WriteHeader(m_header);
}

int32_t TestFile::GetCounter(int32_t index) const {
    if (index < 0 || index >= TestFileHeader::kCounterCount) {
        return 0;
    }
    ThreadResourceLock lock(m_lock);
    return m_header.counters[static_cast<size_t>(index)];
}

bool TestFile::OpenRecording(const std::filesystem::path& path) {
    ThreadResourceLock lock(m_lock);
    return m_store.Open(path, m_header);
}

void TestFile::Record(const TestFileEntry& entry) {
    ThreadResourceLock lock(m_lock);
    m_store.AppendEntry(entry);
}

void TestFile::CloseRecording() {
    ThreadResourceLock lock(m_lock);
    // Counters raised since the last flush reach the file only through this write, so it has to
    // come before Close.
    m_store.WriteHeader(m_header);
    m_store.Close();
}

void TestFile::Raise(int32_t index, int32_t by) {
    if (index < 0 || index >= TestFileHeader::kCounterCount) {
        return;
    }
    m_header.counters[static_cast<size_t>(index)] += by;
}
