#pragma once

#include "foundation/CKepFloat.h"
#include "scenario/forces/ForceGroupWalk.h"

#include <cstdint>

// Gathers men for a force being made up again from the units of a group: each unit on the map
// gives the share of its men, at random in proportion and never its last man, with that share of
// its equipment and supplies, until the men wanted are found.
class TransferPersEquipAndSuppliesFunction : public ForceGroupProcessFunction {
public:
    TransferPersEquipAndSuppliesFunction(ScenRealForce* receiver, CKepFloat fraction, int32_t wanted)
        : m_receiver(receiver), m_fraction(fraction), m_wanted(wanted) {}

    // True, ending the walk, once no more men are wanted.
    bool operator()(ScenRealForce* parent, ScenRealForce* unit, int32_t depth) override;

    int32_t GetWanted() const { return m_wanted; }

private:
    ScenRealForce* m_receiver;
    CKepFloat m_fraction;
    int32_t m_wanted;
};
