/*
 * Keeps the score of one objective. Check is the step that moves the score: it asks the doctrine
 * of the task whether the objective is held, then updates the held flag, the achieved flag and the
 * minutes held. The point getters work out their totals from those three and the two worths on
 * each call, so no total is stored that could fall out of step.
 */
#include "scenario/core/ScenVictoryCondition.h"

#include "ai/tasks/TaskDoctrine.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ScenScenario.h"
#include "scenario/core/ScenSide.h"
#include "scenario/core/SideReportGenerators.h"
#include "scenario/core/VictoryLevel.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenTask.h"

KEP_IMPLEMENT_PERSISTENT(ScenVictoryCondition, ScenVictoryCondition::kClassID, kKepDirectPersistentParent)

namespace {
// What the objectives display shows for a missing description; the editor also stored it as a name.
const std::string kNoDescription = "No Objective description provided.";

bool IsPlaceholderName(const std::string& name) {
    return name.size() == 1 || name == kNoDescription;
}
} // namespace

void ScenVictoryCondition::Serialize(CKepArchive& archive) {
    archive.SerializeStorable(m_side);
    archive.SerializeStorable(m_task);
    archive.SerializeLong(m_bonus);
    archive.SerializeLong(m_pointsPerMinute);
    archive.SerializeByte(m_heldNow);
    archive.SerializeByte(m_achieved);
    archive.SerializeStorable(m_minutesHeld);
    archive.SerializeString(m_name);
    // Only reading cleans the name; storing writes it as it stands.
    if (!archive.IsStoring() && IsPlaceholderName(m_name))
        m_name.clear();
    archive.SerializeString(m_description);
}

void ScenVictoryCondition::Delete() {
    // The side drops its entry first, while this condition still exists in the database.
    if (ScenSide* side = GetSide())
        side->RemoveVictoryCondition(this);
    DeleteFromDatabase();
}

ScenSide* ScenVictoryCondition::GetSide() const {
    return m_side.Get();
}

void ScenVictoryCondition::SetSide(ScenSide* side) {
    StoreField(m_side, side);
}

ScenTask* ScenVictoryCondition::GetTask() const {
    return m_task.Get();
}

void ScenVictoryCondition::SetTask(ScenTask* task) {
    StoreField(m_task, task);
}

void ScenVictoryCondition::SetBonus(int32_t bonus) {
    StoreField(m_bonus, bonus);
}

void ScenVictoryCondition::SetPointsPerMinute(int32_t points) {
    StoreField(m_pointsPerMinute, points);
}

void ScenVictoryCondition::SetName(std::string name) {
    StoreField(m_name, std::move(name));
}

void ScenVictoryCondition::SetText2(std::string description) {
    StoreField(m_description, std::move(description));
}

void ScenVictoryCondition::Check() {
    const ScenTask* task = GetTask();
    const ScenForceGroup* group = task ? task->GetForceGroup() : nullptr;
    const ScenScenario* scenario = ScenScenario::Get();
    if (!group || !group->GetSubject() || !scenario)
        return;
    const KSDateTime now = scenario->GetCurrentTime();
    // The window has to reach one minute past the end, because the bonus is decided in that
    // minute.
    if (!IsTimeBetween(task->GetStartTime() - kOneMinute, now, task->GetEndTime() + kOneMinute))
        return;
    const bool held = TaskDoctrine::ForTask(*task).IsObjectiveHeld(*task);
    const ScenSide* side = GetSide();
    // This compares with the result of the previous check, so it must run before m_heldNow is
    // overwritten. An objective worth nothing changes hands without a report.
    if ((m_bonus != 0 || m_pointsPerMinute != 0) && held != m_heldNow && side)
        ReportObjective(side->GetTopForceOfFirstCommand(), *this, held);
    m_heldNow = held;
    // A task ending at 18:00 earns its bonus at the 18:01 check, if the objective is held then.
    // Nothing here clears the flag again.
    if (m_bonus != 0 && held && now - kOneMinute == task->GetEndTime())
        m_achieved = true;
    if (m_pointsPerMinute != 0 && m_heldNow &&
        IsTimeBetween(task->GetObjectiveTime(), now, task->GetEndTime()) && now > scenario->GetStartTime())
        m_minutesHeld = m_minutesHeld + kOneMinute;
    // The fields above are assigned directly, so this one call marks them all as changed.
    Changed();
}

int32_t ScenVictoryCondition::GetPointsSoFar() const {
    // Widening one factor first keeps the product exact: 50,000 minutes at 50,000 points is 2.5
    // billion, beyond 32 bits.
    return HoldVictoryPoints(int64_t{m_minutesHeld.GetMinutes()} * m_pointsPerMinute);
}

int32_t ScenVictoryCondition::GetFinalPoints() const {
    return HoldVictoryPoints(int64_t{GetPointsSoFar()} + GetAchievedBonus());
}

int32_t ScenVictoryCondition::GetCurrentPoints() const {
    // The bonus counts here as if the task ended now, and losing the objective drops the figure to
    // 0. With 30 minutes held at 2 points and a bonus of 100, this gives 160 while held;
    // GetFinalPoints gives 60 until the bonus is achieved.
    return m_heldNow ? HoldVictoryPoints(int64_t{m_bonus} + GetPointsSoFar()) : 0;
}

int32_t ScenVictoryCondition::GetAchievedBonus() const {
    return m_achieved ? m_bonus : 0;
}

int32_t ScenVictoryCondition::GetMaxPoints() const {
    const ScenTask* task = GetTask();
    if (!task)
        return 0;
    // From 12:00 to 18:00 at 2 points the result is 720; the bonus is not part of it.
    const KSDuration window = task->GetEndTime() - task->GetObjectiveTime();
    return HoldVictoryPoints(int64_t{m_pointsPerMinute} * window.GetMinutes());
}

int32_t ScenVictoryCondition::GetObjectiveRadius() const {
    const ScenTask* task = GetTask();
    const TaskDoctrine* doctrine = task ? TaskDoctrine::ForTaskType(task->GetTaskType()) : nullptr;
    return doctrine ? doctrine->GetSecondaryValue(*task) : 0;
}
