/*
 * Tracks the plans and depth of a recursive walk, so that a Step is refused for a repeated plan or
 * beyond the depth limit.
 */
#include "ai/tasks/PlanChainWalk.h"

#include <algorithm>

PlanChainWalk::Step::Step(PlanChainWalk& walk, const ScenMissionPlan& plan)
    : m_walk(walk), m_entered(walk.Enter(plan)) {}

PlanChainWalk::Step::~Step() {
    if (m_entered)
        m_walk.Leave();
}

bool PlanChainWalk::Enter(const ScenMissionPlan& plan) {
    if (m_depth >= kMaxDepth || std::find(m_entered.begin(), m_entered.end(), &plan) != m_entered.end())
        return false;
    m_entered.push_back(&plan);
    ++m_depth;
    return true;
}

void PlanChainWalk::Leave() {
    // Plans stay listed until the outermost step leaves, so one met again on a sibling branch is
    // refused too.
    if (--m_depth == 0)
        m_entered.clear();
}
