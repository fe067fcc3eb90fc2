#pragma once

#include "foundation/KSDateTime.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepPtr.h"
#include "persistence/CKepVector.h"

#include <cstdint>
#include <vector>

class ScenForceGroup;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// The operation plan of one force: the forces it uses and, in order, the missions it carries out.
// The force's plan scheduler walks it to decide which mission is current and which comes next.
class ScenOpPlan : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenOpPlan)

public:
    static constexpr int32_t kClassID = 95;
    using MissionPlanList = CKepVector<CKepIDPtr<ScenMissionPlan>>;

    // Made at the scenario's current time.
    ScenOpPlan();

    // Force, group, mission plans and time, in that order.
    void Serialize(CKepArchive& archive) override;
    // Deletes the mission plans in order and the group, then leaves the database.
    virtual void Delete();

    // The force whose plan this is.
    ScenRealForce* GetForce() const;
    void SetForce(ScenRealForce* force);
    ScenForceGroup* GetForceGroup() const;
    void SetForceGroup(ScenForceGroup* group);
    KSDateTime GetTime() const { return m_time; }

    const MissionPlanList& GetMissionPlans() const { return m_missionPlans; }
    // Appends the plan and makes this its op plan.
    void AddMissionPlan(ScenMissionPlan* plan);
    // Takes the plan's first entry out, if any; the plan keeps its link. A change either way.
    void RemoveMissionPlan(const ScenMissionPlan* plan);
    bool HasMissionPlan(const ScenMissionPlan* plan) const;
    // The first mission plan carrying out the task from above, or null.
    ScenMissionPlan* FindMissionPlanByTask(const ScenTask* task) const;
    // The first mission plan whose own copy of the order is the task, or null.
    ScenMissionPlan* FindMissionPlanBySecondTask(const ScenTask* task) const;
    // Empties the list, then appends the task from above of every mission plan that has one.
    void GetBossTasks(std::vector<CPtr<ScenTask>>& tasks) const;
    // The future mission starting soonest after now (the first of equal starts), or null when none
    // starts before the scenario's end plus a minute.
    ScenMissionPlan* FindNextMissionPlan() const;
    // The missions that are Current or Abandoned.
    int32_t CountActiveMissionPlans() const;

private:
    // Calls the visitor with every mission plan that loads, in plan order, until it answers true;
    // returns that plan or null.
    template <class Test>
    ScenMissionPlan* FindMissionPlan(const Test& test) const;

    CKepIDPtr<ScenRealForce> m_force;
    CKepIDPtr<ScenForceGroup> m_forceGroup;
    MissionPlanList m_missionPlans;
    KSDateTime m_time;
};
