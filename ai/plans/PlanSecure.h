#pragma once

#include "ai/plans/PlanDoctrine.h"
#include "ai/plans/SecureScreens.h"

#include <vector>

class IntelStrengthSummary;
class ScenCommander;
class ScenSideIntel;

// Plans the securing of an objective: a formation strong enough keeps part of itself on the
// objective, which it defends, and sends the rest out as delaying screens on the enemy's approach
// routes; otherwise it defends the objective, or moves onto it as one body while the enemy holds
// it.
class PlanSecure : public PlanDoctrine {
public:
    static const PlanSecure* Instance() { return Singleton<PlanSecure>(); }
    // Sub-units beyond the headquarters that screens can take.
    static constexpr int32_t kMostScreens = 8;

    void GetCriterionWeights(const ScenTask& task, CriterionValues& weights) const override;
    // The base shares with the record flagged, entries 3 and 4 held to 1.0 and entry 6 raised.
    void InitProportions(FormationWeights& weights, int32_t unused, CKepFloat divisor) const override;
    int32_t MakePlan(ScenMissionPlan& plan) const override;
    // What the doctrine's allocation records bring to the dealing of sub-units.
    virtual CKepFloat GetAllocationValue() const { return CKepFloat(); }

    // The formation's own task takes ten times the held-back share as priority, at most Max; a
    // screen nearer the objective than the mean of them gains priority, one farther off loses it.
    static void SetScreenPriorities(ScenMissionPlan& plan, CKepFloat held);
    // How much the lead of the first enemy over the second (minutes) weighs in dropping a screen.
    static CKepFloat GetLeadTimeFactor(KSDuration first, KSDuration second);
    // The objective's own ground: half the objective's frontage, at least about half a grid
    // cell's diagonal.
    static int32_t GetObjectiveRadius(const ScenMissionPlan& plan);
    // The mean length in metres of one step of a map route.
    static int32_t GetRouteStep();

    // The screening of the approaches (held: the share kept on the objective, 1.0 on entry).
    void PlanScreen(ScenMissionPlan& plan, const ForceGroupValues& groupValues,
                    IntelStrengthSummary& objectiveEnemy, const std::vector<GridLoc>& cells, CKepFloat ratio,
                    CKepFloat& held, ScreenGroups& groups, ScreenPositions& positions) const;
    // Appends to picked the cells nearest the objective whose enemy the budget covers.
    static void PickScreenCells(const ScenMissionPlan& plan, int32_t budget, std::vector<GridLoc> cells,
                                std::vector<GridLoc>& picked);
    // Where each screen group's detachment starts its delay and the stretch of route it delays on.
    void PlaceDelayStartPoints(ScenMissionPlan& plan) const;

private:
    struct ScreenShares;
    void PlanScreenPositions(ScenMissionPlan& plan, const std::vector<GridLoc>& picked,
                             IntelStrengthSummary& objectiveEnemy, CKepFloat& held, ScreenGroups& groups,
                             ScreenPositions& positions) const;
    void AssessScreenPosition(ScenMissionPlan& plan, IntelStrengthSummary& objectiveEnemy,
                              ScreenPosition& position, CKepFloat& held, const ScreenShares& shares) const;
    void GroupScreenPositions(ScreenGroups& groups, int32_t maxGroups, int32_t radius, int32_t extentShare,
                              CKepFloat meanPriority, CKepFloat& held, CKepFloat sentOut,
                              const ScenCommander* commander) const;
    static bool ShouldDropScreenGroup(const ScreenPosition& best,
                                      const std::vector<ScreenPosition*>& diverging, int32_t index,
                                      const ScenCommander* commander);
    static void CreateScreenTask(ScenMissionPlan& plan, ScreenGroup& group);
    void AllocateSubUnits(ScenMissionPlan& plan, const ScreenGroups& groups,
                          const IntelStrengthSummary& objectiveEnemy) const;
    // The sub-tasks that were given no unit leave the plan.
    static void RemoveUnmannedScreens(ScenMissionPlan& plan);
    void PlaceDelayStart(ScenMissionPlan& plan, ScenTask& screen, int32_t radius) const;
};
