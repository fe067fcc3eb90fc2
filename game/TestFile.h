#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/ThreadResource.h"
#include "game/TestFileStore.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

class ScenScenario;
class TestFileEntry;
class Thread;

// What the statistics count of one order of the local player, once per game minute.
struct TestFileTaskFields {
    int32_t type = 0;
    int32_t formationType = 0;
    int32_t moveRate = 0;
    int32_t routeType = 0;
    CKepFloat aggressionLevel;
    int32_t rateOfFire = 0;
    CKepFloat casualtyLevel;
    int32_t frontage = 0;
    int32_t depth = 0;
    bool flagA = false;
    int32_t wayPointCount = 0;
};

// What the statistics count of the map view, once per game minute.
struct TestFileMapViewFields {
    bool displayFlag = false;
    int32_t optionLevel = 0;
    int32_t zoomShift = 1;
};

// The process-wide gatherer of play statistics: 2000 counters raised by events as they happen and
// by a pass over the player's orders and the map view every game minute, written into the header
// of a statistics and recording file while one is open.
class TestFile {
public:
    static constexpr int32_t kTaskTypeCount = 27;
    static constexpr int32_t kTaskBlockSize = 41;
    static constexpr int32_t kMapViewLevelBase = 1107;
    static constexpr int32_t kDisplayOptionOn = 1122;
    static constexpr int32_t kDisplayFlagOnMinute = 1123;
    static constexpr int32_t kDisplayOptionOff = 1124;
    static constexpr int32_t kDisplayFlagOffMinute = 1125;
    static constexpr int32_t kZoomShiftBase = 1131;

    TestFile() = default;
    // Writes the header a last time into an open file.
    ~TestFile();
    TestFile(const TestFile&) = delete;
    TestFile& operator=(const TestFile&) = delete;

    // The process's instance, made on first use.
    static TestFile& Instance();

    // Start-up makes ThreadExceptionHook the filter that the worker threads ask.
    static void InstallThreadExceptionHook();
    // Makes sure the instance exists, so that the statistics outlive the failing thread; handles
    // nothing (0).
    static int ThreadExceptionHook(const std::exception_ptr& exception);
    // Asked by the main thread's filter; handles nothing (0).
    static int FilterException(const std::exception_ptr& exception);

    // Fixed points at which the game event thread, the network layer and the game document tell
    // the file what happens; nothing of them is recorded.
    void NoteThreadStart(const Thread&) {}
    void NoteThreadEnd(const Thread&) {}
    void NoteException(const std::exception&) {}
    void NoteScenarioFileLoading(const std::string&) {}
    void NoteScenarioLoaded(const ScenScenario&) {}
    void NoteGameEnded() {}

    // Fast mode drops the event thread's refresh pacing; only tests and benchmarks set it.
    bool IsFastMode() const { return m_fastMode; }
    void SetFastMode(bool fast) { m_fastMode = fast; }
    bool IsUnattendedExit() const { return m_unattendedExit; }

    // Counts one event of a kind 0-6; other kinds change nothing.
    void CountEvent(int32_t kind);
    // The per-minute pass over the given orders and, when there is one, the map view.
    void CountMinute(const std::vector<TestFileTaskFields>& tasks, const TestFileMapViewFields* mapView);
    // The per-minute pass over the current document's game plan.
    void UpdateMinuteStatistics();
    // Writes the header into the open file, if any.
    void FlushHeader();

    // 0 for an index outside the table.
    int32_t GetCounter(int32_t index) const;

    // The recording file: the header now, the entries as they are recorded.
    bool OpenRecording(const std::filesystem::path& path);
    bool IsRecording() const { return m_store.IsOpen(); }
    void Record(const TestFileEntry& entry);
    void CloseRecording();

private:
    // Indices outside the table change nothing.
    void Raise(int32_t index, int32_t by = 1);
    void CountTask(const TestFileTaskFields& task);

    std::atomic<bool> m_fastMode{false};
    std::atomic<bool> m_unattendedExit{false};
    mutable ThreadResource m_lock;
    TestFileHeader m_header;
    TestFileStore m_store;
};
