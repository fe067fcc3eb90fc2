/*
 * Gathers and carries the summary of a scenario: its texts, its length, and each side's schedule
 * labels and commands. GNScenarioDetails::Fill visits the sides, and each side walks its command
 * tree from the top force down. The lists are emptied before filling, so a record can be used
 * again. Counts read from an archive are limited before the lists grow.
 */
#include "network/setup/GNScenarioDetails.h"

#include "network/setup/GNGameSettings.h"
#include "persistence/CKepDatabase.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/forces/ScenRealForce.h"

namespace {

constexpr int32_t kDescriptionText = 2;
// The least bytes of a schedule label and of a command line on the wire.
constexpr uint32_t kLabelBytes = 4;
// In the order of GNCommandDescription::Serialize: an empty name, the command, two colours, valid
// and depth, 25 bytes together. It must follow any change there.
constexpr uint32_t kCommandBytes = 4 + 4 + 6 + 6 + 1 + 4;
constexpr uint32_t kSideBytes = 12;

// Does for plain strings what SerializeRecords does for records, since a string has no Serialize
// of its own.
void SerializeLabels(CKepArchive& archive, std::vector<std::string>& labels) {
    int32_t count = static_cast<int32_t>(labels.size());
    archive.SerializeLong(count);
    if (!archive.IsStoring()) {
        CheckReadLimit(count, GNSideDescription::kMaxSchedules);
        archive.CheckCount(count, kLabelBytes);
        labels.resize(static_cast<size_t>(count));
    }
    for (std::string& label : labels)
        archive.SerializeString(label);
}

bool IsPlayedByPerson(const ScenCommand& command) {
    return dynamic_cast<const ScenHumanPlayer*>(command.GetPlayer()) != nullptr;
}

const std::string& SideName(const ScenSide* side) {
    // Static, so that the reference returned for a missing side outlives the call.
    static const std::string none;
    return side ? side->GetName() : none;
}

} // namespace

std::string ScheduleKindLabel(const ScenSide& side, int32_t kind) {
    switch (kind) {
    case 0:
        return "Standard";
    case 1:
        return "Favour " + side.GetName();
    case 2:
        return "Favour " + SideName(side.GetEnemySide());
    default:
        return "No Reinforcements";
    }
}

const std::string& ScenarioDescription(const ScenScenario& scenario) {
    return scenario.GetText(kDescriptionText);
}

void GNCommandDescription::Serialize(CKepArchive& archive) {
    archive.SerializeString(name);
    archive.SerializeLong(command);
    colourA.Serialize(archive);
    colourB.Serialize(archive);
    archive.SerializeAsByte(valid);
    archive.SerializeLong(depth);
}

void GNCommandDescription::Fill(const ScenCommand& scenCommand, int32_t commandDepth) {
    name = scenCommand.GetForceName();
    command = scenCommand.GetObjectID();
    // The colours cross over: colourA takes the second colour and colourB the first.
    colourA = scenCommand.GetSecondColour();
    colourB = scenCommand.GetFirstColour();
    valid = 1;
    depth = commandDepth;
}

void GNSideDescription::Serialize(CKepArchive& archive) {
    archive.SerializeString(name);
    SerializeLabels(archive, schedules);
    SerializeRecords(archive, commands, kMaxCommands, kCommandBytes);
}

void GNSideDescription::Fill(const ScenSide& side, bool humanOnly) {
    name = side.GetName();
    std::vector<int32_t> kinds;
    side.GetScheduleKinds(kinds);
    // Labels keep the order of the side's kinds, so a label's position is the scheduleIndex that
    // GNSideOptions::Apply expects.
    schedules.clear();
    for (const int32_t kind : kinds)
        schedules.push_back(ScheduleKindLabel(side, kind));
    commands.clear();
    const ScenRealForce* topForce = side.GetTopForce();
    if (const ScenCommand* top = topForce ? topForce->GetCommand() : nullptr)
        AddCommands(*top, 0, humanOnly);
}

void GNSideDescription::AddCommands(const ScenCommand& command, int32_t commandDepth, bool humanOnly) {
    // A command left out still has its sub-commands visited, and depth counts the levels skipped:
    // a person two levels below an unlisted top command is listed with depth 2.
    if (!humanOnly || IsPlayedByPerson(command)) {
        commands.emplace_back();
        commands.back().Fill(command, commandDepth);
    }
    for (const auto& sub : command.GetSubCommands())
        if (const ScenCommand* subCommand = sub.Get())
            AddCommands(*subCommand, commandDepth + 1, humanOnly);
}

void GNScenarioDetails::Serialize(CKepArchive& archive) {
    archive.SerializeString(name);
    archive.SerializeString(description);
    duration.Serialize(archive);
    SerializeRecords(archive, sides, kMaxSides, kSideBytes);
}

void GNScenarioDetails::Fill(const ScenScenario& scenario) {
    CKepDatabase* database = scenario.GetDatabase();
    // A scenario that already holds human players is a saved game, so only their commands are
    // listed.
    const bool humanOnly = database != nullptr && database->CountObjectsOfKind(ScenHumanPlayer::kClassID) > 0;
    name = scenario.GetDisplayName();
    description = ScenarioDescription(scenario);
    duration = scenario.GetEndTime() - scenario.GetStartTime();
    sides.clear();
    for (const auto& entry : scenario.GetSides()) {
        // A null side still gets a blank entry, which keeps positions here equal to those in the
        // scenario's list of sides.
        sides.emplace_back();
        if (const ScenSide* side = entry.Get())
            sides.back().Fill(*side, humanOnly);
    }
}
