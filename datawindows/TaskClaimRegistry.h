#pragma once

// Who works on a scenario task at the moment. A window that edits a task claims it; an object that
// held it before is told it lost the task (code 0) and, once the claim is released, that it has it back
// (code 2). Holders that lost a task to a later claim wait on a stack, the latest on top.

#include <map>
#include <vector>

class ScenTask;

class TaskClaimHolder {
public:
    static constexpr int kLost = 0;
    static constexpr int kRegained = 2;

    virtual ~TaskClaimHolder() = default;
    virtual void TaskClaimTold(ScenTask* task, int code) = 0;
};

class TaskClaimRegistry {
public:
    static TaskClaimRegistry& Instance();

    // False when the task is claimed already without a holder. Otherwise the current holder, if any,
    // is told it lost the task and waits on the stack, and the task is claimed without a holder.
    bool Claim(ScenTask* task);
    // The holder takes the task; the one before it, if any, is told and waits on the stack.
    void Hold(ScenTask* task, TaskClaimHolder* holder);
    // The current holder, if any, is told it lost the task and the claim ends; the latest waiting
    // holder then takes it back and is told so. A task left without claim or waiting holders is forgotten.
    void Release(ScenTask* task);

    bool IsClaimed(ScenTask* task) const;
    TaskClaimHolder* GetHolder(ScenTask* task) const;

private:
    struct Record {
        bool claimed = false;
        TaskClaimHolder* holder = nullptr;
        std::vector<TaskClaimHolder*> earlier;
    };

    // Only looked up by task, never walked in order.
    std::map<ScenTask*, Record> m_claims;
};
