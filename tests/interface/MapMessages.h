#pragma once

// What the map says: the messages of the report ring the in-game views draw.

#include "interface/ToolViewReports.h"

#include <string>

// The text of the newest map message; empty when none was put on the map.
inline std::string NewestMapMessage() {
    ToolViewReports& reports = ToolViewReports::Instance();
    return reports.GetNewest() < 0 ? std::string() : reports.GetEntry(reports.GetNewest()).text;
}
