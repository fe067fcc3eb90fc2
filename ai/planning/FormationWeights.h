#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSGeometry.h"
#include "persistence/CKepPtr.h"
#include "scenario/forces/IntelStrengthSummary.h"

#include <array>
#include <cstdint>

class ForceGroupValues;
class ScenForceGroup;
class ScenFormationSubGroup;
class ScenTask;

// The seven measures a formation shares out, each a whole number from a group's values: key 0 the
// head count, keys 1 to 6 strengths scaled by the group's effectiveness.
inline constexpr int32_t kFormationKeyCount = 7;
using FormationMeasureValues = std::array<int32_t, kFormationKeyCount>;
FormationMeasureValues ComputeFormationMeasures(const ForceGroupValues& values);

// A table of the seven keys with a value each. A lookup takes the last entry with the key, and
// answers 0 for a key it does not hold.
template <class Value>
class FormationKeyTable {
public:
    struct Entry {
        int32_t key = 0;
        Value value{};
    };

    FormationKeyTable() { Reset(); }

    // Keys 0 to 6, every value 0.
    void Reset() {
        for (int32_t key = 0; key < kFormationKeyCount; ++key)
            m_entries[static_cast<size_t>(key)] = {key, Value{}};
    }
    Value Get(int32_t key) const {
        Value found{};
        for (const Entry& entry : m_entries)
            if (entry.key == key)
                found = entry.value;
        return found;
    }
    const std::array<Entry, kFormationKeyCount>& GetEntries() const { return m_entries; }
    Entry& operator[](size_t index) { return m_entries[index]; }

private:
    std::array<Entry, kFormationKeyCount> m_entries;
};

// The record of a group being formed (the group record) or of one place in its formation (a
// slot): what share of the group's measures the place should receive, how urgently, where it
// lies and which sub-group fills it. Scratch data of one formation build, copied by value.
class FormationWeights {
public:
    using Proportions = std::array<int32_t, kFormationKeyCount>;

    FormationWeights() = default;

    // The group record of a group: its measures from the group's values, no weight, no shares.
    void InitFromGroup(ScenForceGroup* forceGroup);
    // The measures back to keys 0 to 6 with value 0.
    void ResetTable() { measures.Reset(); }
    // The shares, as raw 20.12 values for keys 0 to 6.
    void SetProportions(const Proportions& raw);

    // What has been allotted to the slot under the key.
    int32_t GetWeight(int32_t key) const { return measures.Get(key); }
    // The slot's share of the group record's measure under the key, truncated.
    int32_t GetWeightFixed(int32_t key) const;
    // 1.0 plus how far the key's share lies from the mean share, relative to that mean; 1.0 for a
    // slot without shares.
    CKepFloat Evaluate(int32_t key) const;
    // Adds a sub-group's measures to what the slot has been allotted.
    void AddMeasures(const FormationMeasureValues& values);

    // The sub-group the slot made; null for the group record.
    ScenFormationSubGroup* GetSubGroup() const;
    int32_t GetHeadValue2() const;
    int32_t GetHeadValue() const;
    KSPolarCoord<int32_t> GetHeadPolar() const;
    void SetOffset(const KSPolarCoord<int32_t>& offset) const;

    const FormationWeights* parent = nullptr;
    CPtr<ScenForceGroup> group;
    CPtr<ScenTask> task;
    int32_t roleId = 0;
    uint8_t eligibleA = 0;
    uint8_t eligibleB = 0;
    uint8_t eligibleC = 1;
    CKepFloat weight = CKepFloat(1);
    FormationKeyTable<CKepFloat> proportions;
    FormationKeyTable<int32_t> measures;
    KSPoint<int32_t> point = kNullLocation;
    int32_t range = 3000;
    IntelStrengthSummary strength;

private:
    CKepFloat MeanProportion() const;
};
