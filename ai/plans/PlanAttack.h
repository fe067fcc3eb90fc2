#pragma once

#include "ai/plans/AttackOption.h"
#include "ai/plans/PlanDoctrine.h"
#include "data/route/KSRouteInput.h"

#include <vector>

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

    // The attack options and the assault. The share is the part of the force the estimates take as
    // committed (0.67); the earliest start is a minute from now, the latest end the last minute by
    // which the assault must be over.

    // Three axes of advance from the HQ to the objective, each with its forming-up point and timed
    // phases, rejected with a reason where they cannot be carried out: 0 when one survives, else
    // the dominant reason (4, 5, 19, 6).
    int32_t GenerateAttackOptions(const ScenMissionPlan& plan, std::vector<AttackOption>& options,
                                  int32_t assaultDistance, const KSDateTime& earliestStart,
                                  const KSDateTime& latestEnd, CKepFloat share) const;
    // The option's axis route from the HQ to the objective by the option's route kind.
    void RequestOptionRoute(const ScenRealForce& hq, const KSPoint<int32_t>& objective, AttackOption& option,
                            const ForceGroupValues& values, CKepFloat share,
                            const std::vector<KSRouteCircle>& circles) const;
    // The forming-up point on the axis route, sought back from the objective to the first point
    // where the threat to a force forming up is tolerable, and the threat there.
    void PlaceFormingUpPoint(const ScenRealForce& hq, AttackOption& option, const ForceGroupValues& values,
                             int32_t units, CKepFloat tolerance, int32_t radius, KSDuration formUpDuration,
                             int32_t assaultDistance, int32_t depthPoints) const;
    // The assault and approach routes of the option split at its forming-up point, their threats,
    // durations and start times counted back from the assault.
    void TimeOptionPhases(const ScenMissionPlan& plan, const ScenRealForce& hq, AttackOption& option,
                          const KSDateTime& latestEnd, const ForceGroupValues& values,
                          CKepFloat factor) const;
    // How far in metres from the objective the assault begins.
    int32_t GetAssaultDistance(const ScenRealForce& hq, const KSPoint<int32_t>& objective,
                               const ForceGroupValues& values) const;

    // Scores every option not rejected for safety, speed and surprise.
    void ScoreOptions(const ScenMissionPlan& plan, std::vector<AttackOption>& options,
                      const ForceGroupValues& values) const;
    // One option's score; the units are what its exposure is measured against, the shortest and
    // longest the total durations of the surviving options.
    void ScoreOption(const ScenMissionPlan& plan, AttackOption& option, int32_t units, KSDuration shortest,
                     KSDuration longest) const;

    // The HQ's Assault task (made in the empty slot), timed up to the reorganisation, and the
    // attack option it follows: 0 when planned, else the reason. The flags tell that the assault
    // starts where the HQ stands and that the reorganisation is to be dropped.
    int32_t PlanAssault(ScenMissionPlan& plan, CKepPtr<ScenTask>& assaultTask, ScenTask* reorgTask,
                        AttackOption& option, bool& inPlace, bool& dropReorg) const;
    // The option from the forming-up point the mission task names: 0 or the reason it fails.
    int32_t PlanAssaultFromGivenPoint(const ScenMissionPlan& plan, AttackOption& option,
                                      const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                                      CKepFloat share) const;
    // The option of an HQ already within assault distance: 0, or 5 without an assault route.
    int32_t PlanAssaultInPlace(const ScenMissionPlan& plan, AttackOption& option,
                               const KSDateTime& earliestStart, const KSDateTime& latestEnd,
                               CKepFloat share) const;
    // The approach to the option's forming-up point: whether it fits the time (else the option is
    // rejected with the reason).
    bool PlanApproachRoute(const ScenMissionPlan& plan, AttackOption& option, const KSDateTime& earliestStart,
                           const KSDateTime& latestEnd, CKepFloat share) const;
};
