#pragma once

#include <cstddef>
#include <vector>

class ScenMissionPlan;

// The plans that one walk down the chain of command has entered. Stored references between plans
// can form a cycle, or a chain too deep to be real: a walk enters no plan twice and goes at most a
// hundred levels down, so every walk ends. Each recursive question keeps one walk of its own, used
// on the game event thread only; the walk is forgotten when its first step leaves.
class PlanChainWalk {
public:
    static constexpr size_t kMaxDepth = 100;

    // Enters the plan for the step's scope. A step that could not enter (the plan met before in
    // this walk, or the walk at its deepest) leaves the walk as it was.
    class Step {
    public:
        Step(PlanChainWalk& walk, const ScenMissionPlan& plan);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

        bool IsEntered() const { return m_entered; }

    private:
        PlanChainWalk& m_walk;
        bool m_entered;
    };

private:
    bool Enter(const ScenMissionPlan& plan);
    void Leave();

    std::vector<const ScenMissionPlan*> m_entered;
    size_t m_depth = 0;
};
