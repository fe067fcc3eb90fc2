#include "scenario/core/ReportGenerators.h"

#include "scenario/core/ScenPlayer.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/forces/ScenRealForce.h"
#include "scenario/forces/ScenTask.h"
#include "scenario/forces/TaskType.h"

namespace {
constexpr int32_t kReportValueNotable = 1;

KSDateTime Now() {
    const ScenScenario* scenario = ScenScenario::Get();
    return scenario ? scenario->GetCurrentTime() : KSDateTime();
}
} // namespace

void PostReport(ScenHumanPlayer* player, ScenBaseForce* force, int32_t type, int32_t value,
                const KSPoint<int32_t>& location, const std::string& text) {
    if (!player)
        return;
    PostedReport report{force, type, value, location, text};
    player->Notify(kReportPosted, &report);
}

void ReportCasualtyThreshold(ScenRealForce& force, const ScenTask& task) {
    if (task.GetTaskType() == kTaskHold || !force.ReportsToPlayer() || !(task.GetEndTime() > Now()))
        return;
    const std::string text = "Sir, '" + force.GetFullName() +
                             "' has exceeded the casualty threshold for its " +
                             kTaskTypeNames[task.GetTaskType()] + " task.";
    PostReport(force.GetHumanPlayer(), &force, kReportCasualtyThreshold, kReportValueNotable,
               force.GetLocation(), text);
}
