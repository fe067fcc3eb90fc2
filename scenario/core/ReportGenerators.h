#pragma once

#include "foundation/KSGeometry.h"

#include <cstdint>
#include <string>

class ScenBaseForce;
class ScenHumanPlayer;
class ScenRealForce;
class ScenTask;

// The staff's short messages to a human player about what happened to its forces. Each generator
// builds the text, picks the player and posts the report; a force of a computer player gets none.

// What a posted report says.
struct PostedReport {
    ScenBaseForce* force = nullptr;
    int32_t type = 0;
    int32_t value = 0;
    KSPoint<int32_t> location;
    std::string text;
};

// The report types the generators post.
enum ReportType : int32_t {
    kReportCasualtyThreshold = 20,
};

// Told to the player's observers when a report reaches the player; the data is the report.
inline constexpr int32_t kReportPosted = 7702;

// Hands the report to the player; nothing without a player. Until reports are stored the player's
// observers hear of it and nothing keeps it.
void PostReport(ScenHumanPlayer* player, ScenBaseForce* force, int32_t type, int32_t value,
                const KSPoint<int32_t>& location, const std::string& text);

// The force has lost more men than its task allows: once per task, while the task runs, for a
// force that reports to the player, and never for a Hold task.
void ReportCasualtyThreshold(ScenRealForce& force, const ScenTask& task);
