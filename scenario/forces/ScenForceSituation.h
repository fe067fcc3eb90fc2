#pragma once

class ScenTask;

// What a task's force faces around its task, worked out at most once a game minute; owned by the
// task and built on first use.
class ScenForceSituation {
public:
    explicit ScenForceSituation(ScenTask& task) : m_task(&task) {}
    ScenForceSituation(const ScenForceSituation&) = delete;
    ScenForceSituation& operator=(const ScenForceSituation&) = delete;

    ScenTask& GetTask() const { return *m_task; }

private:
    ScenTask* m_task;
};
