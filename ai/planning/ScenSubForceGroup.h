#pragma once

#include "ai/planning/FormationWeights.h"
#include "foundation/CKepFloat.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/ScenForceGroup.h"

#include <array>
#include <cstdint>
#include <vector>

class ScenRealForce;
class ScenTask;
class TaskAllocation;

// One direct sub-unit of a group together with everything below it, as the formation engine and
// the allocation of sub-tasks plan with it: its seven measures, whether it has been placed, whether
// it stays dug in where it stands, its extent on the ground and how well it fits each slot. A
// scratch object of one planning step, never stored.
class ScenSubForceGroup : public ScenForceGroup {
public:
    enum Placed : int32_t {
        kFree = 0,
        // The head of a slot's or an allocation's group.
        kPlacedAsHead = 1,
        // Inside such a group.
        kPlacedWithin = 2,
    };

    struct SlotScore {
        const FormationWeights* slot = nullptr;
        int32_t distance = 0;
        CKepFloat distanceFactor;
        FormationKeyTable<CKepFloat> keyScores;
        CKepFloat score;
    };
    // How the sub-group rates one allocation record.
    struct AllocationScore {
        // Takes the strength the sub-group brings against what the record should receive.
        void MeasureStrength(CKepFloat strength, CKepFloat allotted);

        const TaskAllocation* allocation = nullptr;
        int32_t distance = 0;
        CKepFloat share;
        int32_t excess = 0;
        CKepFloat forceRatio;
        CKepFloat threshold;
        CKepFloat score;
        bool excluded = false;
    };
    // The score of a record the sub-group must no longer be offered to.
    static constexpr CKepFloat kExcludedScore = CKepFloat::FromRaw(-405503);
    using Slots = std::vector<FormationWeights>;

    ScenSubForceGroup() = default;

    void ComputeMeasures();
    int32_t GetMeasure(int32_t key) const { return m_measures.Get(key); }
    FormationMeasureValues GetMeasures() const;
    int32_t GetPlaced() const { return m_placed; }
    void SetPlaced(int32_t value) { m_placed = value; }
    bool IsDugIn() const { return m_dugIn; }
    void SetDugIn(bool dugIn) { m_dugIn = dugIn; }
    int32_t GetExtent() const { return m_extent; }
    void SetExtent(int32_t metres) { m_extent = metres; }

    // 0 for a slot or an allocation never scored.
    CKepFloat GetSlotScore(const FormationWeights* slot) const;
    CKepFloat GetAllocationScore(const TaskAllocation* allocation) const;
    std::vector<AllocationScore>& GetAllocationScores() { return m_allocationScores; }
    const std::vector<AllocationScore>& GetAllocationScores() const { return m_allocationScores; }
    // 0 to 1.0: how well the sub-group suits the record by strength, nearness and force ratio,
    // with one draw for chance; cut for a record facing the enemy without Line or HQ units here,
    // for strength C far from what the record wants, and for artillery the record cannot use.
    CKepFloat ScoreAllocation(const TaskAllocation& record, AllocationScore& score);
    // After the sub-group was given to a record: it rates the others by the strength it has left,
    // or, with too little left or no sub-units to split off, is closed to them.
    void RescoreAllocations();

    // How well the sub-group fits each slot of the array (lower is better), at the formation's
    // main extent b in metres.
    void ScoreAllSlots(const Slots& slots, int32_t extent, const ScenTask& task);
    void RescoreSlot(const Slots& slots, int32_t extent, const FormationWeights& slot, const ScenTask& task);
    void ScoreSlot(CKepFloat share, int32_t extent, const FormationWeights& slot, SlotScore& record,
                   const ScenTask& task) const;
    // Whether the slot would fit worse with this sub-group added to what it holds.
    bool WouldWorsenSlot(const Slots& slots, int32_t extent, const FormationWeights& slot) const;

private:
    FormationKeyTable<int32_t> m_measures;
    int32_t m_placed = kFree;
    std::vector<AllocationScore> m_allocationScores;
    std::vector<SlotScore> m_slotScores;
    bool m_dugIn = false;
    int32_t m_extent = 0;
};

using SubForceGroups = std::vector<CPtr<ScenSubForceGroup>>;

// One sub-force group for every direct sub-unit of the group, in the group's order.
void BuildSubForceGroups(const ScenForceGroup& group, SubForceGroups& out);

// The class of the establishment of the group's head (Line, Support, HQ ...); -1 without one.
int32_t GetHeadCombatClass(const ScenForceGroup& group);
int32_t GetCombatClassOf(const ScenRealForce* force);
