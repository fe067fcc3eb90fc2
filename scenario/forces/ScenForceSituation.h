#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDateTime.h"
#include "persistence/CKepPtr.h"

#include <cstdint>
#include <vector>

class ScenRealForce;
class ScenTask;

// The answers of a situation record, with their defaults.
struct ScenSituationAnswers {
    bool groupUnderFireA = false;
    bool groupUnderFireB = false;
    bool groupUnderFireC = false;
    bool subjectUnderFireA = false;
    bool subjectUnderFireB = false;
    bool subjectUnderFireC = false;
    bool groupTakingLosses = false;
    bool groupHasCombatPower = false;
    bool subjectTakingLosses = false;
    bool subjectHasCombatPower = false;
    bool lossLimitExceeded = false;
    bool subjectMovedRecently = true;
    bool attackUnderway = false;
    int32_t attackerCount = 0;
    bool attackerReacting = false;
    bool unitReacting = false;
    bool subjectReacting = false;
    int32_t guardCount = 0;
    int32_t disorderedCount = 0;
    CKepFloat disorderRatio;
    int32_t bunkeringCount = 0;
    int32_t haltedCount = 0;
    int32_t reorgingCount = 0;
    int32_t restingCount = 0;
    int32_t retreatingCount = 0;
    int32_t routingCount = 0;
    int32_t withdrawingCount = 0;
    // Guard subjects that do not react at all, whatever their rout status.
    int32_t notReactingCount = 0;
    bool subjectIsSupportClass = false;
    bool taskHHourAfterStart = false;
    bool taskHHourAhead = false;
    bool missionHHourAfterStart = false;
    bool missionHHourAhead = false;
    CKepFloat forceRatioA = CKepFloat(1);
    CKepFloat forceRatioB = CKepFloat(1);
    CKepFloat forceRating = CKepFloat::FromRaw(CKepFloat::kOne / 2);
    std::vector<CPtr<ScenRealForce>> attackers;
    KSDateTime latestAttackEnd;
    // How an advance stands against its time: 0 on time, 1 ahead, 2 behind; the advance's own
    // reassessment sets it.
    int32_t scheduleStatus = 0;
};

// What a task's force faces around its task, worked out at most once a game minute: whether the
// group and its subject are under fire and losing men, whether its units attack or react, how
// shaken its formation is, how its strength compares with the enemy's. Owned by the task and built
// on first use; never stored.
class ScenForceSituation : public ScenSituationAnswers {
public:
    explicit ScenForceSituation(ScenTask& task);
    ScenForceSituation(const ScenForceSituation&) = delete;
    ScenForceSituation& operator=(const ScenForceSituation&) = delete;

    ScenTask& GetTask() const { return *m_task; }
    // Every answer back to its default; the task and the minute stay.
    void Reset();
    // Answers every question afresh for the task's group, its subject, its formation and its
    // mission; draws from the game's generator for the fire-pressure tests.
    void Update();
    KSDateTime GetComputedAt() const { return computedAt; }
    void SetComputedAt(const KSDateTime& time) { computedAt = time; }

    bool IsNearContactHere() const;
    bool IsInContactHere() const;
    bool IsSubjectInContact() const;
    // Whether the group meets the enemy at its objective. The group's head leads it onto the
    // objective and is the one shelled there, so its own contact, under fire and strong or losing
    // enough to count, is the contact at the objective.
    bool IsInContactAtObjective() const { return IsSubjectInContact(); }
    // How much of the formation is in disorder, weighted by how badly: the share the planners
    // read as the group's unsteadiness.
    CKepFloat GetWeightedShare() const { return disorderRatio; }
    // Whether a planner must reckon with the enemy when it lays the group out: contact here or at
    // the objective, part of the formation in disorder, or less than two to one in its favour.
    bool IsPressed() const;

    // The tests the record is made of. A pressure test passes when 20 times the pressure (three
    // quarters of it for an assault) reaches a fresh draw; losses are high from two men and about
    // one in a hundred; combat power is high above 5 and about one in twenty per man. Without men
    // neither is high.
    static bool TestFirePressure(CKepFloat pressure, bool assault);
    static bool IsTakingLosses(CKepFloat casualties, int32_t personnel);
    static bool HasCombatPower(int32_t combatPower, int32_t personnel);

    // Counts the subject of one guard of the task's formation by its state, then weighs the
    // disordered guards into the disorder ratio.
    void CountGuard(const ScenRealForce& subject);
    void FinishDisorder();

    KSDateTime computedAt = KSDateTime::FromMinutes(0);

private:
    ScenTask* m_task;
};

// Whether the force came under a strike or a bombardment within the last minute.
bool WasRecentlyUnderIndirectFire(const ScenRealForce& force);
