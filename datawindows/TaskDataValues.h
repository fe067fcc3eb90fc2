#pragma once

// The settings of a task as the task data window edits them: read from the scenario task, checked,
// and written into the player's game task with the same id.

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"

#include <cstdint>
#include <string>

class GameTask;
class ScenTask;

struct TaskDataValues {
    static constexpr int32_t kLargestRadius = 100000;

    // The times as typed, checked and read.
    struct Times {
        KSDateTime start;
        KSDateTime end;
        KSDateTime hHour;
    };

    void LoadFromTask(const ScenTask& task);
    // Empty when the times are valid, with times filled; else the message that refuses them, the
    // first failing text first and the order of the times after.
    std::string CheckTimes(Times& times) const;
    bool IsRadiusValid() const { return radius >= 0 && radius <= kLargestRadius; }
    // Type, times, priority, aggression and losses (the middle of their bands) and, when the radius
    // shown was changed, frontage and depth of twice the radius.
    void SaveInto(GameTask& task, const Times& times) const;

    int32_t type = 0;
    std::string start;
    std::string hHour;
    std::string end;
    std::string duration;
    CKepFloat priority;
    int radius = 0;
    int aggressionIndex = 0;
    int lossesIndex = 0;
    bool rebuildBridge = false;

private:
    // The radius as loaded, so that a save without a change of it keeps the frontage and depth.
    int m_loadedRadius = 0;
};
