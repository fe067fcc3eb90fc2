#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

class CKepPersistent;
class ScenForceFormation;
class ScenForceGroup;
class ScenFormationSubGroup;
class ScenMissionPlan;
class ScenOpPlan;
class ScenRealForce;
class ScenTask;

// Snapshots of the game state for developers, as small HTML files: one force with its current task
// and op plan and everything nested under them, or the weather of the region in force. The writers
// stream into one process-wide file and change nothing. Once a file could not be opened, every
// later dump of the run creates its file but writes nothing into it.

// Closes the file open, then opens the path afresh and writes the page's header.
void GameDumpOpen(const std::filesystem::path& path);
void GameDumpClose();
// Whether the dumps write: false from the first file that could not be opened.
bool GameDumpIsWriting();

void GameDumpWeather();
void GameDumpForce(const ScenRealForce* force);
void GameDumpOpPlan(const ScenOpPlan* plan);
void GameDumpMissionPlan(const ScenMissionPlan* plan);
void GameDumpMissionTask(const ScenTask* task);
void GameDumpPlanTask(const ScenTask* task);
void GameDumpTask(const ScenTask* task);
void GameDumpForceGroup(const ScenForceGroup* group);
void GameDumpFormation(const ScenForceFormation* formation);
void GameDumpFormationSubGroup(const ScenFormationSubGroup* group);
// " (" + the object ID + ") ", or " () " for none.
void GameDumpWriteObjectID(std::ostream& out, const CKepPersistent* object);

// The folder the dumps go to, under the given folder.
std::filesystem::path GetDumpFolder(const std::filesystem::path& base);
// The force's file in the folder: its name with only letters, digits, blanks, hyphens and
// underscores kept, or its object ID when nothing is left, and ".htm".
std::filesystem::path GetForceDumpPath(const std::filesystem::path& folder, const ScenRealForce& force);
// The same rule for any name the dump is to carry, the object ID standing in for an empty one.
std::filesystem::path GetNamedDumpPath(const std::filesystem::path& folder, const std::string& name,
                                       int32_t objectId);
std::filesystem::path GetWeatherDumpPath(const std::filesystem::path& folder);
// The text with <, >, & and " written as HTML entities.
std::string EscapeHtml(const std::string& text);
