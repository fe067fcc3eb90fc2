#pragma once

#include "ai/planning/ScenSubForceGroup.h"
#include "ai/planning/TaskAllocation.h"

#include <cstdint>
#include <span>

// Handing a force's sub-force groups out to allocation records once every sub-force group has
// scored every record: records are filled in order of weight, first one sub-force group each, then
// up to their allotted strength, and the leftovers go to an empty record or to the head's group.
// Afterwards each record's group holds the forces for its sub-task.

// Whether the record may take the sub-force group. Strict: a sub-force group already heading a
// record's group is not offered again, and none may outrank the record's head. Flag: the attack
// planners' handling of headquarters.
bool AllocationAcceptsSubGroup(const TaskAllocation& record, ScenSubForceGroup& sub, bool strict, bool flag);
// Merges the group into the record's and marks the sub-force groups it now heads or holds.
void AssignSubGroupToAllocation(TaskAllocation& record, const ScenForceGroup& group, SubForceGroups& subs);
// The sub-units of the whole record's group over the sub-tasks of a task of the type. Without a
// record nothing is handed out; a task whose rules name a special record it was not given sends
// there what it would send to the first record.
void AllocateSubUnitsToTasks(const TaskAllocations& records, SubForceGroups& subs,
                             const TaskAllocation& whole, int32_t taskType, bool flag);
// Shares the whole record's strength among the parts by their weights, has every sub-force group of
// the whole record's group score them, and hands the sub-units out over the parts for a task of
// the type.
void AllocateByWeight(std::span<TaskAllocation> parts, const TaskAllocation& whole, int32_t taskType,
                      bool flag);
// The sub-units of the whole record's group over a force's missions; the head's own group is placed
// last, by nearness, strength and the ground (an artillery head's group with most of its guns), and
// missions that received the same subordinate share its sub-units.
void DistributeSubForceGroups(const TaskAllocations& records, SubForceGroups& subs,
                              const TaskAllocation& whole);
// Places the head's group with the best of the records, given in fill order; an artillery head's
// group goes with the record that received the most.
void PlaceHeadquartersGroup(const ScenForceGroup& headGroup, const TaskAllocations& records,
                            SubForceGroups& subs);
