#pragma once

#include "scenario/forces/ScenBaseForce.h"

#include <cstdint>
#include <string>
#include <vector>

// What a side believes about one enemy force: a force of its own kind, so that everything that
// works on a force works on the believed picture as on an own unit. Until the side keeps its
// beliefs up to date, a record knows nothing beyond the base force: no names, links, holdings or
// task.
class ScenIntelEnemyForce : public ScenBaseForce {
    KEP_DECLARE_PERSISTENT(ScenIntelEnemyForce)

public:
    static constexpr int32_t kClassID = 94;

    ScenIntelEnemyForce() = default;

    bool IsIntelForce() const override { return true; }
    // Whether the side knows which force the record stands for, and so its name.
    bool IsIdentified() const { return false; }
    char* CopyName(char* buffer, size_t size) const override;
    std::string GetName() const override { return {}; }
    std::string GetFullName() const override { return {}; }
    std::string GetHistory() const override { return {}; }
    ScenCommander* GetCommander() const override { return nullptr; }
    EstabService* GetService() const override { return nullptr; }
    EstabNation* GetNation() const override { return nullptr; }
    ScenSide* GetSide() const override { return nullptr; }
    ScenCommand* GetCommand() const override { return nullptr; }
    int32_t GetTaskType() const override;
    CKepFloat GetLevelValue() const override { return {}; }

    int32_t GetEquipmentQuantity(const EstabEquipment*) const override { return 0; }
    void ListEquipment(std::vector<ScenUnitEquipment>&) const override {}
    int32_t GetAfvCount() const override { return 0; }
    int32_t GetOtherVehicleCount() const override { return 0; }
    int32_t GetGunCount() const override { return 0; }
    int32_t GetSmallArmsCount() const override { return 0; }
    int32_t GetAmmoTotal() const override { return 0; }
    int32_t GetAmmoQuantity(const EstabAmmo*) const override { return 0; }
    void ListAmmo(std::vector<ScenUnitAmmo>&) const override {}
    CKepFloat GetBasics() const override { return {}; }
    CKepFloat GetFuel() const override { return {}; }

    ScenRealForce* GetFirstSibling() const override { return nullptr; }
    ScenRealForce* GetPreviousSibling() const override { return nullptr; }
    ScenRealForce* GetNextSibling() const override { return nullptr; }
    ScenRealForce* GetLastSibling() const override { return nullptr; }
    ScenRealForce* GetSuperiorInCommand() const override { return nullptr; }
    ScenRealForce* GetFirstSubordinate() const override { return nullptr; }
    int32_t GetActivity() const override { return 0; }
    KSPoint<int32_t> GetLocationPoint() const override { return GetLocation(); }
    KSPoint<int32_t> GetDestination() const override { return GetLocation(); }
    int32_t GetHeadingDirection() const override { return 0; }
    KSColor GetPrimaryColour() const override { return {}; }
    KSColor GetSecondaryColour() const override { return {}; }
    int32_t GetFacingDirection() const override { return 0; }
    int32_t GetSuperiorTaskType() const override;
    int32_t GetRecentEventTaskType() const override;
};
