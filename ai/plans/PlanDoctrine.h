#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "foundation/KSDuration.h"

#include <array>
#include <cstdint>

class EstabForce;
class ForceGroupValues;
class ScenForceSituation;
class ScenMissionPlan;
class ScenRealForce;
class ScenTask;

// The rules by which a formation's task is split into sub-tasks, its formation chosen and its
// routes planned, one stateless object per kind of task.
class PlanDoctrine {
public:
    PlanDoctrine() = default;
    virtual ~PlanDoctrine() = default;
    PlanDoctrine(const PlanDoctrine&) = delete;
    PlanDoctrine& operator=(const PlanDoctrine&) = delete;

    // The doctrine the template assigns to the task type.
    static const PlanDoctrine& ForEstabTaskType(int32_t taskType, const EstabForce* estab);

    using CriterionMultipliers = std::array<CKepFloat, 5>;

    // The formation the force takes for the task, weighing the doctrine's targets scaled by the
    // positive multipliers. Until the doctrines score formations, a real formation or None asked
    // for is kept and anything else becomes None.
    virtual int32_t ChooseFormation(const ScenTask& task, ScenForceSituation* situation,
                                    int32_t currentFormation, const CriterionMultipliers& multipliers,
                                    bool useGivenHeading, CKepFloat givenHeading) const;
    // The formation the doctrine wants for the force against a threat from a side 0-3 (-1 for
    // none). Until the doctrines choose formations, a force keeps the one it has.
    virtual int32_t ChooseFormationByDirection(const ScenRealForce& force, int32_t side, int32_t flag) const;
    // Whether the plan's timing works with the task as its mission task: 0, or the reason the
    // mission is abandoned. Until the doctrines plan a mission's phases, the task is the plan's one
    // phase and the timing always works, unless a test sets another answer.
    virtual int32_t CheckTiming(ScenMissionPlan& plan, ScenTask& task) const;
    static void SetStandInTimingAnswer(int32_t answer);
    // How long the whole task takes its group (the given values, else the task's). Until the
    // doctrines time their phases: the echelon duration of the part of the group taking part.
    virtual KSDuration GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan, int32_t flag,
                                         int32_t routeOption, const ForceGroupValues* values,
                                         CKepFloat factor, const ScenTask* fromTask) const;
    // The time that the work begun at the start needs at the rate, with the minute it ends in the
    // end. Until the weather slows the work: the work itself, held to the scenario's end.
    virtual KSDuration GetWeatherDelay(KSDuration work, const KSDateTime& start, KSDateTime& end,
                                       CKepFloat rate, bool skipClearDaylight) const;
};
