#pragma once

#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>
#include <vector>

class GamePlan;
class ScenRealForce;

// The forces the map tools step through with the Tab key: those that lead a task of the player's
// plan, or with Shift held those that stand in no task.
class SeniorUnitCandidates {
public:
    SeniorUnitCandidates(const GamePlan& plan, bool untasked) : m_plan(plan), m_untasked(untasked) {}

    bool Qualifies(const ScenRealForce* force) const;

private:
    const GamePlan& m_plan;
    bool m_untasked;
};

// Collects every qualifying force of the walked group; the next one in order of seniority follows.
class NextSeniorUnitFinder : public ForceGroupProcessFunction {
public:
    NextSeniorUnitFinder(const GamePlan& plan, bool untasked) : m_candidates(plan, untasked) {}

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    // The collected force after the given one in order of seniority; the most senior when the given
    // one is the last, not collected or null; null when nothing was collected.
    ScenRealForce* GetNextAfter(const ScenRealForce* current);

    std::vector<ScenRealForce*> forces;

private:
    SeniorUnitCandidates m_candidates;
};

// Keeps the most senior qualifying force of the walked group.
class SeniorUnitFinder : public ForceGroupProcessFunction {
public:
    SeniorUnitFinder(const GamePlan& plan, bool untasked) : m_candidates(plan, untasked) {}

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    ScenRealForce* senior = nullptr;

private:
    SeniorUnitCandidates m_candidates;
};
