/*
 * Picks forces by seniority while a walk hands over the units of a group: one finder collects the
 * qualifying ones and sorts them when asked, the other keeps a running best.
 */
#include "game/SeniorUnitFinders.h"

#include "game/GamePlan.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

bool SeniorUnitCandidates::Qualifies(const ScenRealForce* force) const {
    if (force == nullptr)
        return false;
    return m_untasked ? !m_plan.IsForceTasked(force) : m_plan.FindTaskForForce(force) != nullptr;
}

bool NextSeniorUnitFinder::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    if (m_candidates.Qualifies(unit))
        forces.push_back(unit);
    return false;
}

ScenRealForce* NextSeniorUnitFinder::GetNextAfter(const ScenRealForce* current) {
    if (forces.empty())
        return nullptr;
    std::sort(forces.begin(), forces.end(),
              [](const ScenRealForce* a, const ScenRealForce* b) { return a->IsSeniorTo(*b); });
    const auto at = std::find(forces.begin(), forces.end(), current);
    // With A, B, C in order of seniority, A leads to B, while C or a force not collected leads to
    // A.
    return at == forces.end() || at + 1 == forces.end() ? forces.front() : *(at + 1);
}

bool SeniorUnitFinder::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    if (m_candidates.Qualifies(unit) && (senior == nullptr || unit->IsSeniorTo(*senior)))
        senior = unit;
    return false;
}
