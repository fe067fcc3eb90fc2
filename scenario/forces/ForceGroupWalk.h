#pragma once

#include <cstdint>

class ScenForceGroup;
class ScenRealForce;

// A question asked of every member of a force group in force-tree order. The visitor carries its
// own inputs and results; the walk hands it each member with the nearest visited member above it
// (null for the group's subject) and its depth (0 for the subject, 1 for a direct sub-unit, one
// more per level of the tree below). Answering true ends the walk at once.
class ForceGroupProcessFunction {
public:
    virtual ~ForceGroupProcessFunction() = default;

    virtual bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) = 0;
};

// Told about a member once the members below it have been visited.
class ForceGroupAfterSubUnitsProcessFunction {
public:
    virtual ~ForceGroupAfterSubUnitsProcessFunction() = default;

    virtual bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) = 0;
};

// Visits the group's subject, then each direct sub-unit with, depth first, the members below it;
// with membersOnly set nothing below the direct sub-units. Units the group does not contain are not
// visited, but the walk goes on below them, where attached units may be; they still count as
// levels. The after-visitor, when given, hears of each visited unit after its subtree and of the
// subject last.
void ForceGroupWalk(const ScenForceGroup& group, ForceGroupProcessFunction& visitor, bool membersOnly,
                    ForceGroupAfterSubUnitsProcessFunction* afterVisitor);
