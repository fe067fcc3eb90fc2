#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/IntelStrengthSummary.h"
#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenTask.h"

#include <cstdint>
#include <vector>

class ForceGroupValues;
class ScenSubForceGroup;

// One destination of a force's sub-units while a task is split or the force's missions are shared
// out: the sub-task, the forces allotted to it so far, where it lies, how much strength it should
// receive, the enemy known around it and what kind of forces it needs. A scratch record of one
// planning step, never stored; it lets go of its task and group when it goes.
class TaskAllocation {
public:
    // No limit on how far a sub-unit may stand from the sub-task.
    static constexpr int32_t kNoDistanceLimit = 99999;

    TaskAllocation() = default;

    // The record of the whole group being divided: its strength (at least 0.1), where its head
    // stands and the control of the ground there; no weight.
    void InitFromGroup(ScenForceGroup* forceGroup);
    // The record of a sub-task that receives sub-units afresh: its group emptied, where it lies
    // and the control of the ground there as the force's side sees it.
    void InitForTask(ScenTask& subTask, const ScenRealForce* force);
    // The known enemy within the range of the location, as the force of the record's task (else
    // the head of its group) sees it.
    void CollectEnemyStrength(int32_t range);
    // Whether the ground at the location is free of the enemy, as the ratio bars read it.
    bool IsOnFreeGround() const;
    // The sub-task's type; -1 for the whole-group record.
    int32_t GetTaskType() const;
    // Where sub-units are drawn to: the sub-task's forming-up point when set, else the location.
    KSPoint<int32_t> GetAimPoint() const;
    // The group's subject, null for an empty group.
    ScenRealForce* GetSubject() const;

    CPtr<ScenTask> task;
    CPtr<ScenForceGroup> group;
    const TaskAllocation* parent = nullptr;
    int32_t cellState = 1;
    bool facingEnemy = false;
    bool hasLineOrHq = false;
    bool artilleryOnly = false;
    CKepFloat weight = CKepFloat(1);
    CKepFloat share = CKepFloat(1);
    CKepFloat allottedStrength = CKepFloat(1);
    CKepFloat strength = CKepFloat(1);
    CKepFloat wantedStrengthC;
    KSPoint<int32_t> location = kNullLocation;
    int32_t enemyDistance = 3000;
    IntelStrengthSummary enemySummary;
    int32_t maximumDistance = kNoDistanceLimit;
};

using TaskAllocations = std::vector<TaskAllocation*>;

// The strength a group brings to a sub-task: its close-range fire at personnel times its
// effectiveness; 0 for a group without values.
CKepFloat GetAllocationStrength(ScenForceGroup& group);
// The force ratio a sub-task of the type asks for, on ground free of the enemy or not.
CKepFloat GetTaskRatioThreshold(int32_t taskType, bool freeGround);
// Rates the sub-force group against every record, in the records' order, with one draw each.
void ScoreSubForceGroups(ScenSubForceGroup& sub, const TaskAllocations& records);
