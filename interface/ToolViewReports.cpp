/*
 * Keeps the latest twelve map reports in a ring and lets the player walk back and forth through
 * them. Add writes at m_newest and, once the ring is full, overwrites the oldest, while stepping
 * moves m_current and can give run-out entries time again. An index of -1 in either means there is
 * no such report. A ToolViewReportIterator takes a snapshot of the shown entries, and its Tick
 * counts them down and drops m_current when that entry runs out.
 */
#include "interface/ToolViewReports.h"

#include "mapview/GameAnimForce.h"

// Never destroyed: whatever still runs while the program ends finds it.
ToolViewReports& ToolViewReports::Instance() {
    static auto* reports = new ToolViewReports;
    return *reports;
}

void ToolViewReports::Add(const std::string& text, int32_t reportType, const KSPoint<int32_t>& location,
                          GameAnimForce* force, const KSColor& colour, int32_t time) {
    // From -1 the first report lands in entry 0, and after entry 11 the next goes to 0 again. A
    // time of 0 stores the report unshown, yet StepOlder can still bring it up.
    m_newest = Next(m_newest);
    ToolViewReport& entry = GetEntry(m_newest);
    entry.text = text;
    entry.timeLeft = time;
    entry.colour = colour;
    entry.location = location;
    entry.reportType = reportType;
    entry.force = force != nullptr ? force->GetHandle() : nullptr;
}

// Run-out entries are emptied too: the ring is cleared when a game's map view is made, and no report
// of a game left before may be stepped back to.
bool ToolViewReports::ClearAll() {
    bool anyShown = false;
    for (ToolViewReport& entry : m_entries) {
        anyShown = anyShown || entry.IsShown();
        entry = ToolViewReport();
    }
    m_newest = -1;
    m_current = -1;
    return anyShown;
}

bool ToolViewReports::StepOlder() {
    if (m_newest < 0) {
        return false;
    }
    // A newest report that has run out is where stepping back begins, whatever m_current holds.
    if (!IsShown(m_newest)) {
        Revive(m_newest);
    } else {
        if (m_current < 0) {
            return false;
        }
        const int32_t candidate = Previous(m_current);
        // Back at the newest means the whole ring has been walked.
        if (candidate == m_newest) {
            return false;
        }
        if (GetEntry(candidate).HasText()) {
            Revive(candidate);
        } else if (IsShown(candidate)) {
            m_current = candidate;
        } else {
            return false;
        }
    }
    Restagger();
    return true;
}

bool ToolViewReports::StepNewer() {
    if (m_newest < 0 || !IsShown(m_newest)) {
        return false;
    }
    if (m_current == m_newest) {
        // Stepping on from the newest report takes the reports away, oldest first.
        const int32_t oldest = FirstShownAfterNewest();
        if (oldest >= 0) {
            GetEntry(oldest).timeLeft = 0;
        } else {
            GetEntry(m_newest).timeLeft = 0;
            m_current = -1;
        }
    } else if (m_current >= 0) {
        m_current = Next(m_current);
    } else {
        // The newest itself is not searched, so the answer is false when no other report is shown
        // with a text.
        const int32_t oldest = FirstShownAfterNewest();
        if (oldest < 0) {
            return false;
        }
        m_current = oldest;
    }
    Restagger();
    return true;
}

void ToolViewReports::ShowLatest() {
    if (m_newest < 0 || !GetEntry(m_newest).HasText()) {
        return;
    }
    if (!IsShown(m_newest)) {
        GetEntry(m_newest).timeLeft = kShowTime;
    }
    m_current = m_newest;
}

void ToolViewReports::Revive(int32_t index) {
    GetEntry(index).timeLeft = kShowTime;
    m_current = index;
}

// Needs m_newest at 0 or above: the index never becomes -1, so the loop might not end.
int32_t ToolViewReports::FirstShownAfterNewest() const {
    for (int32_t index = Next(m_newest); index != m_newest; index = Next(index)) {
        if (IsShownWithText(index)) {
            return index;
        }
    }
    return -1;
}

void ToolViewReports::Restagger() {
    if (!IsShown(m_newest)) {
        return;
    }
    // Three shown reports get 15000, 16500 and 18000, the newest the longest, since the walk
    // starts just after it and ends on it.
    int32_t time = kShowTime;
    int32_t index = m_newest;
    do {
        index = Next(index);
        if (IsShown(index)) {
            GetEntry(index).timeLeft = time;
            time += kStaggerStep;
        }
    } while (index != m_newest);
}

ToolViewReportIterator::ToolViewReportIterator(ToolViewReports& reports) : m_reports(reports) {
    if (reports.m_newest < 0) {
        reports.m_current = -1;
        return;
    }
    int32_t index = reports.m_newest;
    do {
        index = ToolViewReports::Next(index);
        if (reports.IsShown(index)) {
            if (index == reports.m_current) {
                m_currentPosition = static_cast<int32_t>(m_indexes.size());
            }
            m_indexes.push_back(index);
        }
    } while (index != reports.m_newest);
    if (m_currentPosition < 0) {
        reports.m_current = -1;
    }
}

bool ToolViewReportIterator::Tick(int32_t position, int32_t elapsedMilliseconds) {
    if (position < 0 || position >= static_cast<int32_t>(m_indexes.size())) {
        return false;
    }
    const int32_t index = m_indexes[static_cast<size_t>(position)];
    ToolViewReport& entry = m_reports.GetEntry(index);
    if (!entry.IsShown()) {
        return false;
    }
    // With 1000 left and 1200 elapsed the time falls to -200 and true is returned; the check above
    // keeps a later call from reporting it again. The index stays in m_indexes, so the other
    // positions still hold.
    entry.timeLeft -= elapsedMilliseconds;
    if (entry.IsShown()) {
        return false;
    }
    if (m_reports.m_current == index) {
        m_reports.m_current = -1;
        m_currentPosition = -1;
    }
    return true;
}
