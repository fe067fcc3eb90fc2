#pragma once

#include "persistence/CKepIDPtr.h"
#include "persistence/CKepPersistent.h"
#include "persistence/CKepVector.h"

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

    // The sub-groups in the order they were made; none until formations are laid out.
    const SubGroupList& GetSubGroups() const { return m_subGroups; }

private:
    SubGroupList m_subGroups;
};
