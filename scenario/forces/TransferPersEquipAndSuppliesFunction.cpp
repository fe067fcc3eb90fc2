/*
 * Moves men from the units of a group walk to one receiver, with a matching part of their
 * equipment and supplies, counting down the men still wanted.
 */
#include "scenario/forces/TransferPersEquipAndSuppliesFunction.h"

#include "data/estab/EstabForce.h"
#include "foundation/FixedMath.h"
#include "foundation/KSRandom.h"
#include "scenario/forces/ScenRealForce.h"

#include <algorithm>

namespace {
// Static units hold their ground and give no one away; a unit keeps at least one man.
bool CanGiveMen(const ScenRealForce& unit) {
    const EstabForce* estab = unit.GetEstabForce();
    return unit.IsOnMap() && !(estab && estab->GetFigures().combatClass == kCombatStatic) &&
           unit.GetCount() > 1;
}
} // namespace

bool TransferPersEquipAndSuppliesFunction::operator()(ScenRealForce*, ScenRealForce* unit, int32_t) {
    if (!unit || unit == m_receiver || !CanGiveMen(*unit))
        return false;
    const int32_t men = unit->GetCount();
    // With 10 men and a fraction of 0.25, the 2.5 becomes 2 or 3, and 1 if only 1 is wanted.
    const int32_t given = std::min({RandomRound(CKepFloat(men) * m_fraction), men - 1, m_wanted});
    if (given <= 0)
        return false;
    m_receiver->SetCount(m_receiver->GetCount() + given);
    m_wanted -= given;
    // Taken from the men really given, since rounding and the limits shift the fraction: 3 of 10
    // gives 0.3.
    const CKepFloat share = FixedRatio(given, men);
    unit->SetCount(men - given);
    unit->TransferEquipmentAndSupplies(share, *m_receiver);
    return m_wanted == 0;
}
