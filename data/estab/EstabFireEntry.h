#pragma once

#include "foundation/CKepFloat.h"
#include "persistence/CKepIDPtr.h"
#include "persistence/CKepStorable.h"

#include <array>
#include <cstdint>

class CKepArchive;
class EstabAmmo;

// The effect and armour penetration of a weapon's fire up to a range.
struct EstabRangeStep {
    void Serialize(CKepArchive& archive);

    bool operator==(const EstabRangeStep&) const = default;

    // Metres.
    int32_t range = 0;
    CKepFloat effect = CKepFloat(1);
    CKepFloat penetration{};
};

// One kind of fire of a weapon (against aircraft, armour or personnel, bombardment or smoke):
// the ammunition it fires, its rates of fire and its effect by range.
class EstabFireEntry : public CKepStorable {
public:
    static constexpr int32_t kRateCount = 3;
    static constexpr int32_t kStepCount = 6;

    EstabFireEntry() = default;

    void Serialize(CKepArchive& archive) override;

    bool operator==(const EstabFireEntry& other) const;

    // The largest step range; 0 when none is above 0.
    int32_t GetMaxRange() const;
    // The effect of the first step, in stored order, whose range reaches the given range; of
    // the last step when none does.
    CKepFloat GetEffectAtRange(int32_t range) const;
    // The penetration chosen the same way.
    CKepFloat GetPenetrationAtRange(int32_t range) const;

    int32_t fireType = 0;
    CKepIDPtr<EstabAmmo> ammo;
    // Metres; stored and carried.
    int32_t minimumRange = 0;
    // At the rates of fire "Slow", "Normal" and "Rapid".
    std::array<CKepFloat, kRateCount> ratesOfFire{};
    // Stored and carried.
    int32_t burstRadius = 0;
    CKepFloat shellWeight;
    // In ascending range.
    std::array<EstabRangeStep, kStepCount> steps{};

private:
    const EstabRangeStep& StepAtRange(int32_t range) const;
};
