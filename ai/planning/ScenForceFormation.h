#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

#include <array>
#include <cstdint>

class ScenFormationSubGroup;

// The formation layout of a task's force group: its type, frontage, depth and sub-groups.
class ScenForceFormation : public CKepPersistent {
    KEP_DECLARE_PERSISTENT(ScenForceFormation)

public:
    static constexpr int32_t kClassID = 99;

    using SubGroupList = CKepVector<CKepIDPtr<ScenFormationSubGroup>>;

    ScenForceFormation() = default;

    virtual void Delete() { DeleteFromDatabase(); }

    // The sub-groups in the order they were made.
    const SubGroupList& GetSubGroups() const { return m_subGroups; }
    // Appends the sub-group and makes this formation its owner.
    void AddSubGroup(ScenFormationSubGroup* subGroup);

    // The speed in km/h at which the formation moves at move rate 0 ("Max") or any other rate: that
    // of its slowest units.
    CKepFloat GetSpeed(int32_t moveRate) const { return m_moveRates[RateIndex(moveRate)]; }
    void SetSpeed(int32_t moveRate, CKepFloat speed);

private:
    static size_t RateIndex(int32_t moveRate) { return moveRate == 0 ? 0 : 1; }

    SubGroupList m_subGroups;
    std::array<CKepFloat, 2> m_moveRates{};
};
