#include "scenario/events/ScenBombardEvent.h"

#include "data/estab/EstabCodes.h"
#include "foundation/FixedMath.h"
#include "persistence/CKepArchive.h"
#include "scenario/core/ForceInArea.h"
#include "scenario/events/StrikePattern.h"
#include "scenario/forces/ScenCombatLists.h"

#include <algorithm>
#include <array>
#include <cstddef>

KEP_IMPLEMENT_PERSISTENT(ScenBombardEvent, ScenBombardEvent::kClassID, ScenTaskEvent::kClassID)

namespace {
constexpr CKepFloat kBombardExertion = CKepFloat::FromRaw(5120);
constexpr CKepFloat kLightCalibre = CKepFloat(50);
constexpr CKepFloat kMediumCalibre = CKepFloat(88);
// A share below 0.01 of the pattern or of the footprint does nothing.
constexpr CKepFloat kLeastShare = CKepFloat::FromRaw(41);
constexpr int32_t kKeepBombardTime = 1;

// The display kinds of bombardment from light mortars to rockets.
enum DisplayKind : int32_t {
    kLightShells = 4,
    kLightGuns = 5,
    kMediumGuns = 6,
    kHeavyGuns = 7,
    kRockets = 8
};

int32_t KindOfWeapon(int32_t weaponKind, CKepFloat calibre) {
    if (weaponKind == kWeaponRocketLauncher)
        return kRockets;
    if (calibre <= kLightCalibre)
        return kLightGuns;
    return calibre <= kMediumCalibre ? kMediumGuns : kHeavyGuns;
}

bool Outranks(int32_t weaponKind, CKepFloat calibre, int32_t kind) {
    if (weaponKind == kWeaponRocketLauncher)
        return kind >= kLightShells && kind <= kHeavyGuns;
    if (weaponKind != kWeaponGun)
        return false;
    switch (kind) {
    case kLightShells:
        return true;
    case kLightGuns:
        return calibre > kLightCalibre;
    case kMediumGuns:
        return calibre > kMediumCalibre;
    default:
        return false;
    }
}
} // namespace

void ScenBombardEvent::Serialize(CKepArchive& archive) {
    ScenTaskEvent::Serialize(archive);
    m_duration.Serialize(archive);
}

CKepFloat ScenBombardEvent::GetExertion() const {
    return kBombardExertion * GetRateOfFireFactor();
}

void ScenBombardEvent::SetDuration(const KSDuration& duration) {
    StoreField(m_duration, duration);
}

void ScenBombardEvent::UpdateDisplayKind(int32_t weaponKind, CKepFloat calibre, int32_t shells, int32_t& kind,
                                         int32_t& count) {
    if (weaponKind < kWeaponMortar || weaponKind > kWeaponRocketLauncher)
        return;
    count += shells;
    if (!Outranks(weaponKind, calibre, kind))
        return;
    kind = KindOfWeapon(weaponKind, calibre);
    count = shells;
}

int32_t ScenBombardEvent::GetExplosionLevel(int32_t kind, int32_t count) {
    // The shell counts from which the explosions look medium and heavy, by display kind 4 to 8.
    constexpr std::array<std::array<int32_t, 2>, 5> kThresholds = {
        {{5, 10}, {12, 24}, {6, 12}, {4, 8}, {4, 8}}};
    if (kind < kLightShells || kind > kRockets)
        return 0;
    const auto& thresholds = kThresholds[static_cast<size_t>(kind - kLightShells)];
    return count >= thresholds[1] ? 2 : count >= thresholds[0] ? 1 : 0;
}

// The losses the pattern's shells or charge cause among the vehicles and men come with the
// bombardment's own fire.
void ScenBombardEvent::ApplyPattern(std::vector<ForceInArea>& struck, const WeaponEffect& /*effect*/,
                                    const KSRect<int32_t>& square, CKepFloat weight, int32_t flag) {
    const int32_t squareArea = PatternOverlapArea(square, square);
    for (ForceInArea& record : struck) {
        const int32_t overlap = PatternOverlapArea(square, record.footprint);
        if (overlap == 0)
            continue;
        ScenRealForce& force = *record.force;
        if (flag != kKeepBombardTime)
            force.SetLastBombardTime();
        record.areaShare = AreaShare(overlap, squareArea);
        if (record.areaShare < kLeastShare)
            continue;
        record.hits += record.areaShare * weight;
        record.footprintCover =
            std::min(AreaShare(overlap, force.GetFrontage() * force.GetDepth()), CKepFloat(1));
        if (record.footprintCover < kLeastShare)
            continue;
        force.FillIndirectFireRecord(record);
        force.UpdateState();
    }
}
