/*
 * Collects a force's neighbours in one walk, where returning true stops the walk. Units seen
 * before the force compete as its previous sibling, and those after it as the next one.
 */
#include "mapview/GetCursorUnitsFunction.h"

#include "scenario/forces/ScenRealForce.h"

void GetCursorUnitsFunction::RememberCandidate(GameAnimForce* icon, const ScenRealForce* parent) {
    m_candidate = icon;
    m_candidateParent = parent;
}

bool GetCursorUnitsFunction::operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t) {
    GameAnimForce* icon = unit->GetAnimationObject();
    if (icon == nullptr)
        return true;
    if (unit == m_force) {
        superior = parent ? parent->GetAnimationObject() : nullptr;
        m_met = true;
        m_superiorForce = parent;
        // With A and B under P and A1 under A, the walk leaves A1 as candidate, but finishing A
        // restores A, whose parent P matches when B is met.
        previous = m_candidateParent == parent ? m_candidate : nullptr;
        return false;
    }
    if (parent == m_force && firstSubordinate == nullptr)
        firstSubordinate = icon;
    if (!m_met)
        RememberCandidate(icon, parent);
    else if (next == nullptr && m_superiorForce != nullptr && parent == m_superiorForce)
        next = icon;
    return false;
}

bool GetCursorAfterSubUnitsFunction::operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t) {
    // After the meeting the previous sibling is settled, so finished units no longer matter.
    if (!unit->IsOnMap() || m_links.m_met)
        return false;
    GameAnimForce* icon = unit->GetAnimationObject();
    if (icon == nullptr)
        return true;
    m_links.RememberCandidate(icon, parent);
    return false;
}
