/*
 * Walks a force group's tree depth first and calls a visitor for the units the group contains.
 * ForceGroupWalk handles the subject and the group's own list of direct sub-units, then Walk
 * recurses through the sub-unit lists of the units themselves. A true from either visitor is
 * passed straight up, so neither is called again after it.
 */
#include "scenario/forces/ForceGroupWalk.h"

#include "scenario/forces/ScenForceGroup.h"
#include "scenario/forces/ScenRealForce.h"

namespace {
class Walk {
public:
    Walk(const ScenForceGroup& group, ForceGroupProcessFunction& visitor,
         ForceGroupAfterSubUnitsProcessFunction* afterVisitor)
        : m_group(group), m_visitor(visitor), m_afterVisitor(afterVisitor) {}

    bool Visit(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) {
        return m_visitor(parent, unit, depth);
    }

    bool After(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) {
        return m_afterVisitor && (*m_afterVisitor)(parent, unit, depth);
    }

    // True when a visitor ended the walk. A cycle of sub-units in a damaged file ends the descent
    // once it is deeper than any real chain of command.
    bool WalkBelow(const ScenRealForce& unit, ScenRealForce* parent, int32_t depth) {
        if (depth > ScenRealForce::kParentWalkLimit)
            return false;
        for (const CKepIDPtr<ScenRealForce>& entry : unit.GetSubUnits()) {
            ScenRealForce* subUnit = entry.Get();
            if (!subUnit)
                continue;
            // The parent stays the last visited unit while the depth still grows: below visited A
            // at depth 1, an uncontained B leads to C with parent A and depth 3.
            if (!m_group.Contains(subUnit)) {
                if (WalkBelow(*subUnit, parent, depth + 1))
                    return true;
                continue;
            }
            // The order of the operands is the order of the walk: the unit, its subtree, then the
            // after-visitor.
            if (Visit(parent, subUnit, depth + 1) || WalkBelow(*subUnit, subUnit, depth + 1) ||
                After(parent, subUnit, depth + 1))
                return true;
        }
        return false;
    }

private:
    const ScenForceGroup& m_group;
    ForceGroupProcessFunction& m_visitor;
    ForceGroupAfterSubUnitsProcessFunction* m_afterVisitor;
};
} // namespace

void ForceGroupWalk(const ScenForceGroup& group, ForceGroupProcessFunction& visitor, bool membersOnly,
                    ForceGroupAfterSubUnitsProcessFunction* afterVisitor) {
    ScenRealForce* subject = group.GetSubject();
    if (!subject)
        return;
    Walk walk(group, visitor, afterVisitor);
    if (walk.Visit(nullptr, subject, 0))
        return;
    for (const CKepIDPtr<ScenRealForce>& entry : group.GetDirectSubUnits()) {
        ScenRealForce* member = entry.Get();
        if (!member)
            continue;
        if (walk.Visit(subject, member, 1))
            return;
        // Skips the after-visitor for the direct sub-units as well; the subject still gets its
        // call at the end.
        if (membersOnly)
            continue;
        if (walk.WalkBelow(*member, member, 1) || walk.After(subject, member, 1))
            return;
    }
    walk.After(nullptr, subject, 0);
}
