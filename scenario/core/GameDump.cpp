/*
 * Writes game objects as HTML fragments into a single process-wide stream. A caller opens a file,
 * calls one or more dump functions and closes it; each function appends at the current end, so the
 * order of calls is the order on the page. Control runs down the object tree, from force to op
 * plan, mission plans, tasks, force groups and formations, and each level accepts null and writes
 * a line saying so. Force lists give only IDs and names, which stops the descent from following
 * forces into their own plans. Nothing here locks the stream, so dumps must not overlap.
 */
#include "scenario/core/GameDump.h"

#include "ai/planning/FormationType.h"
#include "ai/planning/ScenForceFormation.h"
#include "ai/planning/ScenFormationSubGroup.h"
#include "foundation/KSDuration.h"
#include "scenario/core/HourlyWeather.h"
#include "scenario/core/ScenDailyWeather.h"
#include "scenario/core/ScenOpPlan.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenWeatherRegion.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenForceStatus.h"
#include "scenario/forces/ScenMissionPlan.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/ScenTaskCodes.h"
#include "scenario/forces/TaskType.h"

#include <cctype>
#include <fstream>

namespace {
constexpr const char* kNewLine = "<br/>\n";

// The file and the failure mark live together because the mark outlasts any single file: closing
// or reopening leaves it as it is.
struct DumpStream {
    std::ofstream file;
    // Set by the first file that could not be opened, and never cleared.
    bool failed = false;
};

// Created on first use and shared by every writer below. Until GameDumpOpen has opened a file,
// whatever is written to the stream is lost.
DumpStream& Dump() {
    static DumpStream stream;
    return stream;
}

std::ostream& Out() {
    return Dump().file;
}

// The raw value counts 4096ths, so a raw 6144 is written as 1.5. Dividing by a double keeps the
// fraction.
void WriteFixed(CKepFloat value) {
    Out() << value.GetRaw() / 4096.0;
}

std::string FormatTime(const KSDateTime& time) {
    std::string text;
    time.Format(text);
    return text;
}

std::string FormatDuration(const KSDuration& duration) {
    std::string text;
    duration.FormatShort(text);
    return text;
}

// Names go into the page as text, so they are escaped here once; callers must not escape the
// result again. No force gives an empty string.
std::string NameOf(const ScenBaseForce* force) {
    return force ? EscapeHtml(force->GetName()) : std::string();
}

void WriteID(const CKepPersistent* object) {
    GameDumpWriteObjectID(Out(), object);
}

// Writes one line per force and does not descend into it. An entry that resolves to no force still
// gets a line, with empty parentheses and no name.
void WriteForceList(const char* heading, const ScenForceGroup::ForceList& forces) {
    Out() << "<h5>" << heading << "</h5>";
    for (const CKepIDPtr<ScenRealForce>& entry : forces) {
        WriteID(entry.Get());
        Out() << NameOf(entry.Get()) << kNewLine;
    }
}

void WriteWeatherDay(int32_t number, const ScenDailyWeather& day) {
    Out() << "Day: " << number << "    "
          << "Pattern: ";
    // The name is looked up only when the table holds the value; otherwise the label stands
    // without one. The moon phase below is treated the same way.
    if (kWeatherPatternNames.Contains(day.GetPattern()))
        Out() << kWeatherPatternNames[day.GetPattern()] << "    ";
    Out() << "Moon Phase: ";
    if (kMoonPhaseNames.Contains(day.GetMoonPhase()))
        Out() << kMoonPhaseNames[day.GetMoonPhase()] << kNewLine;
    // The headings and the values in the loop are matched by position alone, so a column added or
    // moved here must change there too.
    Out() << "Hour\tLight Type\tBase Type\tStrength\tTemperature\tGround Type\tWind Direction\tWind "
             "Strength\tSea State\tSun State"
          << kNewLine;
    for (int32_t hour = 0; hour < HourlyWeather::kHours; ++hour) {
        const HourlyWeather& weather = day.GetHour(hour);
        Out() << hour << '\t' << kLightTypeNames[weather.lightType] << '\t'
              << kWeatherBaseTypeNames[weather.baseType] << '\t' << kWeatherStrengthNames[weather.strength]
              << '\t' << weather.temperature << '\t' << kGroundTypeNames[weather.groundType] << '\t'
              << kWindDirectionNames[weather.windDirection] << '\t' << weather.windStrength << '\t'
              << weather.seaState << '\t' << kSunStateNames[weather.sunState] << kNewLine;
    }
}

// The heading is written even without a task: it then shows empty parentheses, and GameDumpTask
// adds its "No Task" line beneath.
void WriteTaskUnder(const char* heading, const ScenTask* task) {
    Out() << "<h3>" << heading;
    WriteID(task);
    Out() << ":"
          << "</h3>";
    GameDumpTask(task);
}
} // namespace

void GameDumpOpen(const std::filesystem::path& path) {
    DumpStream& dump = Dump();
    // Opening a file stream that is still open fails, so the previous dump has to be closed first.
    // Otherwise a forgotten GameDumpClose would count as a failed open and silence all later
    // dumps.
    if (dump.file.is_open()) {
        dump.file.flush();
        dump.file.close();
    }
    // Truncating means a second dump to the same path replaces the first.
    dump.file.open(path, std::ios::out | std::ios::trunc);
    if (!dump.file.is_open())
        dump.failed = true;
    if (dump.failed) {
        // With the fail bit set, every insertion does nothing, so the writers need no check of
        // their own. It must be set again at each open, because a successful open clears the
        // stream's state. This branch is therefore also taken when the present file opened but an
        // earlier one did not.
        dump.file.setstate(std::ios::failbit);
        return;
    }
    const ScenScenario* scenario = ScenScenario::Get();
    // Without a scenario the time is left empty and the header is still written.
    Out() << "<html>\n"
          << "Dump as at: " << (scenario ? FormatTime(scenario->GetCurrentTime()) : std::string()) << kNewLine
          << "<br/>\n"
          << "</html>\n";
}

void GameDumpClose() {
    DumpStream& dump = Dump();
    // Closing twice, or without an open file, does nothing. This also covers the call after a
    // failed open.
    if (!dump.file.is_open())
        return;
    dump.file.flush();
    dump.file.close();
}

bool GameDumpIsWriting() {
    return !Dump().failed;
}

void GameDumpWriteObjectID(std::ostream& out, const CKepPersistent* object) {
    if (object)
        out << " (" << object->GetObjectID() << ") ";
    else
        out << " () ";
}

// Writes the days of the scenario's weather region in their stored order, numbered from 1. With no
// scenario or no region it writes nothing at all, not even a line saying so, unlike the dumps of
// single objects.
void GameDumpWeather() {
    const ScenScenario* scenario = ScenScenario::Get();
    const ScenWeatherRegion* region = scenario ? scenario->GetWeatherRegion() : nullptr;
    if (!region)
        return;
    Out() << "Weather: " << EscapeHtml(region->GetName()) << kNewLine;
    int32_t number = 1;
    for (const ScenDailyWeather& day : region->GetDays())
        WriteWeatherDay(number++, day);
}

// The entry point for a force's page: identity, superior, location and state, then its current
// task and everything under its op plan.
void GameDumpForce(const ScenRealForce* force) {
    if (!force) {
        Out() << "No Force" << kNewLine;
        return;
    }
    Out() << "<h2>"
          << "Force";
    WriteID(force);
    Out() << ": " << NameOf(force) << "</h2>";
    if (const ScenRealForce* superior = force->GetCurrentSuperior()) {
        Out() << "Current Super Force";
        WriteID(superior);
        Out() << ": " << NameOf(superior) << kNewLine;
    } else {
        Out() << "Current Super Force : None" << kNewLine;
    }
    Out() << "Location: " << force->GetLocation().GetX() << "," << force->GetLocation().GetY() << kNewLine;
    // A destroyed force keeps the rout status and the task it fell with, which no longer describe it:
    // read as they stand, they tell of a rout that never ended.
    if (force->GetMapStatus() == kMapStatusDestroyed) {
        Out() << "Map Status: " << kMapStatusNames[kMapStatusDestroyed] << kNewLine;
    } else {
        Out() << "Rout Status: " << kRoutStatusNames[force->GetRoutStatus()] << kNewLine;
        Out() << "Reaction Status: " << kReactionStatusNames[force->GetReactionStatus()] << kNewLine;
        WriteTaskUnder("Current Unit Task", force->GetCurrentTask());
    }
    // Outside the branch above, so a destroyed force still shows its op plan, though not its
    // current task.
    GameDumpOpPlan(force->GetOpPlan());
}

void GameDumpOpPlan(const ScenOpPlan* plan) {
    if (!plan) {
        Out() << "No OpPlan" << kNewLine;
        return;
    }
    Out() << "<h2>"
          << "OpPlan";
    WriteID(plan);
    Out() << "for: " << NameOf(plan->GetForce()) << "</h2>";
    for (const CKepIDPtr<ScenMissionPlan>& mission : plan->GetMissionPlans())
        GameDumpMissionPlan(mission.Get());
}

// Writes both force groups, then the boss, objective and mission tasks, then each plan task in
// order. Every task is written out in full with its own force group and formation, so an object
// shared by several tasks appears once under each.
void GameDumpMissionPlan(const ScenMissionPlan* plan) {
    if (!plan) {
        Out() << "No MissionPlan" << kNewLine;
        return;
    }
    const ScenOpPlan* opPlan = plan->GetOpPlan();
    Out() << "<h2>"
          << "MissionPlan";
    WriteID(plan);
    // A plan without an op plan has no force to name, and NameOf turns the null into an empty
    // string.
    Out() << "for : " << NameOf(opPlan ? opPlan->GetForce() : nullptr)
          << "  Status =  " << ScenMissionPlan::kStatusNames[plan->GetStatus()] << " "
          << "  Start Time =  " << FormatTime(plan->GetUpdateTime()) << " "
          << "</h2>";
    Out() << "<h3>"
          << "Total Force Group: "
          << "</h3>";
    GameDumpForceGroup(plan->GetTotalForceGroup());
    Out() << "<h3>"
          << "Core Force Group: "
          << "</h3>";
    GameDumpForceGroup(plan->GetCoreForceGroup());
    // A missing boss task gets a single line without a heading. The objective and mission tasks go
    // through WriteTaskUnder either way and show a heading with "No Task" instead.
    if (const ScenTask* boss = plan->GetBossTask())
        WriteTaskUnder("BossTask", boss);
    else
        Out() << "No BossTask" << kNewLine;
    WriteTaskUnder("ObjectiveTask", plan->GetObjectiveTask());
    GameDumpMissionTask(plan->GetMissionTask());
    Out() << "<h3>"
          << "Plan Tasks:"
          << "</h3>";
    for (const CKepIDPtr<ScenTask>& task : plan->GetPlanTasks())
        GameDumpPlanTask(task.Get());
}

void GameDumpMissionTask(const ScenTask* task) {
    WriteTaskUnder("MissionTask", task);
}

void GameDumpPlanTask(const ScenTask* task) {
    WriteTaskUnder("PlanTask", task);
}

// Writes no heading of its own; WriteTaskUnder has already put one above it with the task's ID.
void GameDumpTask(const ScenTask* task) {
    if (!task) {
        Out() << "No Task" << kNewLine;
        return;
    }
    Out() << "Type: " << kTaskTypeNames[task->GetTaskType()] << kNewLine;
    Out() << "Location: " << task->GetLocation().GetX() << "," << task->GetLocation().GetY() << kNewLine;
    Out() << "Assigner ";
    if (const ScenRealForce* assigner = task->GetAssigner()) {
        WriteID(assigner);
        Out() << " : " << NameOf(assigner) << kNewLine;
    } else {
        Out() << "() : None" << kNewLine;
    }
    GameDumpForceGroup(task->GetForceGroup());
    Out() << "Status: " << kTaskStatusNames[task->GetStatus()] << kNewLine;
    Out() << "Start: " << FormatTime(task->GetStartTime()) << " "
          << "End: " << FormatTime(task->GetEndTime()) << " "
          << "HHour: " << FormatTime(task->GetObjectiveTime()) << " "
          << "Duration: " << FormatDuration(task->GetDuration()) << kNewLine;
    Out() << "PlanTaskType: " << task->GetPlanTaskType() << kNewLine;
    Out() << "TaskClass: " << task->GetTaskClass() << kNewLine;
    Out() << "Frontage: " << task->GetStoredFrontage() << " "
          << "Depth: " << task->GetStoredDepth() << " "
          << "Facing: ";
    // Facing, aggression, casualty and supply levels are fixed-point, so they go through
    // WriteFixed, which ends the chained output and is why the line is written in pieces.
    WriteFixed(task->GetFacing());
    Out() << kNewLine << "Aggro: ";
    WriteFixed(task->GetAggression());
    Out() << kNewLine << "Casualty: ";
    WriteFixed(task->GetCasualtyLevel());
    Out() << kNewLine << "Supply: ";
    WriteFixed(task->GetSupplyLevel());
    Out() << kNewLine;
    Out() << "Move Rate: " << kMoveRateNames[task->GetMoveRate()] << kNewLine;
    Out() << "Route Type: " << kRouteTypeNames[task->GetRouteType()] << kNewLine;
    Out() << "ROF: " << kRateOfFireNames[task->GetRateOfFire()] << kNewLine;
    Out() << "Role in SuperFormation:" << kNewLine;
    // The task's place in its superior's formation comes first, then the formation it gives its
    // own forces. Each of the two may be missing and then writes its own "No ..." line.
    GameDumpFormationSubGroup(task->GetRoleInSuperFormation());
    Out() << "Formation Type: " << kFormationTypeNames[task->GetFormationType()] << kNewLine;
    GameDumpFormation(task->GetFormation());
    Out() << kNewLine;
}

void GameDumpForceGroup(const ScenForceGroup* group) {
    if (!group) {
        Out() << " No ForceGroup" << kNewLine;
        return;
    }
    Out() << "<h4>"
          << "Force Group";
    WriteID(group);
    Out() << ": ";
    const ScenRealForce* subject = group->GetSubject();
    if (!subject) {
        Out() << "No Subject"
              << "</h4>";
        // Without a subject the dump ends at the heading, and the three force lists are left out.
        return;
    }
    Out() << "Subject";
    WriteID(subject);
    Out() << " :  " << NameOf(subject) << "</h4>";
    WriteForceList("Direct Sub Units:", group->GetDirectSubUnits());
    WriteForceList("Attachments:", group->GetAttachments());
    WriteForceList("Detachments:", group->GetDetachments());
}

void GameDumpFormation(const ScenForceFormation* formation) {
    if (!formation) {
        Out() << "No Formation" << kNewLine;
        return;
    }
    Out() << "<h3>"
          << "Formation";
    WriteID(formation);
    Out() << ": "
          << "Type = " << kFormationTypeNames[formation->GetType()] << "  "
          << "Frontage = " << formation->GetFrontage() << "  "
          << "Depth = " << formation->GetDepth() << "</h3>"
          << "<h3>"
          << "SubGroups: "
          << "</h3>";
    // Each subgroup writes its own force group in turn, so a formation lists all the forces placed
    // in it.
    for (const CKepIDPtr<ScenFormationSubGroup>& group : formation->GetSubGroups())
        GameDumpFormationSubGroup(group.Get());
}

void GameDumpFormationSubGroup(const ScenFormationSubGroup* group) {
    if (!group) {
        Out() << "No FormationSubGroup" << kNewLine;
        return;
    }
    Out() << "Formation SubGroup";
    WriteID(group);
    Out() << ":" << kNewLine;
    Out() << "Role = " << kFormationRoleNames[group->GetRole()] << kNewLine;
    Out() << "Offset Angle = ";
    WriteFixed(group->GetOffset().GetAngle());
    Out() << " "
          << ", Offset Distance = " << group->GetOffset().GetRadius()
          << ", Frontage = " << group->GetFrontage() << ", Depth = " << group->GetDepth() << ", Facing = ";
    WriteFixed(group->GetFacing());
    Out() << kNewLine;
    // A subgroup is itself a force group, so the same object is passed on: its ID appears twice,
    // first with its role and place, then with its subject and forces.
    GameDumpForceGroup(group);
}

// Only builds the path. Opening a file does not create folders, so this one must exist before
// GameDumpOpen is called, or that open fails and stops all later dumps.
std::filesystem::path GetDumpFolder(const std::filesystem::path& base) {
    return base / "Dump";
}

// A name can hold separators or "..": only harmless characters may name a file.
std::filesystem::path GetForceDumpPath(const std::filesystem::path& folder, const ScenRealForce& force) {
    return GetNamedDumpPath(folder, force.GetName(), force.GetObjectID());
}

std::filesystem::path GetNamedDumpPath(const std::filesystem::path& folder, const std::string& name,
                                       int32_t objectId) {
    std::string safe;
    // Drops each other character without a substitute, so "1/5 Tank" becomes "15 Tank.htm". The
    // cast matters because isalnum is undefined for negative char values, which letters outside
    // ASCII can have.
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_')
            safe += c;
    // True for an empty string as well as one of blanks only. A name of ".." loses both dots and
    // so ends up as the object ID.
    if (safe.find_first_not_of(' ') == std::string::npos)
        safe = std::to_string(objectId);
    return folder / (safe + ".htm");
}

std::filesystem::path GetWeatherDumpPath(const std::filesystem::path& folder) {
    return folder / "Weather.htm";
}

// Goes through the text once and never rereads its output, so the ampersand of an entity just
// written is not escaped again. "R&D" grows from 3 characters to 7; the reserved size is only a
// starting point.
std::string EscapeHtml(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
