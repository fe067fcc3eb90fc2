#pragma once

#include "foundation/KSColor.h"
#include "foundation/KSGeometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameAnimForce;

// A report floating on the map for a while; shown while its time is above 0.
class ToolViewReport {
public:
    virtual ~ToolViewReport() = default;

    bool IsShown() const { return timeLeft > 0; }
    bool HasText() const { return !text.empty(); }
    // The unit icon the report names; null when it names none or the icon has gone since.
    GameAnimForce* GetForce() const { return force ? *force : nullptr; }

    std::string text;
    int32_t timeLeft = 0;
    KSColor colour;
    KSPoint<int32_t> location = kNullLocation;
    int32_t reportType = 0;
    // The icon's own handle, which the icon clears when it goes.
    std::shared_ptr<GameAnimForce* const> force;
};

// The last reports that reached the player, in a ring, with the one he stepped to. Stepping shows
// the reports again and staggers their times so that they go one by one, oldest first.
class ToolViewReports {
public:
    static constexpr int32_t kEntryCount = 12;
    static constexpr int32_t kShowTime = 15000;
    static constexpr int32_t kStaggerStep = 1500;

    virtual ~ToolViewReports() = default;

    // The one ring of the program.
    static ToolViewReports& Instance();

    void Add(const std::string& text, int32_t reportType, const KSPoint<int32_t>& location,
             GameAnimForce* force, const KSColor& colour, int32_t time);
    // Empties every entry, shown or run out; whether any was shown.
    bool ClearAll();
    // Page Up and Page Down: whether anything changed.
    bool StepOlder();
    bool StepNewer();
    // End: the newest report, shown again when it has run out.
    void ShowLatest();
    ToolViewReport& GetEntry(int32_t index) { return m_entries[static_cast<size_t>(index)]; }
    int32_t GetNewest() const { return m_newest; }
    int32_t GetCurrent() const { return m_current; }

private:
    friend class ToolViewReportIterator;

    static int32_t Next(int32_t index) { return (index + 1) % kEntryCount; }
    static int32_t Previous(int32_t index) { return (index + kEntryCount - 1) % kEntryCount; }
    bool IsShown(int32_t index) const { return m_entries[static_cast<size_t>(index)].IsShown(); }
    bool IsShownWithText(int32_t index) const {
        return IsShown(index) && m_entries[static_cast<size_t>(index)].HasText();
    }
    // Shows the entry for the full time and makes it current.
    void Revive(int32_t index);
    // The first entry after the newest, round the ring, that is shown with a text; -1 when none.
    int32_t FirstShownAfterNewest() const;
    void Restagger();

    std::array<ToolViewReport, kEntryCount> m_entries;
    int32_t m_newest = -1;
    int32_t m_current = -1;
};

// The shown entries of the ring, oldest first, and where the current one stands among them.
class ToolViewReportIterator {
public:
    // A current entry whose time has run out is no longer current.
    explicit ToolViewReportIterator(ToolViewReports& reports);

    const std::vector<int32_t>& GetIndexes() const { return m_indexes; }
    // The position of the current entry among the indexes; -1 when none.
    int32_t GetCurrentPosition() const { return m_currentPosition; }
    // Counts the entry at the position down by the elapsed time; true when it has just run out.
    bool Tick(int32_t position, int32_t elapsedMilliseconds);

private:
    ToolViewReports& m_reports;
    std::vector<int32_t> m_indexes;
    int32_t m_currentPosition = -1;
};
