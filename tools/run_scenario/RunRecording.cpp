/*
 * Records a run as two entries in the shared TestFile instance: the scenario's settings at the
 * start and a closing event at the end. Start opens the file and must have succeeded before Finish
 * adds its event and closes it. Both entries pass through Record, which stamps them with the wall
 * clock and the game clock just before they are handed over.
 */
#include "tools/run_scenario/RunRecording.h"

#include "game/TestFile.h"
#include "game/TestFileEntry.h"
#include "scenario/core/ScenCommand.h"
#include "scenario/core/ScenReinforcementSchedule.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"

namespace {

constexpr int32_t kMinutesPerDay = 1440;
constexpr int32_t kMinutesPerHour = 60;

// Null when the scenario has no commands, when the first entry is empty or when that command has
// no side; callers have to allow for it.
const ScenSide* PlayedSide(const ScenScenario& scenario) {
    const auto& commands = scenario.GetCommands();
    const ScenCommand* command = commands.empty() ? nullptr : commands.front().Get();
    return command ? command->GetSide() : nullptr;
}

// The wall-clock time now with the game's day (1 on the calendar day the scenario starts), hour
// and minute.
TestFileTimeStamp StampNow(const ScenScenario& scenario) {
    TestFileTimeStamp stamp = TestFileTimeStamp::Now();
    const int32_t start = scenario.GetStartTime().GetMinutes();
    const int32_t now = scenario.GetCurrentTime().GetMinutes();
    // Counts from midnight of the starting day, not from the start itself, so the day changes at
    // midnight. With a start at minute 2000, midnight is 2000 - 560 = 1440; at minute 3000 that
    // gives 1560 minutes, hence day 2, and 3000 % 1440 = 120 gives 02:00.
    const int32_t sinceOrigin = now - (start - start % kMinutesPerDay);
    stamp.gameDay = static_cast<uint8_t>(sinceOrigin / kMinutesPerDay + 1);
    stamp.gameHour = static_cast<uint8_t>(now % kMinutesPerDay / kMinutesPerHour);
    stamp.gameMinute = static_cast<uint8_t>(now % kMinutesPerHour);
    return stamp;
}

void Record(TestFileEntry& entry, const ScenScenario& scenario) {
    entry.SetTimeStamp(StampNow(scenario));
    TestFile::Instance().Record(entry);
}

} // namespace

bool RunRecording::Start(const std::filesystem::path& file, const ScenScenario& scenario,
                         const std::filesystem::path& scenarioFile, std::string& error) {
    if (!TestFile::Instance().OpenRecording(file)) {
        error = "cannot write " + file.string();
        return false;
    }
    TestFileEntry_ScenarioSettings settings;
    settings.scenarioFile = scenarioFile.filename().string();
    settings.scenarioName = scenario.GetDisplayName();
    settings.weather = std::to_string(scenario.GetWeatherSetting());
    settings.gameType = TestFileEntry_ScenarioSettings::kSinglePlayer;
    const auto& sides = scenario.GetSides();
    // Stops at the shorter of the two lists. An empty side leaves its slot as it was, so a slot's
    // index still matches the side's index in the scenario.
    for (size_t index = 0; index < settings.sides.size() && index < sides.size(); ++index) {
        const ScenSide* side = sides[index].Get();
        if (side == nullptr)
            continue;
        const ScenReinforcementSchedule* schedule = side->GetCurrentReinforcementSchedule();
        settings.sides[index] = {side->GetName(), schedule ? schedule->GetName() : "None", ""};
        // Without a played side nothing matches here, and the field keeps the value it was
        // constructed with.
        if (side == PlayedSide(scenario))
            settings.playedSide = static_cast<int32_t>(index);
    }
    Record(settings, scenario);
    return true;
}

void RunRecording::Finish(const ScenScenario& scenario) {
    const ScenSide* side = PlayedSide(scenario);
    // A result needs both an ended game and a side to take it from; an ended game without a played
    // side is recorded as stopped.
    if (scenario.IsEnded() && side != nullptr) {
        TestFileEntry_Event completed(TestFileEntry_Event::kScenarioCompleted, side->GetResultLevel());
        Record(completed, scenario);
    } else {
        TestFileEntry_Event stopped(TestFileEntry_Event::kScenarioStopped, 0);
        Record(stopped, scenario);
    }
    // Comes last, because the final event must go into the recording while it is still open.
    TestFile::Instance().CloseRecording();
}
