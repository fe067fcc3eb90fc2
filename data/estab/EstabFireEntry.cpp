/*
 * Stores one kind of fire and answers range queries from its table of steps. Effect and
 * penetration go through the same step lookup, so for a given range both come from the same step.
 */
#include "data/estab/EstabFireEntry.h"

#include "persistence/CKepArchive.h"

#include <algorithm>

void EstabRangeStep::Serialize(CKepArchive& archive) {
    archive.SerializeLong(range);
    effect.Serialize(archive);
    penetration.Serialize(archive);
}

void EstabFireEntry::Serialize(CKepArchive& archive) {
    archive.SerializeAsByte(fireType);
    archive.SerializeStorable(ammo);
    archive.SerializeLong(minimumRange);
    // The rates, and the steps below, are written without a count, so changing either array's size
    // changes the stored format.
    for (CKepFloat& rate : ratesOfFire)
        rate.Serialize(archive);
    archive.SerializeLong(burstRadius);
    shellWeight.Serialize(archive);
    for (EstabRangeStep& step : steps)
        step.Serialize(archive);
}

bool EstabFireEntry::operator==(const EstabFireEntry& other) const {
    return fireType == other.fireType && ammo == other.ammo && minimumRange == other.minimumRange &&
           ratesOfFire == other.ratesOfFire && burstRadius == other.burstRadius &&
           shellWeight == other.shellWeight && steps == other.steps;
}

int32_t EstabFireEntry::GetMaxRange() const {
    // Checks every step, so the result does not depend on their order.
    int32_t longest = 0;
    for (const EstabRangeStep& step : steps)
        longest = std::max(longest, step.range);
    return longest;
}

CKepFloat EstabFireEntry::GetEffectAtRange(int32_t range) const {
    return StepAtRange(range).effect;
}

CKepFloat EstabFireEntry::GetPenetrationAtRange(int32_t range) const {
    return StepAtRange(range).penetration;
}

const EstabRangeStep& EstabFireEntry::StepAtRange(int32_t range) const {
    // With steps at 100, 200, 400, 600, 800 and 1000, range 250 picks the 400 step, and 1500 falls
    // back to the last one. The first match wins, so the steps need ascending order.
    const auto reaching = std::find_if(steps.begin(), steps.end(),
                                       [range](const EstabRangeStep& step) { return step.range >= range; });
    return reaching == steps.end() ? steps.back() : *reaching;
}
