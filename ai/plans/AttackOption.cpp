/*
 * Resets an attack option, hands one time to the tasks it holds, passing over empty pointers, and
 * ranks options against each other.
 */
#include "ai/plans/AttackOption.h"

void AttackOption::Reset() {
    *this = AttackOption();
}

void AttackOption::AddTask(ScenTask* task) {
    m_tasks.emplace_back(task);
}

void AttackOption::SetTasksHHour(const KSDateTime& time) const {
    for (const CKepPtr<ScenTask>& task : m_tasks)
        if (task)
            task->SetHHourMinutes(time);
}

void AttackOption::SetTasksEnd(const KSDateTime& time) const {
    for (const CKepPtr<ScenTask>& task : m_tasks)
        if (task)
            task->SetEndMinutes(time);
}

bool CompareAttackOptions(const AttackOption& a, const AttackOption& b) {
    // Two options equal in both rejection and score give false either way round, as a sort needs
    // of its comparison.
    if (a.IsRejected() != b.IsRejected())
        return !a.IsRejected();
    int32_t scoreA = 0;
    int32_t scoreB = 0;
    return a.ReadValueMember(scoreA) > b.ReadValueMember(scoreB);
}
