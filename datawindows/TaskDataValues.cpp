/*
 * Carries a task's settings from the scenario task into editable form and back out to a game task.
 * A caller loads, lets the user edit, then passes the Times filled by CheckTimes to SaveInto,
 * which itself checks nothing. Duration and the rebuild flag are loaded but not saved.
 */
#include "datawindows/TaskDataValues.h"

#include "foundation/KSBandTable.h"
#include "foundation/KSDuration.h"
#include "game/GameTask.h"
#include "game/GameTime.h"
#include "scenario/forces/ScenBandTables.h"
#include "scenario/forces/ScenTask.h"

void TaskDataValues::LoadFromTask(const ScenTask& task) {
    type = task.GetTaskType();
    start = FormatGameTime(task.GetStartTime());
    hHour = FormatGameTime(task.GetObjectiveTime());
    end = FormatGameTime(task.GetEndTime());
    duration = task.GetDuration().GetText();
    priority = task.GetPriority();
    aggressionIndex = kTaskAggressionBands.FindBand(task.GetAggression());
    lossesIndex = kTaskLossesBands.FindBand(task.GetCasualtyLevel());
    // Halving drops an odd unit: a frontage of 501 shows as 250, and doubling that would give 500.
    // m_loadedRadius lets SaveInto leave an untouched frontage alone.
    radius = task.GetFrontage() / 2;
    m_loadedRadius = radius;
    rebuildBridge = task.GetRebuildBridge();
}

std::string TaskDataValues::CheckTimes(Times& times) const {
    if (!ParseGameTime(start, times.start))
        return "Start time is invalid.";
    if (!ParseGameTime(end, times.end))
        return "End time is invalid.";
    if (!ParseGameTime(hHour, times.hHour))
        return "HHour is invalid.";
    // Equal start and end times pass.
    if (times.end < times.start)
        return "Cannot save task.  Start time is after the end time.";
    if (!IsTimeBetween(times.start, times.hHour, times.end))
        return "Cannot save task.  HHour is not between start and end time of the task.";
    return {};
}

void TaskDataValues::SaveInto(GameTask& task, const Times& times) const {
    task.SetType(type);
    task.SetStartTime(times.start);
    task.SetEndTime(times.end);
    task.SetHHour(times.hHour);
    // An H-hour equal to the start counts as not set.
    task.SetHHourSet(times.hHour != times.start);
    task.SetOrderValue(priority);
    // The index must be one that FindBand or the level list produced.
    task.SetAggressionLevel(kTaskAggressionBands.GetMidValue(aggressionIndex));
    task.SetCasualtyLevel(kTaskLossesBands.GetMidValue(lossesIndex));
    if (radius != m_loadedRadius) {
        task.SetFrontage(radius * 2);
        task.SetDepth(radius * 2);
    }
}
