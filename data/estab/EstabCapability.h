#pragma once

#include "foundation/CKepFloat.h"
#include "foundation/KSDuration.h"
#include "persistence/CKepStorable.h"

#include <cstdint>
#include <vector>

class CKepArchive;

// What a force template may do with one task type: whether it may be given the task, which task
// types' plan and task doctrines carry it out for the force, the formations it may adopt, and
// how long it needs before it can act on the task again.
class EstabCapability : public CKepStorable {
public:
    EstabCapability() = default;

    void Serialize(CKepArchive& archive) override;

    bool operator==(const EstabCapability& other) const;

    // The formation types 0-12 whose bit is set in the first mask, ascending; "Vee" alone when no
    // bit is set. Plan scheduling and the task doctrines choose from these.
    void GetAllowedFormations(std::vector<int32_t>& formations) const;
    // The same from the second mask, which the plan doctrines choose from.
    void GetSecondaryFormations(std::vector<int32_t>& formations) const;

    uint8_t allowed = 1;
    int32_t planDoctrineType = 0;
    int32_t taskDoctrineType = 0;
    // Bit n allows formation type n.
    uint16_t firstFormations = 0;
    uint16_t secondFormations = 0;
    // Stored and carried.
    CKepFloat normalCompletionRate = CKepFloat(1);
    CKepFloat planningCompletionRate = CKepFloat(1);
    KSDuration readyTime;
};
