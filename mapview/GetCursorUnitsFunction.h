#pragma once

#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>

class GameAnimForce;

// Finds the neighbours in the chain of command of one force's icon during a walk over a force
// group: the icon of its superior (the parent it was met with), its first subordinate, and its
// previous and next siblings (the units walked just before and after it under the same parent).
// The walk stops at a unit without an icon, as the links would then be incomplete.
class GetCursorUnitsFunction : public ForceGroupProcessFunction {
public:
    explicit GetCursorUnitsFunction(const ScenRealForce* force) : m_force(force) {}

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    GameAnimForce* superior = nullptr;
    GameAnimForce* firstSubordinate = nullptr;
    GameAnimForce* previous = nullptr;
    GameAnimForce* next = nullptr;

private:
    friend class GetCursorAfterSubUnitsFunction;

    void RememberCandidate(GameAnimForce* icon, const ScenRealForce* parent);

    const ScenRealForce* m_force;
    bool m_met = false;
    const ScenRealForce* m_superiorForce = nullptr;
    // Before the meeting: the unit that would be the previous sibling, with its parent.
    GameAnimForce* m_candidate = nullptr;
    const ScenRealForce* m_candidateParent = nullptr;
};

// After a unit's subtree: the finished unit on the map becomes the previous sibling's candidate
// until the force is met, so that a sibling's own subordinates do not take its place.
class GetCursorAfterSubUnitsFunction : public ForceGroupAfterSubUnitsProcessFunction {
public:
    explicit GetCursorAfterSubUnitsFunction(GetCursorUnitsFunction& links) : m_links(links) {}

    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

private:
    GetCursorUnitsFunction& m_links;
};
