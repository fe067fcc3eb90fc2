/*
 * Turns a group's strengths into seven keyed amounts and works out how much of each a formation
 * place should get. InitFromGroup fills the group record, which has no parent; a slot reaches that
 * record through parent, keeps its shares in proportions and gathers what it is given in measures.
 * Since parent is a raw pointer, the group record must stay in place while its slots are read.
 */
#include "ai/planning/FormationWeights.h"

#include "ai/planning/ScenFormationSubGroup.h"
#include "scenario/forces/ForceGroupValues.h"
#include "scenario/forces/ScenForceGroup.h"

namespace {
// The product is taken in 64 bits so that it cannot overflow before the shift: 250 at raw 1024
// (0.25) gives 256000 >> 12 = 62.
int32_t Scaled(int32_t value, CKepFloat rating) {
    return static_cast<int32_t>((int64_t{value} * rating.GetRaw()) >> CKepFloat::kFractionBits);
}
} // namespace

// The position in this list is the key, so softValueB is key 5 and softValueA key 6; another order
// would pair shares with the wrong measures.
FormationMeasureValues ComputeFormationMeasures(const ForceGroupValues& values) {
    const CKepFloat rating = values.effectiveness;
    return {
        values.personnel,
        Scaled(values.GetRangeValueA(1, 0), rating),
        Scaled(values.GetRangeValueB(1, 0), rating),
        Scaled(values.bombardment, rating),
        Scaled(values.armour, rating),
        Scaled(values.softValueB, rating),
        Scaled(values.softValueA, rating),
    };
}

void FormationWeights::InitFromGroup(ScenForceGroup* forceGroup) {
    parent = nullptr;
    group = forceGroup;
    eligibleA = 0;
    eligibleB = 0;
    eligibleC = 1;
    weight = CKepFloat();
    proportions.Reset();
    measures.Reset();
    const ForceGroupValues* values = forceGroup ? forceGroup->GetValues() : nullptr;
    if (values)
        AddMeasures(ComputeFormationMeasures(*values));
}

void FormationWeights::SetProportions(const Proportions& raw) {
    for (size_t key = 0; key < raw.size(); ++key)
        proportions[key] = {static_cast<int32_t>(key), CKepFloat::FromRaw(raw[key])};
}

int32_t FormationWeights::GetWeightFixed(int32_t key) const {
    if (!parent)
        return 0;
    return Scaled(parent->measures.Get(key), proportions.Get(key));
}

CKepFloat FormationWeights::MeanProportion() const {
    CKepFloat sum;
    for (const auto& entry : proportions.GetEntries())
        sum += entry.value;
    return sum / CKepFloat(kFormationKeyCount);
}

// A filler slot has no shares at all; its mean of 0 answers 1.0, the value of a share that sits
// on its mean.
CKepFloat FormationWeights::Evaluate(int32_t key) const {
    const CKepFloat mean = MeanProportion();
    if (mean == CKepFloat())
        return CKepFloat(1);
    // Shares above and below the mean count alike: with a mean of 0.25, shares of 0.5 and of 0
    // both answer 2.0.
    return CKepFloat(1) + FixedAbs(proportions.Get(key) - mean) / mean;
}

void FormationWeights::AddMeasures(const FormationMeasureValues& values) {
    for (size_t index = 0; index < kFormationKeyCount; ++index) {
        // The sum goes by the entry's own key, not its place in the table.
        auto& entry = measures[index];
        if (entry.key >= 0 && entry.key < kFormationKeyCount)
            entry.value += values[static_cast<size_t>(entry.key)];
    }
}

ScenFormationSubGroup* FormationWeights::GetSubGroup() const {
    return dynamic_cast<ScenFormationSubGroup*>(group.Get());
}

int32_t FormationWeights::GetHeadValue2() const {
    const ScenFormationSubGroup* subGroup = GetSubGroup();
    return subGroup ? subGroup->GetFrontage() : 0;
}

int32_t FormationWeights::GetHeadValue() const {
    const ScenFormationSubGroup* subGroup = GetSubGroup();
    return subGroup ? subGroup->GetDepth() : 0;
}

KSPolarCoord<int32_t> FormationWeights::GetHeadPolar() const {
    const ScenFormationSubGroup* subGroup = GetSubGroup();
    return subGroup ? subGroup->GetOffset() : KSPolarCoord<int32_t>();
}

// Const because the change lands in the sub-group, not in this record.
void FormationWeights::SetOffset(const KSPolarCoord<int32_t>& offset) const {
    if (ScenFormationSubGroup* subGroup = GetSubGroup())
        subGroup->SetOffset(offset);
}
