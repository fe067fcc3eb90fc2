#pragma once

#include "ai/planning/FormationType.h"
#include "ai/planning/FormationWeights.h"
#include "ai/planning/ScenSubForceGroup.h"
#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <array>
#include <cstdint>
#include <vector>

class ScenFormationSubGroup;
class ScenRealForce;
class ScenTask;

// The formation of a task's force group: its type, the sub-groups it is split into (guards and
// fillers, each with its role, offset from the task's location, footprint and facing) and the
// resulting frontage and depth. Built for the task by the plan pass and stored with it.
class ScenForceFormation : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenForceFormation)

public:
    static constexpr int32_t kClassID = 99;

    using SubGroupList = CKepVector<CKepIDPtr<ScenFormationSubGroup>>;
    using Slots = std::vector<FormationWeights>;

    ScenForceFormation() = default;

    // A type byte that no table knows is read as Unspecified.
    void Serialize(CKepArchive& archive) override;
    // Clears the formation, then leaves the database.
    virtual void Delete();

    int32_t GetType() const { return m_type; }
    // Each build takes the type from its task.
    void SetType(int32_t type);
    // The sub-groups in the order they were made.
    const SubGroupList& GetSubGroups() const { return m_subGroups; }
    // Appends the sub-group and makes this formation its owner.
    void AddSubGroup(ScenFormationSubGroup* subGroup);
    // Takes out the first reference to the sub-group.
    void RemoveSubGroup(const ScenFormationSubGroup* subGroup);
    int32_t GetFrontage() const { return m_frontage; }
    int32_t GetDepth() const { return m_depth; }
    // The running length of a road column's placement.
    int32_t GetColumnLength() const { return m_columnLength; }
    // (frontage + depth) / 4.
    int32_t GetExtent() const { return (m_frontage + m_depth) / 4; }

    // The speed in km/h at which the formation moves at move rate 0 ("Max") or any other rate: that
    // of its slowest units.
    CKepFloat GetSpeed(int32_t moveRate) const { return m_moveRates[RateIndex(moveRate)]; }
    void SetSpeed(int32_t moveRate, CKepFloat speed);

    // Lays the formation out for the task, which must refer to it and have a group with a head.
    void Build(ScenTask& task);
    // What the plan pass does with the formation of a task it puts into execution, for a task whose
    // group has direct sub-units and a formation type other than None: makes, links and builds the
    // formation when the task has none, rebuilds it when the task asks for it, and for the task
    // types that hold ground moves the places onto suitable ground. True when it built.
    static bool LayOutForTask(ScenTask& task);
    // Detaches and deletes the task's formation: a task without formation, or without sub-units.
    static void RemoveFromTask(ScenTask& task);
    // The sub-group headed by the force; null when none is.
    ScenFormationSubGroup* FindSubGroup(const ScenRealForce* force) const;
    // The In-Situ layout: one sub-group per sub-unit, where it stands.
    void MakeSubGroups(const ScenTask& task);
    // Spreads (and, for sub-groups on open ground, squeezes) the laid-out width and height to the
    // task's own frontage and depth. An axis with nothing laid out on it stays as it is.
    void FitToTaskArea(const ScenTask& task, int32_t width, int32_t height);
    // Makes the target a copy of this formation, with sub-groups of its own.
    void CopyTo(ScenForceFormation& target);
    // Deletes the sub-groups and zeroes the sizes, type Unspecified.
    void ClearSubGroups();
    // As ClearSubGroups, first detaching the tasks that still refer to the formation or to one of
    // its sub-groups.
    void Clear();
    // Moves the planned places of the sub-groups onto ground the group can hold (the heads of a
    // player's force search less far), keeping dug-in heads that stand near where they would go.
    void RefineSubGroupPositions(const ScenTask& task);

    // Steps of the build, each open to the planners that need it.
    void SetSubGroupExtents(const SubForceGroups& subs, const ScenTask& task) const;
    void LayoutByType(Slots& slots, SubForceGroups& subs, FormationWeights& record, const ScenTask& task);
    void SizeSubGroups(const Slots& slots, const ScenTask& task) const;
    void PositionByType(Slots& slots, const ScenTask& task);
    void SetSubGroupFacings(const ScenTask& task) const;
    // The laid-out width and height, symmetric about the anchor.
    static void ComputeFrontageAndDepth(const Slots& slots, int32_t& width, int32_t& height);

    // The makers of the sub-groups that take what the guards leave.
    void AddLineFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub, FormationWeights& record);
    void AddSupportFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                          FormationWeights& record);
    void AddInSituFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub,
                         FormationWeights& record);
    void AddInSituGuard(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub, FormationWeights& record);

    // A new sub-group of this formation's database, owned by it, on the task's open-ground flag.
    ScenFormationSubGroup* NewSubGroup(const ScenTask& task, int32_t role);

private:
    static size_t RateIndex(int32_t moveRate) { return moveRate == 0 ? 0 : 1; }
    void SetSizes(int32_t frontage, int32_t columnLength, int32_t depth);
    void DeleteSubGroups();
    void DetachTasksOf(ScenRealForce& force);
    void AddFiller(const ScenTask& task, Slots& slots, ScenSubForceGroup& sub, FormationWeights& record,
                   int32_t role);
    void PrepareRoute(ScenTask& task) const;
    void MarkDugIn(const SubForceGroups& subs, const ScenTask& task) const;

    // Position steps by type.
    void PositionRoadColumn(Slots& slots, const ScenTask& task);
    void PositionSuccessiveLines(Slots& slots, const ScenTask& task);
    void PositionArrowhead(Slots& slots, const ScenTask& task) const;
    void PositionEchelon(Slots& slots, const ScenTask& task) const;
    void PositionLine(Slots& slots, const ScenTask& task) const;
    void PositionSquareOrVee(Slots& slots, const ScenTask& task) const;
    void PositionAllRoundDefence(Slots& slots, const ScenTask& task) const;
    void StackFillersBehind(Slots& slots, int32_t& cursor) const;
    void PlaceFillersInRows(Slots& slots, const ScenTask& task) const;
    void PlaceFillersAllRound(Slots& slots, const ScenTask& task) const;
    static void PlaceInSituSubGroups(Slots& slots, const ScenTask& task);

    int32_t m_type = kFormationUnspecified;
    SubGroupList m_subGroups;
    int32_t m_frontage = 0;
    int32_t m_columnLength = 0;
    int32_t m_depth = 0;
    std::array<CKepFloat, 2> m_moveRates{};
};
