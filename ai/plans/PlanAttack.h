#pragma once

#include "ai/plans/PlanDoctrine.h"

// The doctrine of the two attacking task types, Probe and Attack: the attack planners are its
// operations.
class PlanAttack : public PlanDoctrine {
public:
    // The roles the attack planners give the tasks they make.
    enum PlanTaskType : int32_t {
        kApproachTask = 1,
        kFormUpTask = 2,
        kAssaultTask = 3,
        kReorgTask = 4,
        kFireBaseTask = 5,
        kMoveToFireBaseTask = 6,
        kAxisAttackTask = 8,
        kSupportingAttackTask = 10,
    };
    // Why an attack could not be planned, beside not enough time and no route.
    static constexpr int32_t kOptionFailure = 6;
    static constexpr int32_t kCrossesFriendlyAttack = 19;

    static const PlanAttack* Instance() { return Singleton<PlanAttack>(); }

    int32_t MakePlan(ScenMissionPlan& plan) const override;
};
