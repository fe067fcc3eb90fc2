#pragma once

#include "ai/plans/PlanDoctrine.h"

class KSRouteOutput;
class ScenForceGroup;

// Plans a formation's move: one move of the whole force along a planned route, split into route
// groups; whether it marches in road column or deploys, and how long a move takes.
class PlanAdvance : public PlanDoctrine {
public:
    static const PlanAdvance* Instance() { return Singleton<PlanAdvance>(); }

    // Road column unless a draw finds the threat along the first part of the route, weighed by
    // the commander, contact and the balance of forces, great enough to deploy: then the choice of
    // the base doctrine. One draw before the base choice.
    int32_t ChooseFormation(ScenTask& task, ScenForceSituation* situation, int32_t currentFormation,
                            const CriterionValues& multipliers,
                            std::optional<CKepFloat> heading = std::nullopt) const override;
    // Direction 0.25, base 1.0, class 0.67 and Road Column's frontage and depth.
    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    // x, x, x, x, 1.5x, 2.0x, x (the raised ones held to 1.0) of x = the base value over the divisor.
    void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const override;
    // A force on its location defends there; otherwise the whole force moves along its route in
    // route groups, unless it pauses, attacks what it meets on the way or cannot find a route (5).
    int32_t MakePlan(ScenMissionPlan& plan) const override;
    // The move's recovery, travel and orders time from where the task starts; within a superior's
    // formation the objective's own move, or the mission's time left.
    KSDuration GetPhaseDurationA(const ScenTask& task, const ScenMissionPlan* plan, bool noOrdersDelay,
                                 int32_t routeType, ForceGroupValues* groupValues,
                                 const ScenTask* reference) const override;
    // The move and, for a formation, the preparation of its group.
    KSDuration GetPhaseDurationB(const ScenTask& task, const ScenMissionPlan* plan, bool noOrdersDelay,
                                 int32_t routeType, ForceGroupValues* groupValues, CKepFloat factor,
                                 const ScenTask* reference) const override;

    // Fills the route for the move of the task (the plan's mission task when none) by the group
    // (the plan's whole force when none) and answers its travel time in whole minutes; 0 when no
    // route is found. A move that would arrive after the task's end tries the Max rate and a
    // Quickest route. The task itself is not changed.
    int32_t PlanMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task,
                          ScenForceGroup* group) const;
    // The same for the plan's whole force by the move doctrine its template names; 0 when it names
    // none that plans routes.
    static int32_t PlanForceMoveRoute(KSRouteOutput& route, ScenMissionPlan& plan, const ScenTask* task);

    // How much the control of the ground at a point threatens a moving force: none in own ground,
    // most where the enemy is seen now.
    static CKepFloat GetCellThreat(int32_t cellState);

private:
    // The route groups of the whole-force task and their tasks, when it has sub-units to split:
    // within a superior's formation along the objective's route.
    void MakeRouteGroups(ScenMissionPlan& plan, ScenTask& whole, bool inFormation) const;
};
